/*
 * Opens NuvraEditor windows and reads back their bounds, look-and-feel colours and pixels.
 * Settings are written as properties of the manager or of a panel's editor; some tests then reopen
 * the window or restart as an instance, others change a live window and look at once. The manager
 * belongs to the processor, so panels and stored settings last from one window to the next. The
 * default look-and-feel is shared by the whole process, which is why some tests compare it before
 * and after another window opens.
 */
#include "editor/EditorTest.h"

#include "lookandfeel/NuvraColourSchemes.h"

namespace
{
using Bounds = juce::Rectangle<int>;
using UIColour = NuvraColourScheme::UIColour;

juce::Colour windowBackground(const juce::LookAndFeel& look)
{
    return look.findColour(juce::ResizableWindow::backgroundColourId);
}

/** The size that the window ends up with when the host asks for this one. */
juce::Point<int> constrain(NuvraEditor& window, int width, int height)
{
    // The bounds go through the window's own constrainer, which setSize would bypass, so the size
    // read back is what a host would be left with.
    window.setBoundsConstrained({width, height});
    return {window.getWidth(), window.getHeight()};
}

using EditorWindow = EditorTest;

TEST_F(EditorWindow, OpensAtTheDefaultSizeAndStoresEachResize)
{
    EXPECT_EQ(window->getBounds(), Bounds(800, 600));
    // The bar takes the top 24 pixels and the documents get the rest: 600 - 24 = 576.
    EXPECT_EQ(menuBar().getBounds(), Bounds(800, 24));
    EXPECT_EQ(documents().getBounds(), Bounds(0, 24, 800, 576));

    manager().setProperty(Ids::nuvraMenuBarHeight, 30);
    // Both checks below follow this resize: it is what gets stored as text, and the new bar height
    // of 30 leaves 768 - 30 = 738 for the documents.
    window->setSize(1024, 768);
    EXPECT_EQ(manager().getProperty(Ids::nuvraEditorBounds), juce::var("0 0 1024 768"));
    EXPECT_EQ(documents().getBounds(), Bounds(0, 30, 1024, 738));
}

TEST_F(EditorWindow, OpensAtTheStoredBoundsAsFarAsAWindowCanHaveThem)
{
    // Commas, semicolons, tabs and spaces all separate numbers, and a fifth number is ignored.
    // Three numbers keep the position 10, 20 but fall back to the default 800 by 600, text without
    // numbers falls back entirely, and a width of 65536 is cut to 8192.
    const std::pair<const char*, Bounds> cases[] = {
        {"10,20,900,700", {10, 20, 900, 700}}, {"1;2\t300 400 5", {1, 2, 300, 400}}, {"10 20 900", {10, 20, 800, 600}},
        {"nonsense", {0, 0, 800, 600}},        {"0 0 65536 500", {0, 0, 8192, 500}},
    };

    addPanel("Synth");

    for (const auto& [stored, expected] : cases)
    {
        manager().setProperty(Ids::nuvraEditorBounds, stored);
        // A new window has to be opened for each case, as the stored bounds are taken up on
        // opening.
        reopenWindow();
        EXPECT_EQ(window->getBounds(), expected) << stored;
    }
}

TEST_F(EditorWindow, AnInstanceFitsItsCanvasAndKeepsItsSizeWhenReopened)
{
    for (const auto mode : {InstanceSingle, InstanceSingleRestriced})
    {
        for (const bool menuBarVisible : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", menu bar " << menuBarVisible);
            restartAsInstance(
                mode, {{Ids::uiPanelCanvasRectangle, "0 0 500 300"}, {Ids::uiPanelMenuBarVisible, menuBarVisible}});

            // The first round looks at the window from the restart, the next two at reopened ones.
            // A menu bar height added again at each opening would show here as 324, then 348, then
            // 372.
            for (int opening = 0; opening < 3; ++opening)
            {
                // The canvas keeps its 300 pixels whether or not the bar is there; a visible bar
                // adds its 24 on top, which gives 324.
                EXPECT_EQ(window->getBounds(), Bounds(500, menuBarVisible ? 324 : 300));
                EXPECT_EQ(window->getActivePanelEditor()->getLocalBounds(), Bounds(500, 300));
                reopenWindow();
            }

            // A size set after opening takes precedence over the canvas size at the next opening.
            window->setSize(700, 450);
            reopenWindow();
            EXPECT_EQ(window->getBounds(), Bounds(700, 450));
        }
    }

    // This height is the largest 32-bit int, so adding the menu bar's 24 to it would overflow. The
    // window still has to end at the height limit of 8192.
    restartAsInstance(InstanceSingle, {{Ids::uiPanelCanvasRectangle, "0 0 500 2147483647"}});
    EXPECT_EQ(window->getBounds(), Bounds(500, 8192));
}

TEST_F(EditorWindow, ARestrictedInstanceResizesAsItsAuthorAllows)
{
    using Size = juce::Point<int>;

    // Only widths are limited here, and the ratio supplies the heights: 400 / 2.0 = 200 at the
    // small end and 1600 / 2.0 = 800 at the large one.
    restartAsInstance(InstanceSingleRestriced, {{Ids::uiViewPortEnableFixedAspectRatio, true},
                                                {Ids::uiViewPortFixedAspectRatio, 2.0},
                                                {Ids::uiViewPortEnableResizeLimits, true},
                                                {Ids::uiViewPortMinWidth, 400},
                                                {Ids::uiViewPortMaxWidth, 1600}});
    EXPECT_TRUE(window->isResizable());
    EXPECT_EQ(constrain(*window, 10, 10), Size(400, 200));
    EXPECT_EQ(constrain(*window, 5000, 5000), Size(1600, 800));

    restartAsInstance(InstanceSingleRestriced,
                      {{Ids::uiViewPortEnableFixedAspectRatio, true}, {Ids::uiPanelMenuBarVisible, false}});
    // With neither a ratio nor limits given, the window stops shrinking at 500 by 320, the size of
    // the saved panel. The hidden menu bar adds nothing to the height.
    EXPECT_EQ(constrain(*window, 10, 10), Size(500, 320));

    restartAsInstance(InstanceSingleRestriced, {{Ids::uiViewPortResizable, false},
                                                {Ids::uiViewPortEnableResizeLimits, true},
                                                {Ids::uiViewPortMinWidth, 300},
                                                {Ids::uiViewPortMinHeight, 100},
                                                {Ids::uiViewPortMaxWidth, 900},
                                                {Ids::uiViewPortMaxHeight, 500}});
    EXPECT_FALSE(window->isResizable());
    // Turning resizing off does not lift the limits. Each side is held on its own, without a
    // ratio: the width of 10 rises to 300 and the height of 5000 falls to 500.
    EXPECT_EQ(constrain(*window, 10, 5000), Size(300, 500));

    // No heights can be worked out from a ratio of 0.
    restartAsInstance(InstanceSingleRestriced, {{Ids::uiViewPortEnableFixedAspectRatio, true},
                                                {Ids::uiViewPortFixedAspectRatio, 0.0},
                                                {Ids::uiViewPortEnableResizeLimits, true},
                                                {Ids::uiViewPortMinWidth, 400},
                                                {Ids::uiViewPortMaxWidth, 1600}});
    // The width of 700 lies within 400 to 1600, and the height is left as asked for.
    EXPECT_EQ(constrain(*window, 700, 300), Size(700, 300));
}

TEST_F(EditorWindow, TheMenuBarFollowsTheActivePanel)
{
    // The panel added last becomes the active one, so "Bare" decides about the menu bar until
    // "Plain" is activated below.
    auto* plain = addPanel("Plain", {{Ids::uiPanelLookAndFeel, "V3"}}).getEditor();
    auto* bare = addPanel("Bare", {{Ids::uiPanelMenuBarVisible, false}}).getEditor();
    EXPECT_FALSE(menuBar().isVisible());
    EXPECT_EQ(documents().getBounds(), window->getLocalBounds());
    // The resize corner sits in the bottom right of the window: 800 - 24 = 776 and 600 - 24 = 576.
    EXPECT_EQ(findChild<juce::ResizableCornerComponent>(*window)->getBounds(), Bounds(776, 576, 24, 24));

    documents().setActiveDocument(plain);
    EXPECT_TRUE(menuBar().isVisible());
    EXPECT_EQ(documents().getY(), 24);
    EXPECT_NE(dynamic_cast<juce::LookAndFeel_V3*>(&menuBar().getLookAndFeel()), nullptr);
    // LookAndFeel_V4 derives from LookAndFeel_V3, so the cast above would succeed for a V4 look
    // too. This one rules that out.
    EXPECT_EQ(dynamic_cast<juce::LookAndFeel_V4*>(&menuBar().getLookAndFeel()), nullptr);
    // The window is itself a look-and-feel, and the documents keep it while the menu bar takes the
    // panel's.
    EXPECT_EQ(&documents().getLookAndFeel(), window.get());

    plain->setProperty(Ids::uiPanelLookAndFeel, "V4 KorGold");
    EXPECT_EQ(windowBackground(menuBar().getLookAndFeel()), juce::Colour(0xff16171f));
    // A name that matches no look ends at the same light background as an unknown scheme name does
    // in the scheme test below.
    plain->setProperty(Ids::uiPanelLookAndFeel, "V5");
    EXPECT_EQ(windowBackground(menuBar().getLookAndFeel()), juce::Colour(0xffefefef));

    documents().setActiveDocument(bare);
    bare->setProperty(Ids::uiPanelMenuBarVisible, true);
    EXPECT_TRUE(menuBar().isVisible());
}

TEST_F(EditorWindow, TheColourSchemeIsChosenByItsExactNameWhenTheWindowOpens)
{
    // "dark" differs in case and "V4 Dark" is how a panel names its look, so neither matches a
    // scheme and both give the background 0xffefefef.
    const std::pair<const char*, juce::uint32> cases[] = {
        {"Dark", 0xff323e44}, {"dark", 0xffefefef}, {"ArturOrange", 0xff161a1f}, {"V4 Dark", 0xffefefef}};

    for (const auto& [name, background] : cases)
    {
        manager().setProperty(Ids::nuvraColourScheme, name);
        reopenWindow();
        EXPECT_EQ(windowBackground(juce::LookAndFeel::getDefaultLookAndFeel()), juce::Colour(background)) << name;
    }
}

TEST_F(EditorWindow, AnotherInstancesWindowLeavesThisOnesLookAlone)
{
    const auto ownBackground = windowBackground(*window);
    {
        NuvraProcessor other;
        other.getManager().setProperty(Ids::nuvraColourScheme, "Midnight");
        // Declared after its processor, so the end of the block destroys this window first.
        NuvraEditor otherWindow(other, other.getManager());
        // The window opened last sets the process-wide default; the first window keeps its own
        // look, and gets the default back once this one closes.
        EXPECT_EQ(windowBackground(juce::LookAndFeel::getDefaultLookAndFeel()), windowBackground(otherWindow));
        EXPECT_NE(windowBackground(otherWindow), ownBackground);
        EXPECT_EQ(&documents().getLookAndFeel(), window.get());
    }

    EXPECT_EQ(windowBackground(juce::LookAndFeel::getDefaultLookAndFeel()), ownBackground);
}

TEST_F(EditorWindow, PanelsLiveOnWhileTheWindowIsClosed)
{
    auto* first = addPanel("First").getEditor();
    window.reset();
    EXPECT_EQ(manager().getEditor(), nullptr);
    // The command is run synchronously, so the result tells whether a target took it. With the
    // window gone there is none.
    EXPECT_FALSE(manager().getCommandManager().invokeDirectly(NuvraCommands::newPanel, false));

    // The panel's editor outlives the window, so its properties can change while nothing shows it.
    // The pointer is compared again after reopening.
    first->setProperty(Ids::uiPanelLookAndFeel, "V4 Dark");
    auto& second = addPanel("Second", {{Ids::uiPanelMenuBarVisible, false}});

    reopenWindow();
    EXPECT_EQ(window->getActivePanel(), &second);
    EXPECT_FALSE(menuBar().isVisible());
    EXPECT_EQ(documents().getDocument(0), first);
    EXPECT_TRUE(window->isParentOf(second.getEditor()));
}

juce::Image takePicture(juce::Component& component, const juce::String& name)
{
    // Pending messages are delivered first so that updates still in the queue are in the picture.
    deliverMessages();
    const auto picture = component.createComponentSnapshot(component.getLocalBounds());

    const auto file = juce::File(NUVRA_TEST_OUTPUT_DIR).getChildFile(name + ".png");
    // A FileOutputStream starts at the end of an existing file, so an old picture has to go first.
    // create() also makes missing parent folders.
    file.deleteFile();
    file.create();
    juce::FileOutputStream stream(file);
    EXPECT_TRUE(juce::PNGImageFormat().writeImageToStream(picture, stream));
    return picture;
}

MATCHER_P(IsNear, expected, "is near " + expected.toString().toStdString())
{
    *result_listener << arg.toString();
    // The channels are promoted to int before the subtraction, so a negative difference cannot
    // wrap round. Alpha is not compared.
    return std::abs(arg.getRed() - expected.getRed()) <= 6 && std::abs(arg.getGreen() - expected.getGreen()) <= 6 &&
           std::abs(arg.getBlue() - expected.getBlue()) <= 6;
}

/** The top of a V4 menu bar. */
juce::Colour menuBarColour(const NuvraColourScheme& scheme)
{
    return scheme.getUIColour(UIColour::windowBackground)
        .overlaidWith(scheme.getUIColour(UIColour::widgetBackground).withAlpha(0.4f));
}

TEST_F(EditorWindow, IsDrawnInItsScheme)
{
    const auto areaColour = juce::Colour(0xffafafaf);

    for (const juce::String name : {"Light", "Dark"})
    {
        SCOPED_TRACE(name);
        const auto scheme = *findColourScheme(name);
        restart();
        manager().setProperty(Ids::nuvraColourScheme, name);
        reopenWindow();

        const auto empty = takePicture(*window, "editor-empty-" + name);
        // Translucent fills can be a little off after blending, hence IsNear; opaque areas such as
        // the next one are compared exactly.
        EXPECT_THAT(empty.getPixelAt(700, 1), IsNear(menuBarColour(scheme)));
        EXPECT_EQ(empty.getPixelAt(400, 300), areaColour);

        auto* panelEditor = addPanel("Synth", {{Ids::uiPanelLookAndFeel, "V4 " + name}}).getEditor();
        const auto oneTab = takePicture(*window, "editor-one-tab-" + name);
        const auto tabOutline = scheme.getUIColour(UIColour::outline).withAlpha(0.5f);
        EXPECT_THAT(oneTab.getPixelAt(700, 1), IsNear(menuBarColour(scheme)));
        EXPECT_EQ(oneTab.getPixelAt(3, 28), NuvraDocumentPanel::tabColour);
        // Row 24 is the first below the menu bar, where the tab's half-transparent outline lies
        // over its colour. Row 28 above is inside the tab.
        EXPECT_THAT(oneTab.getPixelAt(10, 24), IsNear(NuvraDocumentPanel::tabColour.overlaidWith(tabOutline)));
        EXPECT_EQ(oneTab.getPixelAt(300, 200), scheme.getUIColour(UIColour::windowBackground));

        // A panel in another scheme takes the whole menu bar with it.
        panelEditor->setProperty(Ids::uiPanelLookAndFeel, "V4 JetBlack");
        EXPECT_THAT(takePicture(*window, "editor-other-look-" + name).getPixelAt(700, 1),
                    IsNear(menuBarColour(getJetBlackColourScheme())));

        // Nothing of the tab bar stays behind.
        manager().removePanel(panelEditor);
        EXPECT_EQ(takePicture(*window, "editor-emptied-" + name).getPixelAt(400, 47), areaColour);
    }
}
} // namespace
