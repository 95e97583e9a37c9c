/*
 * Drives a panel's editor from outside: saved state, looks, zoom, pane layout, edit and run mode,
 * Lua callbacks and the canvas rectangle. A test gets its panel from addPanel, from a saved tree
 * given to manager().addPanel or from restartAsInstance. It then sets properties, resizes
 * components or sends them events, and checks the geometry, stored properties or Lua globals that
 * follow. savedModulator builds the trees to restore, and expectKept compares a saved tree with
 * what came back. A panel made by addPanel("Synth") starts with a canvas of 500 by 320, and
 * several expected numbers build on that.
 */
#include "editor/EditorTest.h"

#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelViewport.h"
#include "property_editor/NuvraPanelProperties.h"
#include "support/LuaSupport.h"

namespace
{
using PanelEditor = EditorTest;

// Nests the properties as a component child under a modulator that itself carries just the name.
// Even an empty set of properties leaves that child in place, so a modulator without a component
// has to be built by hand.
juce::ValueTree savedModulator(const juce::String& name, Properties componentProperties)
{
    return {Ids::modulator, {{Ids::name, name}}, {{Ids::component, componentProperties}}};
}

void expectKept(const juce::ValueTree& saved, const juce::ValueTree& restored)
{
    for (int i = 0; i < saved.getNumProperties(); ++i)
    {
        const auto name = saved.getPropertyName(i);
        EXPECT_EQ(restored[name].toString(), saved[name].toString()) << name.toString();
    }
}

// The saved values contradict what the reactions would work out: a canvas of 900 by 450 has a
// ratio of 2.0, while 3.0 is stored. A restore that let the canvas size set the ratio would
// therefore show up. The same goes for the colours beside the look, and a property the editor does
// not know has to survive too.
TEST_F(PanelEditor, KeepsEverythingThatWasSaved)
{
    // The reactions to the look and to the canvas size would overwrite the colours and the aspect ratio.
    auto saved = savedPanel({{Ids::uiPanelBackgroundColour, "ff102030"},
                             {Ids::uiViewPortFixedAspectRatio, 3.0},
                             {"fromALaterVersion", "kept"},
                             {Ids::uiPanelLookAndFeel, "V4 Dark"},
                             {Ids::uiPanelCanvasRectangle, "0 0 900 450"},
                             {Ids::uiPanelTooltipColour, "ff405060"},
                             {Ids::uiPanelZoom, 2.0}});
    // A ValueTree is a handle to shared data, so layers appended through this one also land in
    // saved.
    auto savedEditor = saved.getChildWithName(Ids::uiPanelEditor);

    // With b2 ahead of a1, a restore that sorted the layers by uid would swap them and fail the
    // comparisons by position below.
    for (const auto* uid : {"b2", "a1"})
        savedEditor.appendChild({Ids::uiPanelCanvasLayer, {{Ids::uiPanelCanvasLayerUid, uid}}}, nullptr);

    saved.appendChild(savedModulator("cutoff", {{Ids::uiType, "uiSlider"},
                                                {Ids::componentRectangle, "8 16 64 48"},
                                                {Ids::componentLayerUid, "a1"}}),
                      nullptr);

    manager().addPanel(saved);
    reopenWindow();
    // Parsing the XML gives a fresh tree, so the checks see what a host would store rather than
    // live objects.
    const auto state = juce::ValueTree::fromXml(*manager().saveState()).getChildWithName(Ids::panel);

    const auto editor = state.getChildWithName(Ids::uiPanelEditor);
    expectKept(savedEditor, editor);
    // Exactly two also rules out a default layer added beside the saved ones.
    ASSERT_EQ(editor.getNumChildren(), 2);
    expectKept(savedEditor.getChild(0), editor.getChild(0));
    expectKept(savedEditor.getChild(1), editor.getChild(1));
    expectKept(saved.getChildWithName(Ids::modulator).getChild(0),
               state.getChildWithName(Ids::modulator).getChildWithName(Ids::component));
}

TEST_F(PanelEditor, PlacesTheSavedComponentsAndReportsAModulatorWithoutOne)
{
    // The capture has to exist before addPanel, because the message about the bare modulator is
    // logged while the panel is restored.
    LogCapture log;
    auto saved = savedPanel();
    saved.appendChild(savedModulator("front", {{Ids::uiType, "uiSlider"}, {Ids::componentRectangle, "8 16 64 48"}}),
                      nullptr);
    saved.appendChild({Ids::modulator, {{Ids::name, "bare"}}}, nullptr);
    // Saved last but marked as sent back, so it has to end up behind the component saved before
    // it.
    saved.appendChild(
        savedModulator("back",
                       {{Ids::uiType, "uiLabel"}, {Ids::componentSentBack, true}, {Ids::componentVisibility, false}}),
        nullptr);

    auto& panel = *manager().addPanel(saved);
    // Three modulators are saved and two counted: the one without a component is left out. The
    // lookups below are dereferenced at once, hence the ASSERT.
    ASSERT_EQ(panel.getNumModulators(), 2);
    auto* front = panel.getModulatorByName("front")->getComponent();
    auto* back = panel.getModulatorByName("back")->getComponent();

    auto* layer = panel.getCanvas()->getTopVisibleLayer();
    // JUCE paints children in list order, so index 0 is the one furthest back.
    EXPECT_EQ(layer->getChildren(), (juce::Array<juce::Component*>{back, front}));
    EXPECT_EQ(front->getBounds(), juce::Rectangle<int>(8, 16, 64, 48));
    EXPECT_TRUE(front->isVisible());
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(log.contains("NuvraPanelCanvas::restoreState failed to add component: bare"));
}

TEST_F(PanelEditor, ALookBringsItsColoursExceptToAPanelFromBeforeTheLooks)
{
    auto& current = *addPanel("Current").getEditor();
    current.setProperty(Ids::uiPanelLookAndFeel, "V4 KorGrey");
    EXPECT_EQ(current.getPropertyString("uiPanelBackgroundColour"), "ffdddddd");
    EXPECT_EQ(current.getPropertyString("uiPanelBackgroundColour2"), "ffb8b8b8");

    auto saved = savedPanel({{Ids::uiPanelBackgroundColour, "ff102030"}});
    // Lacking this property marks the panel as older than the looks. It then reports V3, and a
    // look chosen later leaves its ff102030 alone, where the same look gave the current panel
    // ffdddddd.
    saved.getChildWithName(Ids::uiPanelEditor).removeProperty(Ids::uiPanelLegacyMode, nullptr);
    auto& legacy = *manager().addPanel(saved)->getEditor();
    EXPECT_EQ(legacy.getPropertyString("uiPanelLookAndFeel"), "V3");

    legacy.setProperty(Ids::uiPanelLookAndFeel, "V4 KorGrey");
    EXPECT_EQ(legacy.getPropertyString("uiPanelBackgroundColour"), "ff102030");
}

TEST_F(PanelEditor, ZoomingAndScrollingLeaveTheStoredCanvasAlone)
{
    auto& editor = *addPanel("Synth").getEditor();
    editor.setProperty(Ids::uiPanelZoom, 2.0);
    // 12.0 is out of range and has to leave 2.0 in force; had it been applied, the canvas would
    // appear 6000 wide instead of 1000.
    editor.setProperty(Ids::uiPanelZoom, 12.0);

    auto& scroller = *editor.getCanvas()->findParentComponentOfClass<juce::Viewport>();
    scroller.setViewPosition(100, 50);

    // getLocalArea includes the zoom transform and the scroll offset: 500 by 320 at zoom 2 covers
    // 1000 by 640, and scrolling by 100 and 50 moves its corner to -100, -50.
    EXPECT_EQ(editor.getLocalArea(editor.getCanvas(), editor.getCanvas()->getLocalBounds()),
              juce::Rectangle<int>(-100, -50, 1000, 640));
    EXPECT_EQ(editor.getPropertyString("uiPanelCanvasRectangle"), "0 0 500 320");
}

TEST_F(PanelEditor, RunModeShowsTheViewportAloneAndEditModeThePanesInTheirOrder)
{
    auto& editor = *addPanel("Synth").getEditor();
    editor.setBounds(0, 0, 1000, 500);
    auto& viewport = *editor.getViewport();
    auto& pane = *editor.getPropertyPane();
    auto& selection = editor.getSelection();

    editor.setProperty(Ids::uiPanelEditMode, true);
    EXPECT_EQ(viewport.getPosition(), juce::Point<int>(0, 0));
    EXPECT_EQ(viewport.getHeight(), 500);
    // 800 to 300 is about 2.67 to 1, so "more than twice" holds even if the fitting shifts some
    // pixels.
    EXPECT_GT(viewport.getWidth(), 2 * pane.getWidth()) << "800 and 300 fitted into 1000";
    // Viewport, bar and pane lie edge to edge, so the viewport's width, 8 and the pane's width add
    // up to 1000.
    EXPECT_EQ(editor.getResizerBar().getBounds(), juce::Rectangle<int>(viewport.getRight(), 0, 8, 500));
    EXPECT_EQ(pane.getX(), viewport.getRight() + 8);
    EXPECT_EQ(pane.getRight(), 1000);
    EXPECT_EQ(editor.getPropertyInt("uiPanelViewPortSize"), viewport.getWidth()) << "the sizes are kept";
    EXPECT_TRUE(editor.getCanvas()->getResizeBorder().isVisible());
    EXPECT_EQ(pane.getTabs().getOrientation(), juce::TabbedButtonBar::TabsAtRight);

    // Mirrors the layout, and the tabs change sides with the pane so that they stay at the
    // window's outer edge.
    editor.setProperty(Ids::uiPanelPropertiesOnRight, true);
    EXPECT_EQ(pane.getX(), 0) << "the pane goes to the left";
    EXPECT_GT(viewport.getX(), pane.getRight());
    EXPECT_EQ(viewport.getRight(), 1000);
    EXPECT_EQ(pane.getTabs().getOrientation(), juce::TabbedButtonBar::TabsAtLeft);

    selection.addToSelection(nullptr);
    editor.setProperty(Ids::uiPanelEditMode, false);
    EXPECT_EQ(viewport.getBounds(), juce::Rectangle<int>(0, 0, 1000, 500));
    EXPECT_FALSE(pane.isVisible() || editor.getResizerBar().isVisible() ||
                 editor.getCanvas()->getResizeBorder().isVisible());
    EXPECT_EQ(selection.getNumSelected(), 0);
    EXPECT_TRUE(editor.getPanel().getEditMode() == false);
    // Run mode records its full width in a property of its own, apart from the uiPanelViewPortSize
    // checked in edit mode.
    EXPECT_EQ(editor.getPropertyInt("uiViewPortWidth"), 1000);
}

TEST_F(PanelEditor, CombosAreDisabledOnlyWhileEditingWithTheFlagSet)
{
    auto saved = savedPanel();
    saved.appendChild(savedModulator("combo", {{Ids::uiType, "uiCombo"}}), nullptr);
    saved.appendChild(savedModulator("slider", {{Ids::uiType, "uiSlider"}}), nullptr);
    auto& panel = *manager().addPanel(saved);
    auto& editor = *panel.getEditor();
    auto& combo = *panel.getModulatorByName("combo")->getComponent();
    auto& slider = *panel.getModulatorByName("slider")->getComponent();

    // The order of the rows matters. From the first to the second only the flag changes, and from
    // the third to the fourth only the mode, so each property has to update the combo on its own
    // and not wait for the other.
    const std::tuple<bool, bool, bool> cases[] = {
        // edit mode, flag, combo enabled
        {true, true, false}, {true, false, true}, {false, true, true}, {true, true, false}, {false, false, true},
    };
    for (const auto& [editing, flag, enabled] : cases)
    {
        SCOPED_TRACE(juce::String((int) editing) + " " + juce::String((int) flag));
        editor.setProperty(Ids::uiPanelEditMode, editing);
        editor.setProperty(Ids::uiPanelDisableCombosOnEdit, flag);
        EXPECT_EQ(combo.isEnabled(), enabled);
        EXPECT_TRUE(slider.isEnabled());
    }
}

TEST_F(PanelEditor, ALockedPanelKeepsItsSize)
{
    auto& editor = *addPanel("Synth").getEditor();
    auto& canvas = *editor.getCanvas();
    auto& border = canvas.getResizeBorder();
    // Plays a whole drag, since the press fixes the starting point from which the later movement
    // is measured. The border is captured by reference, so its width is read anew on each call.
    const auto dragRightEdge = [&]
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        // Two pixels inside the right side, and at y 100 well away from the corners, so only the
        // width is dragged.
        const juce::Point<float> edge((float) border.getWidth() - 2.0f, 100.0f);
        const auto at = [&](juce::Point<float> position, juce::Point<float> down)
        {
            // JUCE takes the drag distance as position minus down, so both are passed: 40 across
            // and 0 down for the drag and the release.
            return juce::MouseEvent(source, position, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &border, &border,
                                    juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, false);
        };
        border.mouseDown(at(edge, edge));
        border.mouseDrag(at(edge + juce::Point<float>(40.0f, 0.0f), edge));
        border.mouseUp(at(edge + juce::Point<float>(40.0f, 0.0f), edge));
    };

    editor.setProperty(Ids::uiPanelLock, true);
    dragRightEdge();
    EXPECT_EQ(editor.getPropertyString("uiPanelCanvasRectangle"), "0 0 500 320");

    // The same drag unlocked gives 500 + 40 = 540. Without this half, the locked check could pass
    // merely because the drag missed the edge.
    editor.setProperty(Ids::uiPanelLock, false);
    dragRightEdge();
    EXPECT_EQ(editor.getPropertyString("uiPanelCanvasRectangle"), "0 0 540 320");
}

TEST_F(PanelEditor, EachSwitchOfLookDeletesTheOldLooksAndAGoneEditorLeavesNoDefaultBehind)
{
    window.reset();
    auto& panel = addPanel("Synth");
    auto& editor = *panel.getEditor();
    using Looks = std::vector<juce::WeakReference<juce::LookAndFeel>>;
    // Index 0 is the editor's look, 1 the canvas's and 2 the process default. The references are
    // weak, so a deleted look reads as null instead of dangling.
    const auto current = [&]() -> Looks
    {
        return {&editor.getLookAndFeel(), &editor.getCanvas()->getLookAndFeel(),
                &juce::LookAndFeel::getDefaultLookAndFeel()};
    };

    auto before = current();
    editor.setProperty(Ids::uiPanelLookAndFeel, "V4 Dark");
    const auto after = current();

    EXPECT_EQ(before[0].get(), nullptr) << "deleted, not leaked";
    EXPECT_EQ(before[1].get(), nullptr) << "deleted, not leaked";

    // The default is not replaced for a look of the same kind, which would tell every window on the desktop.
    EXPECT_EQ(before[2].get(), after[2].get());
    // The default is still the same object yet now has the dark scheme, so it was changed in
    // place. The ASSERT also shows that the two references compared above were not equal just by
    // both being null.
    auto* dark = dynamic_cast<juce::LookAndFeel_V4*>(after[2].get());
    ASSERT_NE(dark, nullptr) << "the process default";
    EXPECT_TRUE(dark->getCurrentColourScheme() == juce::LookAndFeel_V4::getDarkColourScheme());
    EXPECT_NE(after[0].get(), after[1].get());
    EXPECT_NE(after[1].get(), after[2].get());

    // Another kind replaces it once the message loop runs.
    editor.setProperty(Ids::uiPanelLookAndFeel, "V3");
    deliverMessages();
    const auto old = current();
    EXPECT_EQ(after[2].get(), nullptr);
    // LookAndFeel_V4 derives from LookAndFeel_V3, so this cast alone would accept a V4 look; the
    // failing V4 cast on the next line settles it.
    EXPECT_NE(dynamic_cast<juce::LookAndFeel_V3*>(old[2].get()), nullptr);
    EXPECT_EQ(dynamic_cast<juce::LookAndFeel_V4*>(old[2].get()), nullptr);

    // Takes the panel and its editor along, so from here on neither they nor current() may be
    // used, only the weak references in old.
    processor.reset();
    for (const auto& look : old)
        EXPECT_EQ(look.get(), nullptr);
    EXPECT_NE(&juce::LookAndFeel::getDefaultLookAndFeel(), nullptr);
    // Reads from the default look, which would touch freed memory if a deleted one were still
    // registered. JUCE makes a default of its own when none is set.
    juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
}

TEST_F(PanelEditor, ScriptsPaintTheBackgroundAndHearOfResizesAndFileDrags)
{
    auto& panel = addPanel("Synth");
    auto& editor = *panel.getEditor();
    auto& canvas = *editor.getCanvas();
    addLuaMethod(panel, "painter", "function painter(canvas, g) g:fillAll(Colour(0xff00ff00)) end");
    // A Lua global starts as nil, so "or 0" lets the first call yield 1.
    addLuaMethod(panel, "sized", "function sized(panel) resizes = (resizes or 0) + 1 end");
    addLuaMethod(panel, "viewSized", "function viewSized(panel) views = (views or 0) + 1 end");
    addLuaMethod(panel, "entered", "function entered(files, x, y) seen = files:get(0) .. ' ' .. x .. ' ' .. y end");
    addLuaMethod(panel, "left", "function left(files) seen = 'left ' .. files:get(0) end");
    addLuaMethod(panel, "dropped", "function dropped(files, x, y) seen = 'dropped ' .. files:get(0) .. ' ' .. x end");

    editor.setProperty(Ids::luaPanelPaintBackground, "painter");
    // Edit mode would normally draw the grid, which makes the plain green below a real check.
    editor.setProperty(Ids::uiPanelEditMode, true);
    const auto painted = canvas.createComponentSnapshot({0, 0, 20, 20}, false);
    for (const auto point : {juce::Point<int>(0, 0), juce::Point<int>(8, 8), juce::Point<int>(9, 3)})
        EXPECT_EQ(painted.getPixelAt(point.x, point.y), juce::Colour(0xff00ff00)) << "no grid over it";

    editor.setProperty(Ids::luaPanelResized, "sized");
    editor.setProperty(Ids::luaViewPortResized, "viewSized");
    // JUCE calls resized only when the size really changes, so each step takes a new width: 300,
    // 310, then 320.
    canvas.setSize(300, 200);
    editor.setSize(900, 500);
    EXPECT_EQ(evalLua(panel, "resizes"), "1");
    // One change of size may lay the view out more than once, so only a lower bound is checked.
    EXPECT_GE(evalLua(panel, "views").getIntValue(), 1);

    editor.setProperty(Ids::luaPanelResized, "");
    canvas.setSize(310, 200);
    EXPECT_EQ(evalLua(panel, "resizes"), "2") << "an empty name keeps the method";
    // This value detaches the method: the resize to 320 leaves the count at 2.
    editor.setProperty(Ids::luaPanelResized, "-- None");
    canvas.setSize(320, 200);
    EXPECT_EQ(evalLua(panel, "resizes"), "2");

    editor.setProperty(Ids::luaPanelFileDragEnterHandler, "entered");
    editor.setProperty(Ids::luaPanelFileDragExitHandler, "left");
    editor.setProperty(Ids::luaPanelFileDragDropHandler, "dropped");
    const juce::StringArray files("/tmp/a.syx");
    // The drag callbacks are called directly, with no real drag and no need for the file to exist.
    // Each handler overwrites the same global, so it has to be read before the next call.
    canvas.fileDragEnter(files, 12, 34);
    EXPECT_EQ(evalLua(panel, "seen"), "/tmp/a.syx 12 34");
    canvas.fileDragExit(files);
    EXPECT_EQ(evalLua(panel, "seen"), "left /tmp/a.syx");
    canvas.filesDropped(files, 5, 6);
    EXPECT_EQ(evalLua(panel, "seen"), "dropped /tmp/a.syx 5");
}

TEST_F(PanelEditor, ASingleInstanceOpensInRunMode)
{
    // The state asks for edit mode, and the instance has to override that on opening.
    restartAsInstance(InstanceSingleRestriced, {{Ids::uiPanelEditMode, true}});
    auto* editor = manager().getActivePanel()->getEditor(false);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->getPanel().getEditMode());
    EXPECT_FALSE(editor->getPropertyPane()->isVisible());
}
TEST_F(PanelEditor, RunModeFitsTheViewportIntoAWindowMadeNarrower)
{
    auto& editor = *addPanel("Synth").getEditor();
    auto& viewport = *editor.getViewport();
    editor.setProperty(Ids::uiPanelEditMode, true);
    editor.setBounds(0, 0, 1200, 500);
    const int editWidth = viewport.getWidth();
    // Makes sure that 600 is narrower than the viewport was in edit mode; otherwise a viewport
    // stuck at its old width would still fit.
    ASSERT_GT(editWidth, 600);

    editor.setProperty(Ids::uiPanelEditMode, false);
    EXPECT_EQ(viewport.getWidth(), 1200);
    editor.setSize(600, 400);
    EXPECT_EQ(viewport.getBounds(), juce::Rectangle<int>(0, 0, 600, 400)) << "its scroll bar in reach";
    editor.setSize(900, 400);
    EXPECT_EQ(viewport.getWidth(), 900);

    // Back in edit mode at the old width, the panes take about their stored sizes again.
    editor.setSize(1200, 500);
    editor.setProperty(Ids::uiPanelEditMode, true);
    EXPECT_NEAR(viewport.getWidth(), editWidth, 8) << "the layout's own rounding aside";
    EXPECT_EQ(editor.getPropertyPane()->getRight(), 1200);
}

TEST_F(PanelEditor, ACanvasRectangleOfOtherThanFourIntegersLeavesTheCanvasAndSaysSo)
{
    auto& editor = *addPanel("Synth").getEditor();
    auto& canvas = *editor.getCanvas();
    const juce::Rectangle<int> before(0, 0, 500, 320);
    ASSERT_EQ(canvas.getBounds(), before);
    const double ratio = editor.getProperty(Ids::uiViewPortFixedAspectRatio);

    // Besides wrong counts and plain text, the list holds a decimal, a zero and a negative size, a
    // letter O in place of a digit, a width above the int maximum of 2147483647 and a lone minus
    // sign. Each has to leave the bounds and ratio alone and put the stored text back to "0 0 500
    // 320".
    for (const juce::String text : {"abc", "", "0 0 640", "0 0 640 480 9", "0 0 640.5 480", "0 0 0 0", "0 0 -640 480",
                                    "0 0 64O 480", "0 0 9999999999 480", "- 0 640 480"})
    {
        editor.setProperty(Ids::uiPanelCanvasRectangle, text);
        EXPECT_EQ(canvas.getBounds(), before) << text;
        EXPECT_EQ(editor.getPropertyString("uiPanelCanvasRectangle"), before.toString()) << text;
        EXPECT_EQ((double) editor.getProperty(Ids::uiViewPortFixedAspectRatio), ratio) << text;
    }

    // Repeated spaces are accepted, and a valid size also updates the ratio, here to about 1.33.
    editor.setProperty(Ids::uiPanelCanvasRectangle, "0 0  640 480");
    EXPECT_EQ(canvas.getBounds(), juce::Rectangle<int>(0, 0, 640, 480));
    EXPECT_DOUBLE_EQ((double) editor.getProperty(Ids::uiViewPortFixedAspectRatio), 640.0 / 480.0);
}

TEST_F(PanelEditor, ColoursAndReloadedResourcesLayTheEditorOutAgain)
{
    auto& panel = addPanel("Synth");
    auto& editor = *panel.getEditor();
    addLuaMethod(panel, "viewSized", "function viewSized(panel) views = (views or 0) + 1 end");
    editor.setProperty(Ids::luaViewPortResized, "viewSized");
    // Nothing may have been laid out yet, in which case views is nil and counts as 0.
    const auto laidOut = [&] { return evalLua(panel, "views or 0").getIntValue(); };

    int before = laidOut();
    for (const auto& property :
         {Ids::uiPanelBackgroundGradientType, Ids::uiPanelViewPortBackgroundColour, Ids::uiPanelBackgroundColour,
          Ids::uiPanelBackgroundColour1, Ids::uiPanelBackgroundColour2})
    {
        editor.setProperty(property, property == Ids::uiPanelBackgroundGradientType ? juce::var(1) : "ff123456");
        EXPECT_GT(laidOut(), before) << property.toString();
        // Moves the mark forward, so that each property has to cause a layout of its own.
        before = laidOut();
    }

    editor.reloadResources({});
    EXPECT_GT(laidOut(), before);
}

} // namespace
