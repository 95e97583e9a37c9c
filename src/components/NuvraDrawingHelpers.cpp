/*
 * Translates property values into JUCE drawing types: names into justifications, text into colours
 * and back, and three tree properties into a fill. Unknown names and gradient kinds fall back to a
 * default instead of failing.
 */
#include "components/NuvraDrawingHelpers.h"

juce::Justification justificationFromString(const juce::var& name)
{
    // The numbers are JUCE's justification flags, and the compound names are sums: "centredLeft"
    // is left 1 plus verticallyCentred 32, so 33.
    static const std::pair<const char*, int> names[] = {
        {"left", 1},
        {"right", 2},
        {"horizontallyCentred", 4},
        {"top", 8},
        {"bottom", 16},
        {"verticallyCentred", 32},
        {"horizontallyJustified", 64},
        {"centred", 36},
        {"centredLeft", 33},
        {"centredRight", 34},
        {"centredTop", 12},
        {"centredBottom", 20},
        {"topLeft", 9},
        {"topRight", 10},
        {"bottomLeft", 17},
        {"bottomRight", 18},
    };

    const auto text = name.toString();

    for (const auto& [justificationName, flags] : names)
        if (text == justificationName)
            return flags;

    return juce::Justification::centred;
}

void gradientFromProperties(juce::Graphics& g, juce::Rectangle<int> area, const juce::ValueTree& tree,
                            const juce::Identifier& gradientType, const juce::Identifier& firstColour,
                            const juce::Identifier& secondColour)
{
    const int kind = tree[gradientType];
    const auto first = colourFromText(tree[firstColour]);
    const auto w = (float) area.getWidth();
    const auto h = (float) area.getHeight();

    switch (kind)
    {
    case 1: g.setGradientFill({first, 0.0f, 0.0f, colourFromText(tree[secondColour]), 0.0f, h, false}); break;
    case 2: g.setGradientFill({first, 0.0f, 0.0f, colourFromText(tree[secondColour]), w, 0.0f, false}); break;
    // The second point sets the radius. For a 100 x 50 area the centre is 50, 25 and the radius
    // about 56, so the second colour is reached right at the corners.
    case 3: g.setGradientFill({first, w * 0.5f, h * 0.5f, colourFromText(tree[secondColour]), 0.0f, 0.0f, true}); break;
    default: g.setColour(first); break;
    }
}

juce::Colour colourFromText(const juce::var& text)
{
    // The 0 of a "0x" prefix counts as a digit too, but with eight digits after it, it is shifted
    // out.
    return juce::Colour((juce::uint32) text.toString().getHexValue32());
}

juce::String colourToText(juce::Colour colour)
{
    return colour.toString();
}
