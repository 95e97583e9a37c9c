/*
 * Draws a tab's close button as a cross of two filled strokes, which are rebuilt when the size
 * changes and reused by each paint.
 */
#include "plugin/NuvraDocumentPanelCloseButton.h"

NuvraDocumentPanelCloseButton::NuvraDocumentPanelCloseButton() : juce::Button({})
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    setSize(20, 20);
}

void NuvraDocumentPanelCloseButton::resized()
{
    const auto x = [this](float proportion) { return (float) proportionOfWidth(proportion); };
    const auto y = [this](float proportion) { return (float) proportionOfHeight(proportion); };

    // Adding a shape appends to the path, so without this the strokes of earlier sizes would be
    // drawn as well.
    for (auto& stroke : strokes)
        stroke.clear();

    // At 20 by 20 this stroke has the corners (14, 5), (15, 6), (6, 15) and (5, 14); the other one
    // mirrors it.
    strokes[0].addQuadrilateral(x(0.7f), y(0.25f), x(0.75f), y(0.3f), x(0.3f), y(0.75f), x(0.25f), y(0.7f));
    strokes[1].addQuadrilateral(x(0.3f), y(0.25f), x(0.75f), y(0.7f), x(0.7f), y(0.75f), x(0.25f), y(0.3f));
}

void NuvraDocumentPanelCloseButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isPressed)
{
    const bool highlighted = isMouseOver || isPressed;

    if (highlighted)
    {
        const juce::Rectangle<int> area(proportionOfWidth(0.05f), proportionOfHeight(0.05f), proportionOfWidth(0.9f),
                                        proportionOfHeight(0.9f));
        g.setColour(juce::Colour(0xdfe7e7e8));
        g.fillRoundedRectangle(area.toFloat(), (float) proportionOfWidth(0.1f));
    }

    g.setColour(juce::Colour(highlighted ? 0xdf3f3e45 : 0xdf2e2d32));

    for (const auto& stroke : strokes)
        g.fillPath(stroke);
}
