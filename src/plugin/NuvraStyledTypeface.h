#pragma once

#include "shared/Juce.h"

/** A bold or italic face synthesised from another one.

    When a font's style changes, the framework drops its typeface and looks for the new style among
    the installed fonts, where a font loaded from memory is never found. This keeps such a font's shapes.
*/
class NuvraStyledTypeface final : public juce::Typeface
{
public:
    /** A font of the default height on the shapes of a font loaded from memory, in the given style. */
    static juce::Font restyle(const juce::Font& source, bool bold, bool italic);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth(const juce::String&) override;
    void getGlyphPositions(const juce::String&, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph(int glyphNumber, juce::Path&) override;

private:
    NuvraStyledTypeface(const juce::Font& source, bool bold, bool italic);

    const Ptr base;
    const bool thicken, slant;
};
