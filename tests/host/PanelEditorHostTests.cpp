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
} // namespace

TEST(HostPanelEditor, AMenuAddsAControlToTheTopLayerAndRunModeHidesTheGrid)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    HostedPlugin plugin;
    plugin.setState({Ids::manager, {{Ids::nuvraEditorBounds, "0 0 760 420"}}, {editedPanel()}});
    OpenWindow opened(plugin);
    auto& window = *opened.window;
    XInput input;
    ASSERT_TRUE(waitUntil([&] { return window.getWidth() == 760; }));
    ASSERT_TRUE(input.waitForWindow(window));
    input.settle(300);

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
