#include "host/HostedPlugin.h"

#include "support/Pictures.h"
#include "support/SavedPanels.h"
#include "support/XInput.h"

namespace
{
constexpr int snap = 16;
const juce::Colour background(0xff3060a0);

juce::ValueTree layer(const juce::String& uid, int index)
{
    return {Ids::uiPanelCanvasLayer,
            {{Ids::uiPanelCanvasLayerName, uid},
             {Ids::uiPanelCanvasLayerUid, uid},
             {Ids::uiPanelCanvasLayerVisibility, true},
             {Ids::uiPanelCanvasLayerIndex, index}}};
}

/** A panel in edit mode on a plain dark blue with a grid, with three layers saved out of order. */
juce::ValueTree editedPanel()
{
    auto panel = makeSavedPanel("Layers");
    auto editor = panel.getChildWithName(Ids::uiPanelEditor);
    editor.setProperty(Ids::uiPanelEditMode, true, nullptr)
        .setProperty(Ids::uiPanelLegacyMode, true, nullptr)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelBackgroundColour, background.toString(), nullptr)
        .setProperty(Ids::uiPanelBackgroundColour1, background.toString(), nullptr)
        .setProperty(Ids::uiPanelSnapSize, snap, nullptr)
        .setProperty(Ids::uiPanelCanvasRectangle, "0 0 400 300", nullptr);

    for (const auto& [uid, index] : {std::pair("top", 2), std::pair("bottom", 0), std::pair("middle", 1)})
        editor.appendChild(layer(uid, index), nullptr);

    panel.setProperty(Ids::uiPanelEditMode, true, nullptr);
    return panel;
}

/** True when a grid line shows at that multiple of the snap size, a short way into the canvas. */
bool showsGrid(const juce::Image& picture, juce::Point<int> canvas)
{
    const auto onLine = picture.getPixelAt(canvas.x + snap * 6, canvas.y + 100);
    const auto beside = picture.getPixelAt(canvas.x + snap * 6 + snap / 2, canvas.y + 100);
    return !Pictures::isNear(onLine, beside, 3);
}

/** The canvas's top left corner on the screen, from a picture of the window. */
std::optional<juce::Point<int>> canvasOnScreen(XInput& input, juce::Component& window, const juce::String& name)
{
    const auto area = window.getScreenBounds();
    const auto picture = Pictures::save(input.grabScreen(area), name);
    // The grid line runs along the canvas's top edge and its left edge: the first plain pixel is one further in.
    const auto found = findCanvas(picture, background);
    if (!found.has_value())
        return std::nullopt;
    return area.getPosition() + *found - juce::Point(1, 1);
}

/** The plug-in holding the one panel, its window shown at 760 by 420, and a user's mouse and keys. */
struct ShownPanel
{
    explicit ShownPanel(const juce::ValueTree& panel)
    {
        plugin.setState({Ids::manager, {{Ids::nuvraEditorBounds, "0 0 760 420"}}, {panel}});
        opened = std::make_unique<OpenWindow>(plugin);
    }

    /** False when the window does not come up in time. */
    bool waitForWindow()
    {
        auto& shown = window();
        if (!waitUntil([&] { return shown.getWidth() == 760; }) || !input.waitForWindow(shown))
            return false;

        input.settle(300);
        return true;
    }

    juce::Component& window() { return *opened->window; }

    HostedPlugin plugin;
    XInput input;
    std::unique_ptr<OpenWindow> opened;
};
} // namespace

TEST(HostPanelEditor, AMenuAddsAControlToTheTopLayerAndRunModeHidesTheGrid)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    ShownPanel shown(editedPanel());
    ASSERT_TRUE(shown.waitForWindow());
    auto& plugin = shown.plugin;
    auto& input = shown.input;
    auto& window = shown.window();

    const auto canvas = canvasOnScreen(input, window, "host-panel-editor-edit");
    ASSERT_TRUE(canvas.has_value()) << Pictures::fileFor("host-panel-editor-edit").getFullPathName();
    {
        const auto picture = input.grabScreen();
        EXPECT_TRUE(showsGrid(picture, *canvas)) << "the snap grid in edit mode";
    }

    // A right click on an empty spot opens "Add component"; the keys pick the first slider.
    input.click(*canvas + juce::Point(96, 80), 3);
    input.settle(300);
    for (const auto key : {juce::KeyPress::downKey, juce::KeyPress::rightKey, juce::KeyPress::returnKey})
    {
        input.pressKey(juce::KeyPress(key));
        input.settle(100);
    }

    juce::ValueTree added;
    ASSERT_TRUE(waitUntil(
        [&]
        {
            const auto panel = plugin.getState().getChildWithName(Ids::panel);
            added = panel.getChildWithName(Ids::modulator).getChildWithName(Ids::component);
            return added.isValid();
        },
        3000))
        << "no control was added";
    EXPECT_EQ(added[Ids::uiType], juce::var("uiSlider"));
    EXPECT_EQ(added[Ids::componentLayerUid], juce::var("top")) << "the layer in front, whatever the file's order";
    EXPECT_TRUE(juce::Rectangle<int>::fromString(added[Ids::componentRectangle].toString())
                    .getPosition()
                    .getDistanceFrom({96, 80}) <= 2)
        << added[Ids::componentRectangle].toString();

    // Control+E: run mode. The grid goes and the property pane with it.
    input.click(*canvas + juce::Point(300, 250));
    input.pressKey(juce::KeyPress('e', juce::ModifierKeys::ctrlModifier, 0));
    ASSERT_TRUE(waitUntil(
        [&]
        {
            const auto editor = plugin.getState().getChildWithName(Ids::panel).getChildWithName(Ids::uiPanelEditor);
            return editor[Ids::uiPanelEditMode] == juce::var(false);
        },
        3000));
    input.settle(300);

    const auto area = window.getScreenBounds();
    const auto run = Pictures::save(input.grabScreen(area), "host-panel-editor-run");
    const auto inRun = findCanvas(run, background);
    ASSERT_TRUE(inRun.has_value());
    EXPECT_FALSE(showsGrid(run, *inRun));
    EXPECT_THAT(run.getPixelAt(inRun->x + 390, inRun->y + 100), IsNearColour(background)) << "the canvas is whole";
}

namespace
{
const juce::Rectangle<int> controlAreas[] = {
    {48, 48, 64, 64}, {128, 48, 64, 64}, {48, 128, 64, 64}, {280, 200, 64, 64}};

/** Four sliders in edit mode with snapping on; they do not react themselves while the panel is edited. */
juce::ValueTree panelToEdit()
{
    auto panel = makeSavedPanel("Editing", 4);
    auto editor = panel.getChildWithName(Ids::uiPanelEditor);
    editor.setProperty(Ids::uiPanelEditMode, true, nullptr)
        .setProperty(Ids::uiPanelLegacyMode, true, nullptr)
        .setProperty(Ids::uiPanelLookAndFeel, "V4 Light", nullptr)
        .setProperty(Ids::uiPanelBackgroundColour, background.toString(), nullptr)
        .setProperty(Ids::uiPanelBackgroundColour1, background.toString(), nullptr)
        .setProperty(Ids::uiPanelSnapSize, 8, nullptr)
        .setProperty(Ids::uiPanelSnapActive, true, nullptr)
        .setProperty(Ids::uiPanelDisabledOnEdit, true, nullptr)
        .setProperty(Ids::uiPanelCanvasRectangle, "0 0 400 300", nullptr);
    panel.setProperty(Ids::uiPanelEditMode, true, nullptr).setProperty(Ids::panelMidiOutputToHost, true, nullptr);

    int index = 0;
    for (auto child : panel)
        if (child.hasType(Ids::modulator))
            child.getChildWithName(Ids::component)
                .setProperty(Ids::componentRectangle, controlAreas[index++].toString(), nullptr);

    return panel;
}

juce::ValueTree savedPanelOf(HostedPlugin& plugin)
{
    return plugin.getState().getChildWithName(Ids::panel);
}

/** Where each saved control is, by name. */
std::map<juce::String, juce::Rectangle<int>> placesOf(const juce::ValueTree& panel)
{
    std::map<juce::String, juce::Rectangle<int>> places;
    for (const auto& child : panel)
        if (child.hasType(Ids::modulator))
            places[child[Ids::name].toString()] = juce::Rectangle<int>::fromString(
                child.getChildWithName(Ids::component)[Ids::componentRectangle].toString());
    return places;
}

/** The rows of a popup menu that hold text or lines, top to bottom, within the menu's area of the picture. */
std::vector<juce::Range<int>> inkedRows(const juce::Image& picture, juce::Rectangle<int> menu)
{
    const auto paper = picture.getPixelAt(menu.getRight() - 4, menu.getCentreY());
    std::vector<juce::Range<int>> rows;

    for (int y = menu.getY() + 3; y < menu.getBottom() - 3; ++y)
    {
        bool inked = false;
        for (int x = menu.getX() + 4; x < menu.getX() + 120 && !inked; ++x)
            inked = !Pictures::isNear(picture.getPixelAt(x, y), paper, 40);

        if (!inked)
            continue;
        if (!rows.empty() && rows.back().getEnd() == y)
            rows.back().setEnd(y + 1);
        else
            rows.emplace_back(y, y + 1);
    }
    return rows;
}

/** The area that differs between the two pictures. */
juce::Rectangle<int> changedArea(const juce::Image& before, const juce::Image& after)
{
    juce::Rectangle<int> area;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            if (!Pictures::isNear(before.getPixelAt(x, y), after.getPixelAt(x, y), 10))
                area =
                    area.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : area.getUnion(juce::Rectangle<int>(x, y, 1, 1));
    return area;
}
} // namespace

TEST(HostPanelEditor, ALassoedSelectionIsDraggedOnTheGridUndoneCopiedAndLockedFromItsMenu)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    ShownPanel shown(panelToEdit());
    ASSERT_TRUE(shown.waitForWindow());
    auto& plugin = shown.plugin;
    auto& input = shown.input;
    auto& window = shown.window();

    const auto found = canvasOnScreen(input, window, "host-canvas-editing-start");
    ASSERT_TRUE(found.has_value());
    const auto canvas = *found;
    const auto before = placesOf(savedPanelOf(plugin));
    ASSERT_EQ(before.size(), 4u);

    // A lasso from an empty spot over the first three sliders, then a shift-drag of one of them by 40 pixels.
    input.drag(canvas + juce::Point(24, 24), canvas + juce::Point(216, 208), 12);
    input.settle(200);
    Pictures::save(input.grabScreen(window.getScreenBounds()), "host-canvas-lassoed");

    input.holdShift(true);
    input.drag(canvas + controlAreas[0].getCentre(), canvas + controlAreas[0].getCentre() + juce::Point(43, 38), 10);
    input.holdShift(false);

    ASSERT_TRUE(waitUntil([&] { return placesOf(savedPanelOf(plugin))["knob-0"] != before.at("knob-0"); }))
        << "nothing moved";
    input.settle(200);
    auto moved = placesOf(savedPanelOf(plugin));
    for (const auto* name : {"knob-0", "knob-1", "knob-2"})
        EXPECT_EQ(moved[name], before.at(name) + juce::Point(40, 40)) << name << ": snapped to the grid of 8";
    EXPECT_EQ(moved["knob-3"], before.at("knob-3")) << "outside the lasso";

    // Control+Z undoes the whole drag at once.
    input.pressKey(juce::KeyPress('z', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE(waitUntil([&] { return placesOf(savedPanelOf(plugin)) == before; }))
        << placesOf(savedPanelOf(plugin))["knob-0"].toString();

    // Control+C and Control+V: three copies, each its own host parameter, sending its own MIDI.
    input.pressKey(juce::KeyPress('c', juce::ModifierKeys::ctrlModifier, 0));
    input.pressKey(juce::KeyPress('v', juce::ModifierKeys::ctrlModifier, 0));
    ASSERT_TRUE(waitUntil([&] { return placesOf(savedPanelOf(plugin)).size() == 7; }));
    const auto panel = savedPanelOf(plugin);
    juce::ValueTree copy;
    for (const auto& child : panel)
        if (child.hasType(Ids::modulator) && !before.count(child[Ids::name].toString()) &&
            child.getChildWithName(Ids::midi)[Ids::midiMessageNuvraNumber] == juce::var(1))
            copy = child;
    ASSERT_TRUE(copy.isValid()) << "no copy of knob-1 with its MIDI";
    EXPECT_EQ(placesOf(panel)[copy[Ids::name].toString()], before.at("knob-1") + juce::Point(32, 32));
    const int parameter = copy[Ids::vstIndex];
    EXPECT_GE(parameter, 4) << "a parameter of its own";
    plugin->getParameters()[parameter]->setValue(100.0f / 127.0f);
    const auto copyName = copy[Ids::name].toString();
    EXPECT_TRUE(waitUntil(
        [&]
        {
            for (const auto& child : savedPanelOf(plugin))
                if (child[Ids::name].toString() == copyName)
                    return (int) child[Ids::modulatorValue] == 100;
            return false;
        },
        5000))
        << "the host's parameter moves the copy";
    const auto sent = plugin.processUntilQuiet();
    EXPECT_TRUE(sent.contains("b0 01 64")) << "the copy sends its controller: " << sent.joinIntoString(", ");

    // A right click on the fourth slider opens its menu; the mouse chooses "Lock", its third row.
    input.click(canvas + controlAreas[3].getCentre());
    input.settle(300);
    const auto unopened = input.grabScreen();
    input.click(canvas + controlAreas[3].getCentre(), 3);
    input.settle(400);
    const auto withMenu = Pictures::save(input.grabScreen(), "host-canvas-component-menu");
    const auto menu = changedArea(unopened, withMenu);
    ASSERT_GT(menu.getHeight(), 100) << menu.toString();
    const auto rows = inkedRows(withMenu, menu);
    ASSERT_GE(rows.size(), 3u) << menu.toString();
    input.click(juce::Point(menu.getX() + 40, rows[2].getStart() + rows[2].getLength() / 2));
    const auto locked = [&]
    {
        for (const auto& child : savedPanelOf(plugin))
            if (child[Ids::name] == juce::var("knob-3"))
                return (bool) child.getChildWithName(Ids::component)[Ids::componentIsLocked];
        return false;
    };
    EXPECT_TRUE(waitUntil(locked, 5000)) << "the menu's Lock";
}
