/*
 * Answers measuring and glyph lookup from the source font's typeface and alters only the outlines.
 * restyle compares the wanted style with the source's, and the constructor turns the difference
 * into the two flags that getOutlineForGlyph reads. Widths and positions therefore stay those of
 * the source, even for a thickened face.
 */
#include "plugin/NuvraStyledTypeface.h"

namespace
{
// Both in units of the font's height.
constexpr float boldOffset = 0.035f;
constexpr float italicShear = -0.2f;

juce::String getStyleName(bool bold, bool italic)
{
    if (bold)
        return italic ? "Bold Italic" : "Bold";

    return italic ? "Italic" : "Regular";
}
} // namespace

juce::Font NuvraStyledTypeface::restyle(const juce::Font& source, bool bold, bool italic)
{
    if (source.isBold() == bold && source.isItalic() == italic)
        return source;

    return juce::Font(Ptr(new NuvraStyledTypeface(source, bold, italic)));
}

// A flag is set only for a style the source lacks: a bold source asked for bold italic is slanted
// but not thickened again.
NuvraStyledTypeface::NuvraStyledTypeface(const juce::Font& source, bool bold, bool italic)
    : Typeface(source.getTypefaceName(), getStyleName(bold, italic)), base(source.getTypefacePtr()),
      thicken(bold && !source.isBold()), slant(italic && !source.isItalic())
{
}

float NuvraStyledTypeface::getAscent() const
{
    return base->getAscent();
}

float NuvraStyledTypeface::getDescent() const
{
    return base->getDescent();
}

float NuvraStyledTypeface::getHeightToPointsFactor() const
{
    return base->getHeightToPointsFactor();
}

float NuvraStyledTypeface::getStringWidth(const juce::String& text)
{
    return base->getStringWidth(text);
}

void NuvraStyledTypeface::getGlyphPositions(const juce::String& text, juce::Array<int>& glyphs,
                                            juce::Array<float>& xOffsets)
{
    base->getGlyphPositions(text, glyphs, xOffsets);
}

bool NuvraStyledTypeface::getOutlineForGlyph(int glyphNumber, juce::Path& outline)
{
    if (!base->getOutlineForGlyph(glyphNumber, outline))
        return false;

    // Works from a copy, as the outline would otherwise be read while it grows.
    if (thicken)
        outline.addPath(juce::Path(outline), juce::AffineTransform::translation(boldOffset, 0.0f));

    // Comes last so that both layers lean alike: a point at y -0.5, above the baseline, moves
    // right by 0.1.
    if (slant)
        outline.applyTransform(juce::AffineTransform::shear(italicShear, 0.0f));

    return true;
}
