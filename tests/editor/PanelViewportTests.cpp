/*
 * Checks zooming and scrolling of the viewport around a panel's canvas, with the editor in run
 * mode. ZoomedPanel gives each test the same start, a view of 400 by 300, and turnWheel feeds
 * wheel events straight to the view. Zoom is a transform on the canvas, so the tests measure it
 * through getBoundsInParent or by converting points, while the stored canvas rectangle stays as it
 * was.
 */
#include "editor/EditorTest.h"

#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelViewport.h"

namespace
{
using PanelViewport = EditorTest;

/** A wheel movement at a point of the view, with these modifiers. */
void turnWheel(juce::Component& view, juce::Point<float> at, float deltaX, float deltaY, juce::ModifierKeys mods)
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    // The view is both the event's component and its originator, so the point is in view
    // coordinates and needs no real pointer there.
    const juce::MouseEvent event(source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view,
                                 juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 0, false);
    juce::MouseWheelDetails wheel{deltaX, deltaY, false, false, false};
    view.mouseWheelMove(event, wheel);
}

// Holds a reference only, so the panel has to outlive it. Run mode gives the viewport the whole
// editor, which makes the view's size predictable.
struct ZoomedPanel
{
    explicit ZoomedPanel(NuvraPanel& panel) : editor(*panel.getEditor())
    {
        editor.setProperty(Ids::uiPanelEditMode, false);
        editor.setBounds(0, 0, 400, 300);
    }

    NuvraPanelViewport& pane() const { return *editor.getViewport(); }
    NuvraViewportImpl& view() const { return pane().getViewport(); }
    NuvraPanelCanvas& canvas() const { return *editor.getCanvas(); }

    juce::Point<float> canvasPointUnder(juce::Point<float> viewPoint) const
    {
        // Undoes scroll and zoom together: the canvas point it returns stays the same only if both
        // changed in step.
        return canvas().getLocalPoint(&view(), viewPoint);
    }

    NuvraPanelEditor& editor;
};

TEST_F(PanelViewport, FactorsOutsideAHundredthToTenAreIgnored)
{
    ZoomedPanel panel(addPanel("Synth"));
    const std::pair<double, double> cases[] = {{0.005, 1.0}, {12.0, 1.0}, {0.01, 0.01}, {10.0, 10.0}, {2.0, 2.0}};

    for (const auto& [factor, expected] : cases)
    {
        SCOPED_TRACE(factor);
        // Starts each case from 1.0, so that an ignored factor shows as 1.0 and not as the value
        // of the case before.
        panel.pane().setZoom(1.0, 0, 0);
        panel.pane().setZoom(factor, 0, 0);
        EXPECT_DOUBLE_EQ(panel.pane().getZoom(), expected);
        EXPECT_EQ(panel.canvas().getBoundsInParent().getWidth(), juce::roundToInt(500 * expected));
    }
    EXPECT_EQ(panel.editor.getPropertyString("uiPanelCanvasRectangle"), "0 0 500 320") << "a transform, not a resize";
}

TEST_F(PanelViewport, TheWheelWithControlOrAltZoomsAboutThePointer)
{
    ZoomedPanel panel(addPanel("Synth"));
    const juce::Point<float> mouse(120.0f, 90.0f);

    for (const auto mods : {juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier})
    {
        panel.pane().setZoom(2.0, 0, 0);
        const auto before = panel.canvasPointUnder(mouse);
        // Half a notch up multiplies the zoom by 1.1, from 2.0 to 2.2. View positions are whole
        // pixels, so the point under the mouse may drift by a fraction of a canvas pixel.
        turnWheel(panel.view(), mouse, 0.0f, 0.5f, mods);

        EXPECT_DOUBLE_EQ(panel.pane().getZoom(), 2.2);
        EXPECT_NEAR(panel.canvasPointUnder(mouse).x, before.x, 1.0f);
        EXPECT_NEAR(panel.canvasPointUnder(mouse).y, before.y, 1.0f);
    }

    // Continues from the 2.2 the loop left behind; 2.2 * 0.9 is 1.98.
    turnWheel(panel.view(), mouse, 0.5f, 0.0f, juce::ModifierKeys::ctrlModifier);
    EXPECT_DOUBLE_EQ(panel.pane().getZoom(), 2.2 * 0.9) << "sideways zooms out";

    const auto position = panel.view().getViewPosition();
    turnWheel(panel.view(), mouse, 0.0f, -0.5f, {});
    EXPECT_DOUBLE_EQ(panel.pane().getZoom(), 2.2 * 0.9) << "without a modifier it scrolls";
    EXPECT_GT(panel.view().getViewPosition().y, position.y);
}

TEST_F(PanelViewport, ScrollBarsOnlyWhereTheCanvasDoesNotFit)
{
    ZoomedPanel panel(addPanel("Synth"));
    panel.editor.setBounds(0, 0, 800, 600);
    auto& view = panel.view();

    EXPECT_FALSE(view.getHorizontalScrollBar().isVisible() || view.getVerticalScrollBar().isVisible());
    EXPECT_EQ(view.getViewPosition(), juce::Point<int>());

    // Doubled, the canvas covers 1000 by 640 and no longer fits into 800 by 600 either way.
    panel.editor.setProperty(Ids::uiPanelZoom, 2.0);
    EXPECT_TRUE(view.getHorizontalScrollBar().isVisible() && view.getVerticalScrollBar().isVisible());
    // Far beyond the end on purpose: the position stops at the canvas size less the visible area.
    view.setViewPosition(5000, 5000);
    EXPECT_EQ(view.getViewPosition(), juce::Point<int>(1000, 640) - juce::Point<int>(view.getMaximumVisibleWidth(),
                                                                                     view.getMaximumVisibleHeight()))
        << "kept inside the canvas";
}

TEST_F(PanelViewport, AnExportedPanelMayHideTheScrollBars)
{
    restartAsInstance(InstanceSingle, {{Ids::uiViewPortShowScrollBars, false}});
    ZoomedPanel panel(*manager().getActivePanel());
    // Enlarges the canvas beyond the view, so that it is the property that keeps the bars away.
    panel.editor.setProperty(Ids::uiPanelZoom, 3.0);

    EXPECT_FALSE(panel.view().getHorizontalScrollBar().isVisible() || panel.view().getVerticalScrollBar().isVisible());
}
} // namespace
