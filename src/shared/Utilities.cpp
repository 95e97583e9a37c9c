/*
 * Stateless helpers that make random identities and convert between texts, numbers, bytes,
 * rectangles and trees. None depends on an earlier call.
 */
#include "shared/Utilities.h"

// Both identities come from a generator of their own: the C library's starts with the same
// sequence in every process, and scripts can seed it.

juce::String generateRandomCode()
{
    static constexpr std::string_view alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

    juce::Random random;
    juce::String code;

    // nextInt leaves out its upper bound, so the index stays within the 62 characters.
    for (int i = 0; i < 4; ++i)
        code += alphabet[static_cast<size_t>(random.nextInt(static_cast<int>(alphabet.size())))];

    return code;
}

juce::String generatePanelUID()
{
    juce::BigInteger bits;
    juce::Random().fillBitsRandomly(bits, 0, 64);
    return bits.toMemoryBlock().toBase64Encoding();
}

int versionStringToNumber(const juce::String& version)
{
    const auto parts = juce::StringArray::fromTokens(version, ".", "\"'");
    juce::uint32 number = 0;

    for (int i = 0; i < juce::jlimit(3, 4, parts.size()); ++i)
        number = number * 256 + static_cast<juce::uint32>(parts[i].getIntValue());

    return static_cast<int>(number);
}

void copyPropertiesWithPrefix(const juce::ValueTree& source, juce::ValueTree destination, const juce::String& prefix)
{
    // JUCE asserts when a property is set on an invalid tree.
    if (!destination.isValid())
        return;

    for (int i = source.getNumProperties(); --i >= 0;)
    {
        const auto name = source.getPropertyName(i);

        if (name.toString().startsWith(prefix))
            destination.setProperty(name, source[name], nullptr);
    }
}

juce::ValueTree valueTreeFromXmlString(const juce::String& xml)
{
    return juce::ValueTree::fromXml(xml);
}

bool isHexString(const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly("abcdefABCDEF0123456789 ");
}

juce::MemoryBlock memoryBlockFromHexString(const juce::String& hexText)
{
    // Filtered first, because JUCE takes every letter for a digit.
    juce::MemoryBlock bytes;
    bytes.loadFromHexString(hexText.retainCharacters("abcdefABCDEF0123456789"));
    return bytes;
}

juce::String memoryBlockToHexString(const juce::MemoryBlock& block)
{
    // The group size of 1 puts the blank between bytes, which memoryBlockFromHexString filters out
    // again.
    return juce::String::toHexString(block.getData(), static_cast<int>(block.getSize()), 1);
}

double denormaliseValue(float normalised, double minimum, double maximum)
{
    // Over 0 to 127, 0.25 is 31.75 and gives 32; normaliseValue turns that into about 0.252, so a
    // round trip snaps to whole steps.
    return juce::roundToInt(static_cast<float>(minimum + (maximum - minimum) * normalised));
}

float normaliseValue(double value, double minimum, double maximum)
{
    const double width = maximum - minimum;
    // Values outside the range are not clamped: 150 in 0 to 100 gives 1.5.
    return width == 0.0 ? 0.0f : static_cast<float>((value - minimum) / width);
}

juce::Rectangle<int> rectangleFromText(const juce::String& text)
{
    int values[4];
    const char* c = text.toRawUTF8();

    for (int i = 0; i < 4; ++i)
    {
        // At the end of the text this reads the terminating zero, which is no blank, so the
        // function returns before reading beyond it.
        if (i > 0 && *c++ != ' ')
            return juce::Rectangle<int>::fromString(text);

        const bool negative = *c == '-';
        c += negative ? 1 : 0;

        int value = 0, digits = 0;
        for (; *c >= '0' && *c <= '9'; ++c)
        {
            // Nine digits always fit an int; ten may overflow it.
            if (++digits > 9)
                return juce::Rectangle<int>::fromString(text);

            value = value * 10 + (*c - '0');
        }

        // A lone minus sign or a second blank ends up here.
        if (digits == 0)
            return juce::Rectangle<int>::fromString(text);

        values[i] = negative ? -value : value;
    }

    return *c == 0 ? juce::Rectangle<int>(values[0], values[1], values[2], values[3])
                   : juce::Rectangle<int>::fromString(text);
}
