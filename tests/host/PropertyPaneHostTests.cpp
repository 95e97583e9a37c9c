#include "host/HostedPlugin.h"
#include "host/UnframedWindows.h"
#include "host/XWindows.h"

#include "components/NuvraComponent.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/HostStateChunk.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "property_editor/NuvraColourEditorComponent.h"
#include "property_editor/NuvraPanelComponentProperties.h"
#include "property_editor/NuvraPanelFindProperty.h"
#include "property_editor/NuvraPanelProperties.h"
#include "property_editor/NuvraPropertyComponent.h"
#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

#include <gtest/gtest-spi.h>

// The property pane of the built plug-in, driven as a user drives it: knobs chosen in the modulator list, the pane
// narrowed with its filter box, values typed into the rows' editors, Control+Z. The plug-in paints with its own copy
// of the framework, so the places to click are taken from a twin: the same state opened in this process, whose
// editor lays itself out by the same code at the same size. What the plug-in stores is read from its state.

namespace
{
const juce::Rectangle<int> knobAreas[] = {{24, 40, 72, 96}, {120, 40, 72, 96}, {216, 40, 72, 96}};

juce::ValueTree savedKnob(int index)
{
    return {Ids::modulator,
            {{Ids::name, "k" + juce::String(index + 1)},
             {Ids::vstIndex, index},
             {Ids::modulatorVstExported, true},
             {Ids::modulatorValue, 0}},
            {{Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 7 + index}}},
             {Ids::component,
              {{Ids::uiType, "uiSlider"},
               {Ids::componentRectangle, knobAreas[index].toString()},
               {Ids::uiSliderMax, 127},
               {Ids::uiSliderRotaryFillColour, "ff4060c0"}}}}};
}

juce::ValueTree stateWithKnobs()
{
    auto saved = makeSavedPanel("Synth");
    saved.setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    saved.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelEditMode, true, nullptr)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);
    for (int i = 0; i < 3; ++i)
        saved.appendChild(savedKnob(i), nullptr);

    return {Ids::manager, {{Ids::nuvraEditorBounds, "0 0 1000 600"}, {Ids::nuvraColourScheme, "Light"}}, {saved}};
}

juce::ValueTree storedKnob(HostedPlugin& plugin, int index)
{
    return plugin.getState()
        .getChildWithName(Ids::panel)
        .getChildWithProperty(Ids::name, "k" + juce::String(index + 1));
}

template <typename Type>
Type* findChild(juce::Component& parent, const std::function<bool(Type&)>& matches = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*>(child); found != nullptr && (!matches || matches(*found)))
            return found;
        if (auto* found = findChild<Type>(*child, matches))
            return found;
    }
    return nullptr;
}

/** The same state in this process, laid out at the same size, to say where things are. */
struct Twin
{
    explicit Twin(const juce::ValueTree& state)
    {
        const auto chunk = writeStateChunk(*state.createXml());
        processor.setStateInformation(chunk.getData(), (int) chunk.getSize());
        editor.reset(processor.createEditor());
        deliverMessages();
    }

    ~Twin()
    {
        processor.editorBeingDeleted(editor.get());
        editor.reset();
    }

    NuvraPanel& panel() { return *processor.getManager().getPanel(0); }
    NuvraPanelProperties& pane() { return *panel().getEditor()->getPropertyPane(); }

    void select(std::initializer_list<int> knobs)
    {
        auto& selection = panel().getEditor()->getSelection();
        selection.deselectAll();
        for (const int index : knobs)
            selection.addToSelection(panel().getModulatorByIndex(index)->getComponent());
        deliverMessages();
    }

    void filter(const juce::String& text)
    {
        auto& box = pane().getFilterBox();
        box.getTextBox().setText(text);
        box.textEditorReturnKeyPressed(box.getTextBox());
        deliverMessages();
    }

    /** Where the component's centre is in the plug-in's window. */
    juce::Point<int> centreOf(juce::Component& component)
    {
        return editor->getLocalArea(&component, component.getLocalBounds()).getCentre();
    }

    juce::Component& row(const juce::String& property)
    {
        if (auto* found = findChild<NuvraPropertyComponent>(pane(), [&](NuvraPropertyComponent& each)
                                                            { return each.getName() == property; }))
            return *found;
        throw std::runtime_error("no row " + property.toStdString());
    }

    /** Where the row is in the plug-in's window. */
    juce::Rectangle<int> areaOf(const juce::String& property)
    {
        auto& shown = row(property);
        return editor->getLocalArea(&shown, shown.getLocalBounds());
    }

    /** The row's editor: the part right of its label. */
    juce::Point<int> editorOf(const juce::String& property)
    {
        auto& shown = row(property);
        const auto area = editor->getLocalArea(&shown, shown.getLocalBounds());
        return {area.getRight() - area.getWidth() / 4, area.getCentreY()};
    }

    NuvraProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

struct HostedPane : testing::Test
{
    void SetUp() override
    {
        if (!XInput::isAvailable())
            GTEST_SKIP() << "needs a display with XTEST";
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
        // Typed roads through the hosted window outrun their waits at the race detector's pace; the plain and the
        // address-sanitized builds drive them.
        GTEST_SKIP() << "not in the thread-sanitized build";
#endif
#endif

        plugin.setState(state);
        host.reset(plugin->createEditorIfNeeded());
        ASSERT_NE(host, nullptr);
        host->setTopLeftPosition(40, 40);
        host->addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        host->setVisible(true);
        ASSERT_TRUE(waitUntil([&] { return host->getWidth() == 1000; }));
        ASSERT_TRUE(input.waitForWindow(*host));
        input.settle(300);
    }

    juce::Point<int> onScreen(juce::Point<int> inWindow) { return host->getScreenPosition() + inWindow; }

    /** Panel > Modulator list, from the menu bar. */
    void openModulatorList()
    {
        const auto panelMenu = panelMenuOnScreen(*host);
        input.click(panelMenu);
        input.settle(300);
        // Three items and a separator above it, items 25 pixels high and separators 10.
        input.moveTo(panelMenu + juce::Point<int>(40, 90));
        input.settle(100);
        input.click(panelMenu + juce::Point<int>(40, 95));
        Pictures::save(input.grabScreen(), "host-pane-panel-menu-screen");

        waitUntil([&] { return (list = XWindows::find("Synth/Panel modulator list")) != 0; }, 5000);
        ASSERT_NE(list, 0u) << "the modulator list opened from the Panel menu";
        ASSERT_TRUE(input.waitForWindow(list));
        input.settle(300);
    }

    /** Alt+F4, as the window manager closes a window; the canvas keeps the selection that the list made. */
    void closeModulatorList()
    {
        ASSERT_TRUE(input.waitForWindow(list));
        input.pressKey(juce::KeyPress(juce::KeyPress::F4Key, juce::ModifierKeys::altModifier, 0));
        ASSERT_TRUE(waitUntil([] { return XWindows::find("Synth/Panel modulator list") == 0; }, 5000));
        ASSERT_TRUE(input.waitForWindow(*host));
        input.settle(300);
    }

    /** A row of the list: below the window's menu bar and the table's header, 22 pixels each. */
    juce::Point<int> listRow(int row)
    {
        return XWindows::placeOf(list).getPosition() + juce::Point<int>(40, 24 + 20 + row * 22 + 11);
    }

    /** The window manager gives the focus to the window on a first press, which takes it from the plug-in's own
        window inside; the icon (a press on it does nothing) takes that press, so that the next one moves the
        plug-in's focus again. */
    void pressFilterIcon()
    {
        input.click(onScreen(iconCentre));
        input.settle(500);
    }

    /** Clicks into an editor (at the point, inside the area watched, both in the window), looks that it is being
        edited, replaces its text and commits it. Says in `typingTrouble` when no caret showed after a few presses,
        and then types nothing, which could reach another part of the plug-in. */
    bool typeInto(juce::Point<int> inWindow, juce::Rectangle<int> watchedInWindow, const juce::String& text)
    {
        const auto watched = watchedInWindow + host->getScreenPosition();
        bool editing = false;
        // A user who sees no caret presses again, from the icon, which takes a press that ends whatever held the
        // keyboard.
        for (int press = 0; press < 4 && !editing; ++press)
        {
            pressFilterIcon();
            const auto beforePress = input.grabScreen(watched);
            input.click(onScreen(inWindow));
            editing = waitUntil([&] { return isEditing(watched, beforePress); }, 3000);
        }
        if (!editing)
        {
            typingTrouble = "no caret blinks in " + watched.toString() +
                            " after four presses; the keyboard focus is on " + UnframedWindows::describeFocus() +
                            " (host-pane-not-editing.png)";
            Pictures::save(input.grabScreen(), "host-pane-not-editing");
            return false;
        }

        // Control+A would be the plug-in's About box if the focus were elsewhere.
        input.pressKey(juce::KeyPress(juce::KeyPress::endKey));
        input.pressKey(juce::KeyPress(juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier, 0));
        input.typeText(text);
        input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
        input.settle(200);
        return true;
    }

    /** A press in the area has put the keyboard into an editor there: it looks different from before the press
        (an editor opened, or a caret came) and, while it is watched, it turns over and back as the caret blinks. A
        single change might be a late repaint; the caret blinks only while the editor holds the keyboard focus and
        nothing modal stands above it. */
    bool isEditing(juce::Rectangle<int> area, const juce::Image& beforePress)
    {
        bool changedSincePress = false;
        int turns = 0;
        auto last = input.grabScreen(area);
        // The caret turns over every 380 ms.
        for (int look = 0; look < 16 && !(changedSincePress && turns >= 2); ++look)
        {
            input.settle(80);
            const auto now = input.grabScreen(area);
            changedSincePress = changedSincePress || Pictures::countChanged(beforePress, now, now.getBounds(), 10) > 4;
            if (Pictures::countChanged(last, now, now.getBounds(), 10) > 4)
                ++turns;
            last = now;
        }
        return changedSincePress && turns >= 2;
    }

    /** The first rows of the picture that hold a long run of the colour, outside the area: the selector's preview
        is a solid band of the colour that it was opened on. */
    static juce::Rectangle<int> findBand(const juce::Image& picture, juce::Colour colour, juce::Rectangle<int> outside)
    {
        juce::Rectangle<int> band;
        for (int y = 0; y < picture.getHeight(); ++y)
        {
            int first = -1, count = 0;
            for (int x = 0; x < picture.getWidth(); ++x)
                if (!outside.contains(x, y) && Pictures::isNear(picture.getPixelAt(x, y), colour, 3))
                {
                    first = first < 0 ? x : first;
                    ++count;
                }
            if (count > 100)
                band = band.isEmpty() ? juce::Rectangle<int>(first, y, count, 1) : band.getUnion({first, y, count, 1});
            else if (!band.isEmpty())
                break;
        }
        return band;
    }

    /** Why the last road through the selector stopped, and a picture of the screen as it was then. */
    bool stopSelectorRoad(const juce::String& what, const juce::String& pictureName)
    {
        selectorTrouble =
            what + "; the keyboard focus is on " + UnframedWindows::describeFocus() + " (" + pictureName + ".png)";
        Pictures::save(input.grabScreen(), pictureName);
        return false;
    }

    /** Presses the colour row's field and types the new colour into the selector that opens, as a user does: looks
        that the selector is shown and holds the keyboard focus, presses its colour text and looks that it is being
        edited before typing, and then that the typed colour shows in the selector and reaches the pane. Every step
        that does not come about stops the road with a picture and the reason in `selectorTrouble`. */
    bool setColourInSelector(Twin& twin, const juce::String& digits)
    {
        auto& field = *findChild<NuvraColourEditorComponent>(twin.row("uiSliderRotaryFillColour"));
        const auto fieldArea = twin.editor->getLocalArea(&field, field.getLocalBounds()) + host->getScreenPosition();
        const auto oldColour = field.getColour();
        const juce::Colour newColour((juce::uint32) digits.getHexValue64());
        const auto fieldShows = [&](juce::Colour colour)
        {
            const auto shown = input.grabScreen(fieldArea.reduced(2));
            return Pictures::countNear(shown, shown.getBounds(), colour, 3) > shown.getWidth() * shown.getHeight() / 2;
        };

        // A box left open by an earlier try: a press outside it closes it, and that press does nothing else.
        for (int press = 0; press < 3 && !UnframedWindows::shown().empty(); ++press)
        {
            input.click(fieldArea.getCentre());
            waitUntil([] { return UnframedWindows::shown().empty(); }, 2000);
        }
        if (!UnframedWindows::shown().empty())
            return stopSelectorRoad("a selector from an earlier try does not close", "host-pane-selector-left-open");

        const auto before = UnframedWindows::shown();
        pressFilterIcon();
        input.click(fieldArea.getCentre());

        unsigned long box = 0;
        if (!waitUntil(
                [&]
                {
                    const auto now = UnframedWindows::shown();
                    box = now.size() > before.size() ? now.back() : 0;
                    return box != 0;
                },
                5000))
            return stopSelectorRoad("the press on the colour field opened no selector", "host-pane-no-selector");

        const auto boxArea = XWindows::placeOf(box);
        juce::Rectangle<int> preview;
        if (!waitUntil(
                [&]
                {
                    preview =
                        findBand(input.grabScreen(boxArea), oldColour, fieldArea.expanded(2) - boxArea.getPosition());
                    return preview.getHeight() > 8;
                },
                5000))
            return stopSelectorRoad("the selector shows no preview in the colour " + oldColour.toDisplayString(true),
                                    "host-pane-selector-without-preview");
        preview += boxArea.getPosition();
        Pictures::save(input.grabScreen(), "host-pane-colour-selector-screen");

        // The box takes the focus as it opens; a user who finds it elsewhere presses into the box, which takes it then.
        waitUntil([&] { return UnframedWindows::holdsFocus(box); }, 2000);

        // The colour's text, in the middle of the preview: a press on it edits it. A user presses again while no
        // caret shows.
        const auto text = preview.withSizeKeepingCentre(juce::jmin(preview.getWidth(), 120), preview.getHeight());
        bool editing = false;
        for (int press = 0; press < 3 && !editing; ++press)
        {
            const auto beforePress = input.grabScreen(text);
            input.click(text.getCentre());
            editing = waitUntil([&] { return UnframedWindows::holdsFocus(box) && isEditing(text, beforePress); }, 3000);
        }
        if (!editing)
            return stopSelectorRoad("the selector's colour text is not being edited with the keyboard focus",
                                    "host-pane-selector-not-editing");

        input.pressKey(juce::KeyPress(juce::KeyPress::endKey));
        input.pressKey(juce::KeyPress(juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier, 0));
        input.typeText(digits);
        input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));

        if (!waitUntil(
                [&]
                {
                    const auto shown = input.grabScreen(preview);
                    return Pictures::countNear(shown, shown.getBounds(), newColour, 3) >
                           shown.getWidth() * shown.getHeight() / 2;
                },
                5000))
            return stopSelectorRoad("the selector's preview did not take the typed colour " + digits,
                                    "host-pane-selector-not-recoloured");

        if (!waitUntil(
                [&]
                {
                    return storedKnob(plugin, 0).getChildWithName(Ids::component)[Ids::uiSliderRotaryFillColour] ==
                               juce::var(digits) &&
                           fieldShows(newColour);
                },
                5000))
            return stopSelectorRoad(
                "the selector took " + digits + " but the pane shows " +
                    storedKnob(plugin, 0).getChildWithName(Ids::component)[Ids::uiSliderRotaryFillColour].toString(),
                "host-pane-colour-not-in-pane");

        input.pressKey(juce::KeyPress(juce::KeyPress::escapeKey)); // closes the selector
        if (!waitUntil([&] { return UnframedWindows::shown().size() == before.size(); }, 5000))
            return stopSelectorRoad("Escape did not close the selector", "host-pane-selector-not-closed");
        input.settle(300);
        return true;
    }

    /** Typing into the plug-in's window sometimes finds its focus gone to the frame: tries again, a few times, until
        the effect shows. */
    bool tryUntil(const std::function<void()>& act, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            act();
            if (waitUntil(done, 3000))
                return true;
        }
        return false;
    }

    /** Narrows both panes. The plug-in's shows the typed text in black where the empty field shows grey, and its
        rows below change; both are looked for against what it showed before, so that the text of an earlier filter
        does not pass for the new one. */
    bool filterPane(Twin& twin, const juce::String& text)
    {
        auto& box = twin.pane().getFilterBox().getTextBox();
        const auto boxInWindow = twin.editor->getLocalArea(&box, box.getLocalBounds());
        const auto area = boxInWindow + host->getScreenPosition();
        const auto rows =
            (twin.editor->getLocalArea(&twin.pane(), twin.pane().getLocalBounds()) + host->getScreenPosition())
                .withTop(area.getBottom() + 2);
        const auto boxBefore = input.grabScreen(area);
        const auto rowsBefore = input.grabScreen(rows);
        twin.filter(text);
        typingTrouble = {};
        if (tryUntil([&] { typeInto(twin.centreOf(box), boxInWindow, text); },
                     [&]
                     {
                         const auto shown = input.grabScreen(area);
                         const auto shownRows = input.grabScreen(rows);
                         return Pictures::countNear(shown, shown.getBounds(), juce::Colours::black, 60) > 40 &&
                                Pictures::countChanged(boxBefore, shown, shown.getBounds(), 10) > 40 &&
                                Pictures::countChanged(rowsBefore, shownRows, shownRows.getBounds(), 10) > 100;
                     }))
            return true;

        const auto shown = input.grabScreen(area);
        const auto shownRows = input.grabScreen(rows);
        typingTrouble << "the pane did not take the filter " << text << ": black "
                      << Pictures::countNear(shown, shown.getBounds(), juce::Colours::black, 60) << ", box changed "
                      << Pictures::countChanged(boxBefore, shown, shown.getBounds(), 10) << ", rows changed "
                      << Pictures::countChanged(rowsBefore, shownRows, shownRows.getBounds(), 10)
                      << " (host-pane-not-filtered.png)";
        Pictures::save(input.grabScreen(), "host-pane-not-filtered");
        return false;
    }

    /** The plug-in's window gives its focus away to the window manager's frame now and then, which no waiting
        mends; such a road is driven again from a fresh state, and only the last of a few tries reports. */
    void retryRoad(const std::function<void()>& road)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            testing::TestPartResultArray failures;
            {
                testing::ScopedFakeTestPartResultReporter intercept(
                    testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
                road();
            }
            if (failures.size() == 0)
                return;
            startAgain();
        }
        road();
    }

    void startAgain()
    {
        for (unsigned long window; (window = XWindows::find("Synth/Panel modulator list")) != 0;)
        {
            list = window;
            closeModulatorList();
        }
        input.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
        plugin.setState(state);
        input.settle(500);
        ASSERT_TRUE(input.waitForWindow(*host));
    }

    const juce::ValueTree state = stateWithKnobs();
    HostedPlugin plugin;
    std::unique_ptr<juce::AudioProcessorEditor> host;
    XInput input;
    unsigned long list = 0;
    juce::Point<int> iconCentre;
    juce::String selectorTrouble, typingTrouble;
};
} // namespace

TEST_F(HostedPane, AKnobChosenInTheListIsRenumberedAndRecolouredInThePane)
{
    retryRoad(
        [&]
        {
            Twin twin(state);
            iconCentre = twin.centreOf(twin.pane().getFilterBox().getIcon());
            const auto before = Pictures::save(input.grabScreen(host->getScreenBounds()), "host-pane-before");

            openModulatorList();
            input.click(listRow(0));
            input.settle(300);
            twin.select({0});
            closeModulatorList();

            // The number, typed into its row's bar.
            ASSERT_TRUE(filterPane(twin, "midiMessageNuvraNumber")) << typingTrouble;
            EXPECT_EQ(twin.pane().getFilterBox().getTextBox().getText(), "*midiMessageNuvraNumber*");
            Pictures::save(input.grabScreen(), "host-pane-filtered-screen");
            ASSERT_TRUE(tryUntil(
                [&] { typeInto(twin.editorOf("midiMessageNuvraNumber"), twin.areaOf("midiMessageNuvraNumber"), "21"); },
                [&]
                { return (int) storedKnob(plugin, 0).getChildWithName(Ids::midi)[Ids::midiMessageNuvraNumber] == 21; }))
                << storedKnob(plugin, 0).getChildWithName(Ids::midi)[Ids::midiMessageNuvraNumber].toString() << ": "
                << typingTrouble;
            Pictures::save(input.grabScreen(host->getScreenBounds()), "host-pane-renumbered");

            plugin->getParameters()[0]->setValue(1.0f);
            EXPECT_EQ(plugin.processUntilQuiet(), juce::StringArray("b0 15 7f")) << "it sends on its new number";

            // The colour: a press on its field opens the selector, whose preview on top takes the digits.
            ASSERT_TRUE(filterPane(twin, "uiSliderRotaryFillColour")) << typingTrouble;
            ASSERT_TRUE(tryUntil([&] { setColourInSelector(twin, "ffe01010"); },
                                 [&]
                                 {
                                     return storedKnob(plugin, 0).getChildWithName(
                                                Ids::component)[Ids::uiSliderRotaryFillColour] == juce::var("ffe01010");
                                 }))
                << storedKnob(plugin, 0).getChildWithName(Ids::component)[Ids::uiSliderRotaryFillColour].toString()
                << ": " << selectorTrouble;

            input.settle(300);
            const auto after = Pictures::save(input.grabScreen(host->getScreenBounds()), "host-pane-recoloured");
            const auto canvas = findCanvas(before, Pictures::backgroundOf("Light"));
            ASSERT_TRUE(canvas.has_value());
            const auto knob = knobAreas[0] + *canvas;
            EXPECT_GT(Pictures::countNear(after, knob, juce::Colour(0xffe01010), 40), 20) << "the knob repaints in red";
            EXPECT_EQ(Pictures::countNear(after, knobAreas[1] + *canvas, juce::Colour(0xffe01010), 40), 0);
        });
}

TEST_F(HostedPane, ThreeKnobsTakeOneColourTogetherAndOneUndoGivesBackAll)
{
    retryRoad(
        [&]
        {
            Twin twin(state);
            iconCentre = twin.centreOf(twin.pane().getFilterBox().getIcon());
            const auto before = Pictures::save(input.grabScreen(host->getScreenBounds()), "host-pane-three-before");
            const auto canvas = findCanvas(before, Pictures::backgroundOf("Light"));
            ASSERT_TRUE(canvas.has_value());

            ASSERT_TRUE(filterPane(twin, "uiSliderRotaryFillColour")) << typingTrouble;
            openModulatorList();
            input.click(listRow(0));
            input.settle(200);
            for (int i = 0; i < 2; ++i)
                input.pressKey(juce::KeyPress(juce::KeyPress::downKey, juce::ModifierKeys::shiftModifier, 0));
            input.settle(300);
            twin.select({0, 1, 2});
            closeModulatorList();

            const auto colourOf = [&](int knob) {
                return storedKnob(plugin, knob)
                    .getChildWithName(Ids::component)[Ids::uiSliderRotaryFillColour]
                    .toString();
            };
            ASSERT_TRUE(tryUntil(
                [&] { setColourInSelector(twin, "ff10c010"); },
                [&] { return colourOf(0) == "ff10c010" && colourOf(1) == "ff10c010" && colourOf(2) == "ff10c010"; }))
                << colourOf(0) << " " << colourOf(1) << " " << colourOf(2) << ": " << selectorTrouble;

            // Turned up by the host, so that the fill shows.
            for (int i = 0; i < 3; ++i)
                plugin->getParameters()[i]->setValue(1.0f);
            plugin.processUntilQuiet();
            input.settle(300);
            const auto changed =
                Pictures::save(input.grabScreen(host->getScreenBounds()), "host-pane-three-recoloured");
            for (const auto& area : knobAreas)
                EXPECT_GT(Pictures::countNear(changed, area + *canvas, juce::Colour(0xff10c010), 40), 20)
                    << area.toString();

            // One Control+Z, in the canvas, takes all three back.
            input.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
            ASSERT_TRUE(input.waitForWindow(*host));
            pressFilterIcon();
            input.pressKey(juce::KeyPress('z', juce::ModifierKeys::ctrlModifier, 0));
            ASSERT_TRUE(waitUntil(
                [&] { return colourOf(0) == "ff4060c0" && colourOf(1) == "ff4060c0" && colourOf(2) == "ff4060c0"; },
                5000))
                << colourOf(0) << " " << colourOf(1) << " " << colourOf(2);
        });
}
