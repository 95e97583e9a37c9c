/*
 * Drives the plug-in with synthetic mouse, keys and a file drop, then judges the outcome mainly by
 * the saved state it hands back, with screen pixels and sent MIDI as further evidence. A test
 * builds a panel tree, gives it to ShownPanel, and asks waitForCanvas for the point from which its
 * clicks are measured. Since the plug-in answers in its own time, changes are polled for with
 * waitUntil, and pictures are taken after a short settle. Positions, colours and key counts depend
 * on the panel's layout and the menus' order, so a change to either must be carried into the
 * tests.
 */
#include "host/HostedPlugin.h"

#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XFileDrop.h"
#include "support/XInput.h"

// A user's way through the canvas's menus and a file drop, in the built plug-in inside a host.

namespace
{
// Doubles as the marker by which waitForCanvas finds the canvas, so it has to stay distinct from
// the second page's colour, which is searched for by pixel as well.
const juce::Colour background(0xff3060a0);
const juce::Colour secondPage(0xffc03060);

/** A panel in edit mode on plain dark blue, without a grid, with nothing in it yet. */
juce::ValueTree emptyPanel(const juce::String& name)
{
    auto panel = makeSavedPanel(name, 0);
    // With a snap size of 0 no grid line covers the canvas's corner, so waitForCanvas can use the
    // first plain pixel as it is. A grid would move that pixel one further in and put the measured
    // positions off by one.
    panel.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelEditMode, true, nullptr)
        .setProperty(Ids::uiPanelLegacyMode, true, nullptr)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelBackgroundColour, background.toString(), nullptr)
        .setProperty(Ids::uiPanelBackgroundColour1, background.toString(), nullptr)
        .setProperty(Ids::uiPanelSnapSize, 0, nullptr)
        .setProperty(Ids::uiPanelCanvasRectangle, "0 0 400 300", nullptr);
    panel.setProperty(Ids::uiPanelEditMode, true, nullptr).setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    return panel;
}

/** The plug-in holding the one panel, its window shown at 760 by 420, and a user's mouse and keys. */
struct ShownPanel
{
    explicit ShownPanel(const juce::ValueTree& panel)
    {
        // The state goes in before the window is made, because it carries the saved bounds:
        // waitForCanvas waits for exactly their width of 760.
        plugin.setState({Ids::manager, {{Ids::nuvraEditorBounds, "0 0 760 420"}}, {panel}});
        opened = std::make_unique<OpenWindow>(plugin);
    }

    /** The canvas's top left corner on the screen; none when the window or the canvas does not show. */
    std::optional<juce::Point<int>> waitForCanvas(const juce::String& pictureName)
    {
        auto& shown = *opened->window;
        if (!waitUntil([&] { return shown.getWidth() == 760; }) || !input.waitForWindow(shown))
            return std::nullopt;
        input.settle(300);

        const auto area = shown.getScreenBounds();
        const auto found = findCanvas(Pictures::save(input.grabScreen(area), pictureName), background);
        if (!found.has_value())
            return std::nullopt;
        // The picture covers just the window, so the point found in it is relative to the window
        // and needs the window's screen position added.
        return area.getPosition() + *found;
    }

    /** Keys to the open menu, one at a time, each seen before the next. */
    void pressKeys(std::initializer_list<int> keys)
    {
        for (const auto key : keys)
        {
            input.pressKey(juce::KeyPress(key));
            input.settle(100);
        }
    }

    // Asks the plug-in for its state afresh on each call, so it can be polled. Without a match it
    // returns an invalid tree, whose children are invalid and whose properties are void; a
    // comparison with an expected value is then simply false until the control appears.
    juce::ValueTree modulator(const juce::String& name)
    {
        for (const auto& child : plugin.getState().getChildWithName(Ids::panel))
            if (child.hasType(Ids::modulator) && child[Ids::name].toString() == name)
                return child;
        return {};
    }

    HostedPlugin plugin;
    XInput input;
    // Declared last and so destroyed first: the window goes before the plug-in it was opened on.
    std::unique_ptr<OpenWindow> opened;
};

const int down = juce::KeyPress::downKey, right = juce::KeyPress::rightKey, enter = juce::KeyPress::returnKey;

/** A slider sending CC 7, exported as the host's first parameter. */
juce::ValueTree slider(const juce::String& name, int vstIndex, const juce::String& bounds)
{
    // The range of 0 to 127 makes the host's normalised values easy to follow: 100/127 arrives as
    // the value 100.
    return {Ids::modulator,
            {{Ids::name, name}, {Ids::vstIndex, vstIndex}, {Ids::modulatorVstExported, true}, {Ids::modulatorValue, 0}},
            {{Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 7}}},
             {Ids::component,
              {{Ids::uiType, Ids::uiSlider.toString()},
               {Ids::uiSliderMin, 0},
               {Ids::uiSliderMax, 127},
               {Ids::componentRectangle, bounds}}}}};
}

// Puts the slider into a tab page or a group, depending on which property carries the container's
// name; the tab number matters for pages, and the group test passes 0. The bounds count from the
// container's content, so the knob's centre lies 40 + 80 / 2 = 80 pixels into it both ways.
juce::ValueTree knobIn(const juce::String& containerProperty, const juce::String& container, int tab,
                       const juce::String& layerUid)
{
    auto knob = slider("knob-0", 0, "40 40 80 80");
    knob.getChildWithName(Ids::component)
        .setProperty(containerProperty, container, nullptr)
        .setProperty(Ids::componentTabId, tab, nullptr)
        .setProperty(Ids::componentGroupped, true, nullptr)
        .setProperty(Ids::componentLayerUid, layerUid, nullptr);
    return knob;
}
} // namespace

TEST(HostPanelEditorRoads, ReplaceWithOnAControlOnTheSecondTabKeepsItThere)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto panel = emptyPanel("Tabs");
    juce::ValueTree tabs(
        Ids::component,
        {{Ids::uiType, "uiTabs"}, {Ids::componentRectangle, "20 20 360 260"}, {Ids::componentLabelVisible, false}});
    // The pages differ in colour, so finding secondPage on the screen proves that the click on the
    // tab changed the page.
    for (int i = 0; i < 2; ++i)
        tabs.appendChild({Ids::uiTabsTab,
                          {{Ids::uiTabsTabIndex, i},
                           {Ids::uiTabsTabName, i == 0 ? "Osc" : "Filter"},
                           {Ids::uiTabsTabContentBackgroundColour,
                            i == 0 ? juce::Colour(0xff20c060).toString() : secondPage.toString()}}},
                         nullptr);
    // Takes index 1 because the knob from knobIn holds index 0.
    panel.appendChild({Ids::modulator, {{Ids::name, "pages"}, {Ids::vstIndex, 1}}, {tabs}}, nullptr);
    panel.appendChild(knobIn(Ids::componentTabName.toString(), "pages", 1, {}), nullptr);

    ShownPanel shown(panel);
    const auto canvas = shown.waitForCanvas("host-replace-on-tab-start");
    ASSERT_TRUE(canvas.has_value());
    auto& input = shown.input;

    // The user opens the second page by its tab, right of the first one.
    input.click(*canvas + juce::Point(20 + 72, 20 + 12));
    input.settle(300);

    // The knob sits 40 pixels into the second page; the page starts below the tab bar.
    const auto start = Pictures::save(input.grabScreen(), "host-replace-on-tab-opened");
    // Scans downwards for the first row in the page's colour, which spares the test from knowing
    // the tab bar's height. The column at 300 is clear of the knob, which spans 60 to 140. A
    // result of -1 means the page is not in view.
    const auto pageTop = [&]
    {
        for (int y = canvas->y + 20; y < canvas->y + 120; ++y)
            if (Pictures::isNear(start.getPixelAt(canvas->x + 300, y), secondPage, 10))
                return y;
        return -1;
    }();
    ASSERT_GT(pageTop, 0) << "the second page shows";
    // Across: 20 to the tabs' left edge, then 80 to the knob's centre.
    const juce::Point<int> knob(canvas->x + 20 + 80, pageTop + 80);
    EXPECT_FALSE(Pictures::isNear(start.getPixelAt(knob.x, knob.y), secondPage, 10)) << "the knob shows";

    // Its menu: "Replace with" is the sixth item; in it "Buttons" the second, and in that "uiButton" the second.
    input.click(knob, 3);
    input.settle(300);
    // The first press of down lands on the first item, so six reach the sixth. Right opens a
    // submenu with its first item chosen, so one more down gives the second, both in "Buttons" and
    // in the list inside it.
    shown.pressKeys({down, down, down, down, down, down, right, down, right, down, enter});

    // The replacement is looked up under the old name, so this also requires that the control
    // keeps it.
    ASSERT_TRUE(waitUntil(
        [&]
        { return shown.modulator("knob-0").getChildWithName(Ids::component)[Ids::uiType] == juce::var("uiButton"); },
        5000))
        << "not replaced";
    const auto component = shown.modulator("knob-0").getChildWithName(Ids::component);
    EXPECT_EQ(component[Ids::componentTabName], juce::var("pages"));
    EXPECT_EQ(component[Ids::componentTabId], juce::var(1));
    input.settle(300);

    // The button shows where the knob was, on the page in view.
    const auto after = Pictures::save(input.grabScreen(shown.opened->window->getScreenBounds()), "host-replace-on-tab");
    // The knob's point is on the screen but the picture starts at the window's corner, hence the
    // subtraction.
    const auto local = knob - shown.opened->window->getScreenPosition();
    // The 60 by 60 square lies within the control's 80 by 80. More than a fifth of it has to
    // differ from the page's colour, so a few stray pixels do not pass for a button.
    EXPECT_GT(Pictures::shareDiffering(after, juce::Rectangle<int>(local.x - 30, local.y - 30, 60, 60), secondPage, 12),
              0.2f)
        << "a button on the second page";
}

TEST(HostPanelEditorRoads, ADroppedComponentFileIsAParameterOfItsOwnBesideTheOriginal)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto panel = emptyPanel("Drop");
    const auto original = slider("knob-0", 0, "20 20 64 64");
    // A ValueTree is a handle to shared data; the copy keeps the original out of the panel, free
    // to be written to the file.
    panel.appendChild(original.createCopy(), nullptr);

    // The file a user exported before: the control's modulator, its host parameter index with it.
    const auto file = tempFolder().getChildFile("knob.component");
    {
        // The inner scope closes the stream, which flushes it, so the file is complete before it
        // is dropped.
        juce::FileOutputStream out(file);
        original.writeToStream(out);
    }

    ShownPanel shown(panel);
    const auto canvas = shown.waitForCanvas("host-drop-start");
    ASSERT_TRUE(canvas.has_value());

    ASSERT_TRUE(XFileDrop::dropFiles({file.getFullPathName()}, *canvas + juce::Point(240, 160))) << "no drop taken";
    // The panel went in with its editor and knob-0; the dropped control makes three.
    ASSERT_TRUE(
        waitUntil([&] { return shown.plugin.getState().getChildWithName(Ids::panel).getNumChildren() >= 3; }, 5000))
        << "nothing was added";
    shown.input.settle(300);
    Pictures::save(shown.input.grabScreen(shown.opened->window->getScreenBounds()), "host-drop");

    juce::ValueTree copy;
    // The file holds the same name as the control already there, so the copy is found by having
    // been given another one.
    for (const auto& child : shown.plugin.getState().getChildWithName(Ids::panel))
        if (child.hasType(Ids::modulator) && child[Ids::name].toString() != "knob-0")
            copy = child;
    ASSERT_TRUE(copy.isValid());
    EXPECT_EQ(
        juce::Rectangle<int>::fromString(copy.getChildWithName(Ids::component)[Ids::componentRectangle].toString())
            .getPosition(),
        juce::Point(240, 160));
    // A missing index would convert to 0 and fail the next check too.
    const int copyIndex = copy[Ids::vstIndex];
    EXPECT_NE(copyIndex, 0) << "a host parameter of its own";
    const auto copyName = copy[Ids::name].toString();

    // The host moves each on its own.
    auto& plugin = shown.plugin;
    // Two different values show a mix-up: were both controls tied to one parameter, they could not
    // end at 100 and 20.
    plugin->getParameters()[0]->setValue(100.0f / 127.0f);
    plugin->getParameters()[copyIndex]->setValue(20.0f / 127.0f);
    EXPECT_TRUE(waitUntil(
        [&]
        {
            return (int) shown.modulator("knob-0")[Ids::modulatorValue] == 100 &&
                   (int) shown.modulator(copyName)[Ids::modulatorValue] == 20;
        },
        5000))
        << (int) shown.modulator("knob-0")[Ids::modulatorValue] << " and "
        << (int) shown.modulator(copyName)[Ids::modulatorValue];
    const auto sent = plugin.processUntilQuiet();
    // Both still send controller 7, so the value byte tells them apart: 100 is hex 64 and 20 is
    // hex 14.
    EXPECT_TRUE(sent.contains("b0 07 64") && sent.contains("b0 07 14")) << sent.joinIntoString(", ");
}

TEST(HostPanelEditorRoads, AControlSentToAnotherLayerLeavesItsGroupForGood)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto panel = emptyPanel("Layers");
    auto editor = panel.getChildWithName(Ids::uiPanelEditor);
    for (const auto& [uid, index] : {std::pair("back", 0), std::pair("front", 1)})
        editor.appendChild({Ids::uiPanelCanvasLayer,
                            {{Ids::uiPanelCanvasLayerName, uid},
                             {Ids::uiPanelCanvasLayerUid, uid},
                             {Ids::uiPanelCanvasLayerVisibility, true},
                             {Ids::uiPanelCanvasLayerIndex, index}}},
                           nullptr);
    panel.appendChild({Ids::modulator,
                       {{Ids::name, "frame"}, {Ids::vstIndex, 1}},
                       {juce::ValueTree(Ids::component, {{Ids::uiType, "uiGroup"},
                                                         {Ids::componentRectangle, "20 20 300 220"},
                                                         {Ids::componentLayerUid, "front"}})}},
                      nullptr);
    panel.appendChild(knobIn(Ids::componentGroupName.toString(), "frame", 0, "front"), nullptr);

    ShownPanel shown(panel);
    const auto canvas = shown.waitForCanvas("host-send-to-layer-start");
    ASSERT_TRUE(canvas.has_value());
    // Makes sure the knob starts out grouped; otherwise finding it ungrouped later would prove
    // nothing.
    ASSERT_EQ(shown.modulator("knob-0").getChildWithName(Ids::component)[Ids::componentGroupped], juce::var(true));

    // Its menu: "Send to layer" is the fifth item, and "back" the first layer in it.
    shown.input.click(*canvas + juce::Point(20 + 40 + 40, 20 + 40 + 40), 3);
    shown.input.settle(300);
    // Five presses reach the fifth item; right opens the list of layers with "back" already
    // chosen, so enter follows directly.
    shown.pressKeys({down, down, down, down, down, right, enter});

    // Takes the tree as an argument so that the same three conditions serve the running plug-in
    // and the reopened one. The group flag has to be saved as false, since an absent property does
    // not compare equal to it.
    const auto sentBack = [](const juce::ValueTree& knob)
    {
        const auto component = knob.getChildWithName(Ids::component);
        return component[Ids::componentLayerUid] == juce::var("back") &&
               component[Ids::componentGroupped] == juce::var(false) &&
               component[Ids::componentGroupName].toString().isEmpty();
    };
    ASSERT_TRUE(waitUntil([&] { return sentBack(shown.modulator("knob-0")); }, 5000))
        << shown.modulator("knob-0").getChildWithName(Ids::component).toXmlString();

    // Saved by the host and opened again in a new instance: it stays on its layer, outside the group.
    const auto chunk = shown.plugin.getChunk();
    // The window closes after the chunk is taken, so what gets saved is the state as the host sees
    // it with the editor open.
    shown.opened.reset();
    HostedPlugin reopened;
    reopened.setChunk(chunk);
    juce::ValueTree knob;
    // Polls until the restored panel holds the knob; the handle kept in `knob` stays valid after
    // the state it came from is gone.
    ASSERT_TRUE(waitUntil(
        [&]
        {
            for (const auto& child : reopened.getState().getChildWithName(Ids::panel))
                if (child[Ids::name] == juce::var("knob-0"))
                    knob = child;
            return knob.isValid();
        },
        5000));
    EXPECT_TRUE(sentBack(knob)) << knob.getChildWithName(Ids::component).toXmlString();
}
