/*
 * Draws the tabs of a tabbed component with fonts and outline widths taken from the owning
 * component's properties. drawTabButton hands over to the V2 look, which calls back into
 * fillTabButtonShape for the tab's body and then into drawTabButtonText for its label. The label
 * is laid out flat at the origin, and textTransform then turns and moves it into the tab.
 */
#include "lookandfeel/NuvraTabsLF.h"

#include "components/NuvraComponent.h"
#include "plugin/NuvraFontManager.h"

NuvraTabsLF::NuvraTabsLF(NuvraComponent& tabsOwner) : owner(tabsOwner) {}

void NuvraTabsLF::drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    // The older pattern: a tab shape filled and outlined, then the text, each through the two operations below.
    juce::LookAndFeel_V2::drawTabButton(button, g, isMouseOver, isMouseDown);
}

// The rotation turns about the origin, where the text's box has its corner, so it must come before
// the move. For a left bar and an area at x 10, y 20, 24 wide and 100 high, the text starts at
// (10, 120) and ends at (10, 20), reading upwards. On a right bar it starts at the top right
// corner and reads downwards.
juce::AffineTransform NuvraTabsLF::textTransform(juce::Rectangle<float> area, juce::TabbedButtonBar::Orientation o)
{
    switch (o)
    {
    case juce::TabbedButtonBar::TabsAtLeft:
        return juce::AffineTransform::rotation(-juce::MathConstants<float>::halfPi)
            .translated(area.getX(), area.getBottom());
    case juce::TabbedButtonBar::TabsAtRight:
        return juce::AffineTransform::rotation(juce::MathConstants<float>::halfPi)
            .translated(area.getRight(), area.getY());
    case juce::TabbedButtonBar::TabsAtTop:
    case juce::TabbedButtonBar::TabsAtBottom:
    default: return juce::AffineTransform::translation(area.getX(), area.getY());
    }
}

void NuvraTabsLF::drawTabButtonText(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    const auto area = button.getTextArea().toFloat();
    auto length = area.getWidth();
    auto depth = area.getHeight();
    const auto orientation = button.getTabbedButtonBar().getOrientation();

    // On a vertical bar the text runs along the tab's height, so the height becomes the line
    // length and the width limits the number of lines.
    if (button.getTabbedButtonBar().isVertical())
        std::swap(length, depth);

    auto& fonts = owner.getFontManager();
    auto font = fonts.stringToFont(owner.getProperty(Ids::uiTabsTabFont).toString());
    auto frontFont = fonts.stringToFont(owner.getProperty(Ids::uiTabsFrontTabFont).toString());
    const bool focused = button.hasKeyboardFocus(false);
    font.setUnderline(focused);
    frontFont.setUnderline(focused);

    juce::GlyphArrangement text;
    // A depth of 30 allows 2 lines; a depth of 10 would give 0 and is raised to 1.
    text.addFittedText(button.isFrontTab() ? frontFont : font, button.getButtonText().trim(), 0.0f, 0.0f, length, depth,
                       juce::Justification::centred, maximumLines(depth), 0.0f);

    juce::Colour colour;
    // A front tab without a front text colour falls back to the ordinary one, and with neither set
    // to a contrast with its background.
    if (button.isFrontTab() && (button.isColourSpecified(juce::TabbedButtonBar::frontTextColourId) ||
                                isColourSpecified(juce::TabbedButtonBar::frontTextColourId)))
        colour = findColour(juce::TabbedButtonBar::frontTextColourId);
    else if (button.isColourSpecified(juce::TabbedButtonBar::tabTextColourId) ||
             isColourSpecified(juce::TabbedButtonBar::tabTextColourId))
        colour = findColour(juce::TabbedButtonBar::tabTextColourId);
    else
        colour = button.getTabBackgroundColour().contrasting();

    // Disabled is tested first, so that the mouse does not brighten a disabled tab.
    const float alpha = !button.isEnabled() ? 0.3f : (isMouseOver || isMouseDown) ? 1.0f : 0.8f;
    g.setColour(colour.withMultipliedAlpha(alpha));
    text.draw(g, textTransform(area, orientation));
}

void NuvraTabsLF::fillTabButtonShape(juce::TabBarButton& button, juce::Graphics& g, const juce::Path& path, bool, bool)
{
    const auto background = button.getTabBackgroundColour();
    const bool front = button.isFrontTab();
    g.setColour(front ? background : background.withMultipliedAlpha(0.9f));
    g.fillPath(path);

    const int outlineId =
        front ? juce::TabbedButtonBar::frontOutlineColourId : juce::TabbedButtonBar::tabOutlineColourId;
    auto outline = button.findColour(outlineId); // its own, else the look's
    if (!button.isEnabled())
        outline = outline.withMultipliedAlpha(0.5f);

    const auto width = (float) (double) owner.getProperty(front ? Ids::uiTabsFrontTabOutline : Ids::uiTabsTabOutline);
    g.setColour(outline);
    g.strokePath(path, juce::PathStrokeType(width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
