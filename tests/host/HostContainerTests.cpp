/*
 * Builds a saved panel in memory, loads it into a hosted plug-in and works it with real mouse
 * input, judging the result by the pixels on the screen, the MIDI sent and the saved state. The
 * areas and colours at the top go into the panel and into the checks alike. The steps build on
 * each other: the first picture gives the canvas offset and the tab to click, and the state
 * reopened at the end has to hold the tab which that click opened.
 */
#include "host/HostedPlugin.h"

#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

// A user's drag on an image slider and click on a tab, in the built plug-in.

namespace
{
// Both areas are relative to the panel's canvas. The test adds the canvas offset to get picture
// positions, and the window's screen position on top of that for the mouse.
const juce::Rectangle<int> knobArea(24, 40, 64, 90);
const juce::Rectangle<int> tabsArea(140, 40, 240, 160);
const juce::Colour pageColours[] = {juce::Colour(0xff2060c0), juce::Colour(0xffc03060)};
// Has to stay equal to the "ffe0c040" given to the second tab below, since the test finds that tab
// by its colour.
const juce::Colour secondTabColour(0xffe0c040);

/** Frame i of the strip is (2i, 255 - i, 40). */
juce::Colour frameColour(int frame)
{
    // For frames 0 to 127 each channel fits a byte: frame 100 is (200, 155, 40) and frame 127 is
    // (254, 128, 40). Neighbouring frames differ by just 2 and 1, so a colour match with a
    // tolerance shows the frame's neighbourhood rather than its exact number.
    return juce::Colour((juce::uint8)(frame * 2), (juce::uint8)(255 - frame), (juce::uint8) 40);
}

/** A 32 x 4096 strip of 128 solid frames, embedded in the panel as the resource "strip". */
juce::ValueTree stripResources()
{
    juce::Image strip(juce::Image::ARGB, 32, 32 * 128, true);
    for (int i = 0; i < 128; ++i)
        strip.clear({0, i * 32, 32, 32}, frameColour(i));

    // PNG is lossless, so the frame colours survive the encoding unchanged and can be compared on
    // the screen.
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(strip, png);
    juce::ValueTree list(Ids::resourceExportList);
    list.appendChild({Ids::resource,
                      {{Ids::resourceName, "strip"},
                       {Ids::resourceFile, "strip.png"},
                       {Ids::resourceData, png.getMemoryBlock().toBase64Encoding()}}},
                     nullptr);
    return list;
}

juce::ValueTree panelWithContainers()
{
    auto saved = makeSavedPanel("Containers");
    saved.setProperty(Ids::panelMidiOutputToHost, true, nullptr);
    // A ValueTree is a handle to shared data, so setting properties on the returned child changes
    // the saved panel itself.
    saved.getChildWithName(Ids::uiPanelEditor)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelLegacyMode, false, nullptr);
    saved.appendChild(stripResources(), nullptr);

    // The same name defines the method and is the tabs' callback below; the two have to match for
    // a tab change to reach the script.
    const juce::Identifier method("tabChanged");
    // Joins the modulator's name and the tab's index, counted from 0: the second tab of "pages"
    // gives "pages1", which the test waits for.
    addSavedMethod(saved, method, "mod, tab", "panel:setPropertyString('shownTab', mod:getName() .. tab)");

    juce::ValueTree knob(Ids::component, {{Ids::uiType, "uiImageSlider"},
                                          {Ids::componentRectangle, knobArea.toString()},
                                          {Ids::componentLabelVisible, false},
                                          {Ids::uiImageSliderResource, "strip"},
                                          {Ids::resourceImagePaintMode, 64}});
    saved.appendChild({Ids::modulator,
                       {{Ids::name, "cutoff"}, {Ids::modulatorValue, 0}},
                       {{Ids::midi, {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 7}}}, knob}},
                      nullptr);

    juce::ValueTree tabs(Ids::component, {{Ids::uiType, "uiTabs"},
                                          {Ids::componentRectangle, tabsArea.toString()},
                                          {Ids::componentLabelVisible, false},
                                          {Ids::uiTabsCurrentTabChanged, method.toString()}});
    for (int i = 0; i < 2; ++i)
        tabs.appendChild({Ids::uiTabsTab,
                          {{Ids::uiTabsTabIndex, i},
                           {Ids::uiTabsTabName, i == 0 ? "Osc" : "Filter"},
                           {Ids::uiTabsTabBackgroundColour, i == 0 ? "ffc0c0c0" : "ffe0c040"},
                           {Ids::uiTabsTabContentBackgroundColour, pageColours[i].toString()}}},
                         nullptr);
    // The tabs have no MIDI child, unlike the knob, whose controller number is 7.
    saved.appendChild({Ids::modulator, {{Ids::name, "pages"}}, {tabs}}, nullptr);
    return saved;
}

/** The centre of the pixels of that colour inside the area; none when there are none. */
std::optional<juce::Point<int>> centreOf(const juce::Image& picture, juce::Rectangle<int> area, juce::Colour colour)
{
    // Grows a bounding box over the matching pixels, so the result is the middle of that box, not
    // an average: matches at (10, 5) and (13, 5) give a box 4 wide and the centre (12, 5). A stray
    // match far off would shift it.
    juce::Rectangle<int> found;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (Pictures::isNear(picture.getPixelAt(x, y), colour, 10))
                found = found.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : found.getUnion({x, y, 1, 1});

    if (found.isEmpty())
        return std::nullopt;
    return found.getCentre();
}
} // namespace

TEST(HostContainers, AUserTurnsAnImageKnobAndOpensATab)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    HostedPlugin plugin;
    plugin.setState({Ids::manager,
                     {{Ids::nuvraEditorBounds, "0 0 520 400"}, {Ids::nuvraColourScheme, "Light"}},
                     {panelWithContainers()}});

    OpenWindow opened(plugin);
    auto& window = *opened.window;
    XInput input;
    const auto before = waitAndGrab(window, input, {520, 400}, "host-containers-before");
    ASSERT_TRUE(before.isValid());
    const auto screenArea = window.getScreenBounds();
    const auto canvas = findCanvas(before, Pictures::backgroundOf("Light"));
    ASSERT_TRUE(canvas.has_value());
    const auto knob = knobArea + *canvas;
    const auto tabs = tabsArea + *canvas;
    EXPECT_THAT(before.getPixelAt(knob.getCentreX(), knob.getY() + 30), IsNearColour(frameColour(0)))
        << "the strip's first frame for the value 0";
    EXPECT_THAT(before.getPixelAt(tabs.getCentreX(), tabs.getCentreY()), IsNearColour(pageColours[0]));
    EXPECT_EQ(plugin.processUntilQuiet(100), juce::StringArray());

    // The user turns the image knob up: its frame follows and its controller goes out.
    const auto centre = screenArea.getPosition() + knob.getCentre().translated(0, -8);
    input.drag(centre, centre.translated(0, -50), 10);
    const auto sent = plugin.processUntilQuiet();
    ASSERT_FALSE(sent.isEmpty());
    // The value that the drag reaches is not fixed in advance. It is read from the state, and the
    // last message and the picture are then held against it: 50 would need "b0 07 32".
    const int value =
        plugin.getState().getChildWithName(Ids::panel).getChildWithProperty(Ids::name, "cutoff")[Ids::modulatorValue];
    EXPECT_GT(value, 10);
    EXPECT_EQ(sent[sent.size() - 1], "b0 07 " + juce::String::toHexString(value).paddedLeft('0', 2));
    input.settle(300);
    const auto turned = Pictures::save(input.grabScreen(screenArea), "host-containers-turned");
    EXPECT_THAT(turned.getPixelAt(knob.getCentreX(), knob.getY() + 30), IsNearColour(frameColour(value)))
        << "the frame of the new value";

    // A click on the second tab shows its page and tells the panel's method.
    const auto second = centreOf(before, tabs.withHeight(24), secondTabColour);
    ASSERT_TRUE(second.has_value()) << "no second tab in the picture";
    input.click(screenArea.getPosition() + *second);
    // Fetches the state anew on each call, so that the wait below sees the change once the script
    // has run.
    const auto shown = [&] { return plugin.getState().getChildWithName(Ids::panel)["shownTab"].toString(); };
    EXPECT_TRUE(waitUntil([&] { return shown() == "pages1"; })) << shown();
    input.settle(300);
    const auto opened2 = Pictures::save(input.grabScreen(screenArea), "host-containers-tab");
    EXPECT_THAT(opened2.getPixelAt(tabs.getCentreX(), tabs.getCentreY()), IsNearColour(pageColours[1]));
    const auto savedTabs = plugin.getState()
                               .getChildWithName(Ids::panel)
                               .getChildWithProperty(Ids::name, "pages")
                               .getChildWithName(Ids::component);
    EXPECT_EQ((int) savedTabs[Ids::uiTabsCurrentTab], 1);

    // The host's saved state, reopened in a new instance, shows the same tab.
    const auto chunk = plugin.getChunk();
    // Closes the first window before the second opens; the reference taken from it earlier must
    // not be used after this.
    opened.window.reset();
    HostedPlugin reopened;
    reopened.setChunk(chunk);
    OpenWindow openedAgain(reopened);
    const auto again = waitAndGrab(*openedAgain.window, input, {520, 400}, "host-containers-reopened");
    ASSERT_TRUE(again.isValid());
    // The position was measured in the first window and holds here because the reopened one is
    // expected at the same size with the same layout.
    EXPECT_THAT(again.getPixelAt(tabs.getCentreX(), tabs.getCentreY()), IsNearColour(pageColours[1]));
    EXPECT_EQ((int) reopened.getState()
                  .getChildWithName(Ids::panel)
                  .getChildWithProperty(Ids::name, "pages")
                  .getChildWithName(Ids::component)[Ids::uiTabsCurrentTab],
              1);
}
