#include "host/HostedPlugin.h"
#include "host/Twin.h"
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

// The property pane of the built plug-in, driven as a user drives it: knobs chosen in the modulator list, the pane
// narrowed with its filter box, values typed into the rows' editors, Control+Z, each once, as a user does. The places
// to click are taken from a twin (host/Twin.h). What the plug-in stores is read from its state.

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

struct HostedPane : testing::Test
{
    void SetUp() override
    {
        if (const auto reason = whyNoTypingInHostedWindow())
            GTEST_SKIP() << *reason;

        plugin.setState(state);
        host.reset(plugin->createEditorIfNeeded());
        ASSERT_NE(host, nullptr);
        ASSERT_NO_FATAL_FAILURE(showHostedWindow(*host, *host, 1000, input));
    }

    juce::Point<int> onScreen(juce::Point<int> inWindow) { return host->getScreenPosition() + inWindow; }

    /** Panel > Modulator list, from the menu bar. */
    void openModulatorList()
    {
        const auto panelMenu = panelMenuOnScreen(*host);
        input.click(panelMenu);
        ASSERT_TRUE(waitUntil([&] { return XWindows::findMenuBelow(panelMenu) != 0; }, 10000))
            << "the Panel menu never came up";
        input.settle(100);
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
        ASSERT_TRUE(waitUntil([] { return XWindows::find("Synth/Panel modulator list") == 0; }));
        ASSERT_TRUE(input.waitForWindow(*host));
        input.settle(300);
    }

    /** A row of the list: below the window's menu bar and the table's header, 22 pixels each. */
    juce::Point<int> listRow(int row)
    {
        return XWindows::placeOf(list).getPosition() + juce::Point<int>(40, 24 + 20 + row * 22 + 11);
    }

    /** Clicks into an editor once, replaces its text and commits it. Control+A would be the plug-in's About box if
        the focus were elsewhere, so the text is selected with the arrows' keys. */
    void typeInto(juce::Point<int> inWindow, const juce::String& text)
    {
        input.click(onScreen(inWindow));
        input.pressKey(juce::KeyPress(juce::KeyPress::endKey));
        input.pressKey(juce::KeyPress(juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier, 0));
        input.typeText(text);
        input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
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

    /** Presses the colour row's field once and types the new colour into the selector that opens, as a user does:
        looks that the selector is shown and holds the keyboard focus, presses its colour text once, types, and then
        looks that the typed colour shows in the selector and reaches the pane. Every step that does not come about
        stops the road with a picture and the reason in `selectorTrouble`. */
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

        const auto before = UnframedWindows::shown();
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

        // The box takes the X focus as it opens.
        if (!waitUntil([&] { return UnframedWindows::holdsFocus(box); }, 5000))
            return stopSelectorRoad("the selector did not take the focus", "host-pane-selector-without-focus");

        // The colour's text, in the middle of the preview: a press on it edits it.
        const auto text = preview.withSizeKeepingCentre(juce::jmin(preview.getWidth(), 120), preview.getHeight());
        input.click(text.getCentre());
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
        return true;
    }

    /** Narrows both panes. The plug-in's shows the typed text in black where the empty field shows grey, and its
        rows below change; both are looked for against what it showed before, so that the text of an earlier filter
        does not pass for the new one. */
    bool filterPane(Twin& twin, const juce::String& text)
    {
        auto& box = twin.pane().getFilterBox().getTextBox();
        const auto area = twin.editor->getLocalArea(&box, box.getLocalBounds()) + host->getScreenPosition();
        const auto rows =
            (twin.editor->getLocalArea(&twin.pane(), twin.pane().getLocalBounds()) + host->getScreenPosition())
                .withTop(area.getBottom() + 2);
        const auto boxBefore = input.grabScreen(area);
        const auto rowsBefore = input.grabScreen(rows);
        twin.filter(text);
        typeInto(twin.centreOf(box), text);

        if (waitUntil(
                [&]
                {
                    const auto shown = input.grabScreen(area);
                    const auto shownRows = input.grabScreen(rows);
                    return Pictures::countNear(shown, shown.getBounds(), juce::Colours::black, 60) > 40 &&
                           Pictures::countChanged(boxBefore, shown, shown.getBounds(), 10) > 40 &&
                           Pictures::countChanged(rowsBefore, shownRows, shownRows.getBounds(), 10) > 100;
                },
                5000))
            return true;

        const auto shown = input.grabScreen(area);
        const auto shownRows = input.grabScreen(rows);
        typingTrouble = {};
        typingTrouble << "the pane did not take the filter " << text << ": black "
                      << Pictures::countNear(shown, shown.getBounds(), juce::Colours::black, 60) << ", box changed "
                      << Pictures::countChanged(boxBefore, shown, shown.getBounds(), 10) << ", rows changed "
                      << Pictures::countChanged(rowsBefore, shownRows, shownRows.getBounds(), 10)
                      << "; the keyboard focus is on " << UnframedWindows::describeFocus()
                      << " (host-pane-not-filtered.png)";
        Pictures::save(input.grabScreen(), "host-pane-not-filtered");
        return false;
    }

    const juce::ValueTree state = stateWithKnobs();
    HostedPlugin plugin;
    std::unique_ptr<juce::AudioProcessorEditor> host;
    XInput input;
    unsigned long list = 0;
    juce::String selectorTrouble, typingTrouble;
};
} // namespace

TEST_F(HostedPane, AKnobChosenInTheListIsRenumberedAndRecolouredInThePane)
{
    Twin twin(state);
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
    typeInto(twin.editorOf("midiMessageNuvraNumber"), "21");
    ASSERT_TRUE(waitUntil(
        [&] { return (int) storedKnob(plugin, 0).getChildWithName(Ids::midi)[Ids::midiMessageNuvraNumber] == 21; },
        5000))
        << storedKnob(plugin, 0).getChildWithName(Ids::midi)[Ids::midiMessageNuvraNumber].toString()
        << "; the keyboard focus is on " << UnframedWindows::describeFocus();
    Pictures::save(input.grabScreen(host->getScreenBounds()), "host-pane-renumbered");

    plugin->getParameters()[0]->setValue(1.0f);
    EXPECT_EQ(plugin.processUntilQuiet(), juce::StringArray("b0 15 7f")) << "it sends on its new number";

    // The colour: a press on its field opens the selector, whose preview on top takes the digits.
    ASSERT_TRUE(filterPane(twin, "uiSliderRotaryFillColour")) << typingTrouble;
    ASSERT_TRUE(setColourInSelector(twin, "ffe01010")) << selectorTrouble;

    input.settle(300);
    const auto after = Pictures::save(input.grabScreen(host->getScreenBounds()), "host-pane-recoloured");
    const auto canvas = findCanvas(before, Pictures::backgroundOf("Light"));
    ASSERT_TRUE(canvas.has_value());
    const auto knob = knobAreas[0] + *canvas;
    EXPECT_GT(Pictures::countNear(after, knob, juce::Colour(0xffe01010), 40), 20) << "the knob repaints in red";
    EXPECT_EQ(Pictures::countNear(after, knobAreas[1] + *canvas, juce::Colour(0xffe01010), 40), 0);
}

TEST_F(HostedPane, ThreeKnobsTakeOneColourTogetherAndOneUndoGivesBackAll)
{
    Twin twin(state);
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

    const auto colourOf = [&](int knob)
    { return storedKnob(plugin, knob).getChildWithName(Ids::component)[Ids::uiSliderRotaryFillColour].toString(); };
    ASSERT_TRUE(setColourInSelector(twin, "ff10c010")) << selectorTrouble;
    EXPECT_TRUE(waitUntil([&] { return colourOf(1) == "ff10c010" && colourOf(2) == "ff10c010"; }, 5000))
        << colourOf(0) << " " << colourOf(1) << " " << colourOf(2);

    // Turned up by the host, so that the fill shows.
    for (int i = 0; i < 3; ++i)
        plugin->getParameters()[i]->setValue(1.0f);
    plugin.processUntilQuiet();
    input.settle(300);
    const auto changed = Pictures::save(input.grabScreen(host->getScreenBounds()), "host-pane-three-recoloured");
    for (const auto& area : knobAreas)
        EXPECT_GT(Pictures::countNear(changed, area + *canvas, juce::Colour(0xff10c010), 40), 20) << area.toString();

    // One Control+Z takes all three back: a press on the row's name, which changes nothing, then the keys.
    ASSERT_TRUE(input.waitForWindow(*host));
    const auto row = twin.areaOf("uiSliderRotaryFillColour");
    input.click(onScreen({row.getX() + row.getWidth() / 8, row.getCentreY()}));
    input.pressKey(juce::KeyPress('z', juce::ModifierKeys::ctrlModifier, 0));
    ASSERT_TRUE(waitUntil(
        [&] { return colourOf(0) == "ff4060c0" && colourOf(1) == "ff4060c0" && colourOf(2) == "ff4060c0"; }, 5000))
        << colourOf(0) << " " << colourOf(1) << " " << colourOf(2) << "; the keyboard focus is on "
        << UnframedWindows::describeFocus();
}
