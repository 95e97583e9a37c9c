#include "editor/EditorTest.h"

#include "components/NuvraDrawingHelpers.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelViewport.h"
#include "support/Pictures.h"

namespace
{
using PanelPictures = EditorTest;

constexpr int snap = 16;

juce::ValueTree layer(const juce::String& name, int index, const juce::String& colour)
{
    return {Ids::uiPanelCanvasLayer,
            {{Ids::uiPanelCanvasLayerName, name},
             {Ids::uiPanelCanvasLayerUid, name},
             {Ids::uiPanelCanvasLayerColour, colour},
             {Ids::uiPanelCanvasLayerVisibility, true},
             {Ids::uiPanelCanvasLayerIndex, index}}};
}

juce::ValueTree control(const juce::String& name, const juce::String& type, const juce::String& layerUid,
                        const juce::String& bounds)
{
    return {Ids::modulator,
            {{Ids::name, name}},
            {{Ids::component,
              {{Ids::uiType, type}, {Ids::componentRectangle, bounds}, {Ids::componentLayerUid, layerUid}}}}};
}

/** Three layers, saved out of order: a faint red tint in the middle, a button on the back and one in front. */
juce::ValueTree threeLayerPanel()
{
    auto saved = savedPanel({{Ids::uiPanelSnapSize, snap}, {Ids::uiPanelCanvasRectangle, "0 0 480 320"}});
    auto editor = saved.getChildWithName(Ids::uiPanelEditor);
    editor.appendChild(layer("front", 2, "0x000000"), nullptr);
    editor.appendChild(layer("back", 0, "0x000000"), nullptr);
    editor.appendChild(layer("tint", 1, "0x30ff0000"), nullptr);
    saved.appendChild(control("back button", "uiToggleButton", "back", "40 200 120 40"), nullptr);
    saved.appendChild(control("front button", "uiToggleButton", "front", "300 40 120 40"), nullptr);
    return saved;
}

struct Shot
{
    const char* name;
    bool editing;
    double zoom;
};

TEST_F(PanelPictures, ThreeLayersOnAGradientWithTheGridInEditModeOnly)
{
    auto& panel = *manager().addPanel(threeLayerPanel());
    auto& editor = *panel.getEditor();
    auto& canvas = *editor.getCanvas();
    editor.setSize(900, 400);

    const Shot shots[] = {{"edit", true, 1.0}, {"run", false, 1.0}, {"edit-50", true, 0.5}, {"run-200", false, 2.0}};

    for (const auto& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        editor.setProperty(Ids::uiPanelEditMode, shot.editing);
        editor.setProperty(Ids::uiPanelZoom, shot.zoom);
        editor.getViewport()->getViewport().setViewPosition(0, 0);

        const auto applyScheme = [&](const juce::String& scheme)
        {
            editor.setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme);
            editor.setProperty(Ids::uiPanelBackgroundGradientType, 1);
        };

        for (const auto& taken :
             Pictures::renderInSchemes(editor, juce::String("panel-editor-") + shot.name, applyScheme))
        {
            // A plain reference: lambdas may not capture a structured binding in C++17.
            const auto& scheme = taken.scheme;
            const auto& picture = taken.image;
            SCOPED_TRACE(scheme);
            const auto z = shot.zoom;
            const auto at = [&](int x, int y) { return picture.getPixelAt((int) (x * z), (int) (y * z)); };

            // The vertical gradient, seen through the red tint, where nothing else is drawn.
            const auto top = at(snap * 2 + snap / 2, 4), bottom = at(snap * 2 + snap / 2, z > 1.0 ? 190 : 316);
            const auto sum = [](juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); };
            // Zoomed in, only the upper part of the gradient is in view.
            EXPECT_GT(sum(top), sum(bottom) + (z > 1.0 ? 8 : 15))
                << top.toString() << " at the top, " << bottom.toString() << " below";
            EXPECT_GT(top.getRed(), top.getGreen() + 10) << "tinted by the middle layer";

            // A grid line runs along every multiple of the snap size; between them the gradient shows. Scaled down,
            // the lines blur into their neighbours.
            const auto onLine = at(snap * 4, 100), beside = at(snap * 4 + snap / 2, 100);
            if (z >= 1.0)
            {
                EXPECT_EQ(Pictures::isNear(onLine, beside, 2), !shot.editing)
                    << onLine.toString() << " " << beside.toString();
            }

            // Both buttons show, each on its layer, scaled with the canvas.
            const auto background = at(250, 140);
            for (const auto& button : {juce::Rectangle<int>(40, 200, 120, 40), juce::Rectangle<int>(300, 40, 120, 40)})
            {
                const auto area = (button.toDouble() * z).toNearestInt().reduced(4);
                if (picture.getBounds().contains(area))
                {
                    EXPECT_GT(Pictures::shareDiffering(picture, area, background, 12), 0.05f) << button.toString();
                }
            }
        }
    }
    EXPECT_EQ(canvas.getBoundsInParent().getWidth(), 960) << "the last shot is zoomed to 200%";
}
TEST_F(PanelPictures, InRunModeAWindowMadeNarrowerKeepsTheScrollBarInView)
{
    auto& panel = *manager().addPanel(savedPanel({{Ids::uiPanelCanvasRectangle, "0 0 900 700"}}));
    auto& editor = *panel.getEditor();
    editor.setProperty(Ids::uiPanelEditMode, true);
    editor.setSize(1200, 500);
    editor.setProperty(Ids::uiPanelEditMode, false);
    editor.setSize(600, 400);

    const auto applyScheme = [&](const juce::String& scheme)
    { editor.setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme); };

    for (const auto& [scheme, picture] : Pictures::renderInSchemes(editor, "panel-editor-run-narrowed", applyScheme))
    {
        const auto background = Pictures::backgroundOf(scheme);
        EXPECT_THAT(picture.getPixelAt(300, 200), IsNearColour(background)) << scheme;

        // The right edge of the window shows the vertical scroll bar, and the bottom edge the horizontal one.
        EXPECT_GT(Pictures::shareDiffering(picture, {584, 10, 16, 150}, background, 12), 0.1f) << scheme;
        EXPECT_GT(Pictures::shareDiffering(picture, {10, 384, 150, 16}, background, 12), 0.1f) << scheme;
    }
}

} // namespace
