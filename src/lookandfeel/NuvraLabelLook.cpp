#include "lookandfeel/NuvraLabelLook.h"

#include <optional>

namespace
{
/** What the text was laid out for, and the layout. */
struct KeptLayout : juce::ReferenceCountedObject
{
    bool isFor(const juce::Font& f, const juce::String& t, juce::Rectangle<int> a, juce::Justification j, int lines,
               float scale) const
    {
        return area == a && maximumLines == lines && minimumHorizontalScale == scale &&
               justification.getFlags() == j.getFlags() && text == t && font == f;
    }

    juce::Font font;
    juce::String text;
    juce::Rectangle<int> area;
    juce::Justification justification{0};
    int maximumLines = 0;
    float minimumHorizontalScale = 0.0f;
    juce::GlyphArrangement glyphs;
};

const juce::Identifier keptLayoutProperty("nuvraKeptTextLayout");

/** Graphics::drawFittedText, with the layout kept in the label's properties. */
void drawFittedText(juce::Graphics& g, juce::Label& label, const juce::String& text, juce::Rectangle<int> area,
                    juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    if (text.isEmpty() || area.isEmpty() || !g.getInternalContext().clipRegionIntersects(area))
        return;

    auto& properties = label.getProperties();
    auto* kept = dynamic_cast<KeptLayout*>(properties[keptLayoutProperty].getObject());
    const auto& font = g.getCurrentFont();

    if (kept == nullptr)
    {
        kept = new KeptLayout();
        properties.set(keptLayoutProperty, kept);
    }

    if (!kept->isFor(font, text, area, justification, maximumLines, minimumHorizontalScale))
    {
        kept->font = font;
        kept->text = text;
        kept->area = area;
        kept->justification = justification;
        kept->maximumLines = maximumLines;
        kept->minimumHorizontalScale = minimumHorizontalScale;
        kept->glyphs.clear();
        kept->glyphs.addFittedText(font, text, (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                                   (float) area.getHeight(), justification, maximumLines, minimumHorizontalScale);
    }

    kept->glyphs.draw(g, {});
}
} // namespace

void drawLabelWithKeptLayout(juce::Label::LookAndFeelMethods& look, juce::Graphics& g, juce::Label& label)
{
    // The framework's drawing, pixel for pixel: only the layout is kept, and an invisible outline left out.
    g.fillAll(label.findColour(juce::Label::backgroundColourId));

    // Unknown only while a disabled label is edited: the outline is then in whatever colour is current.
    std::optional<juce::Colour> outline;

    if (!label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const juce::Font font(look.getLabelFont(label));

        g.setColour(label.findColour(juce::Label::textColourId).withMultipliedAlpha(alpha));
        g.setFont(font);

        const auto textArea = look.getLabelBorderSize(label).subtractedFrom(label.getLocalBounds());

        drawFittedText(g, label, label.getText(), textArea, label.getJustificationType(),
                       juce::jmax(1, (int) ((float) textArea.getHeight() / font.getHeight())),
                       label.getMinimumHorizontalScale());

        outline = label.findColour(juce::Label::outlineColourId).withMultipliedAlpha(alpha);
    }
    else if (label.isEnabled())
    {
        outline = label.findColour(juce::Label::outlineColourId);
    }

    if (outline.has_value())
        g.setColour(*outline);

    // The usual outline is transparent and changes no pixel; drawn, it would cost more than the text.
    if (!outline.has_value() || !outline->isTransparent())
        g.drawRect(label.getLocalBounds());
}
