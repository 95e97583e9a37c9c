/*
 * Converts numbers between three text boxes, hexadecimal, binary and decimal, as the user types.
 * An edit calls convert() with that box as the source; the text is split into tokens, each is read
 * into a Reading, and its value is written in the other notations. The source box stays as typed,
 * and the others are set without a change message, so one conversion does not start another. The
 * first token that can't be read puts its problem into the other two boxes instead of a result.
 */
#include "dialogs/NuvraMIDICalculator.h"

#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraManagerWindowManager.h"

#include <limits>

namespace
{
// Used as combo box item ids, which start at 1 because 0 means that nothing is selected.
enum OutputFormat
{
    plainText = 1,
    luaTable,
    hexString
};

struct Notation
{
    const char* name;
    const char* initialText;
    float fontHeight;
};

// The constructor gives notations[i] to boxes[i], so this order must follow the Source values that
// index the boxes.
const Notation notations[] = {{"Hexadecimal", "F0", 24.0f}, {"Binary", "11110000", 16.0f}, {"Decimal", "240", 24.0f}};

/** Every separator ends a token, so separators in a row give empty tokens; quotes keep separators inside. */
juce::StringArray splitTokens(const juce::String& text)
{
    juce::StringArray tokens;

    // Empty text gives no token at all, but "F0;;7F" gives "F0", "" and "7F".
    if (text.isEmpty())
        return tokens;

    juce::String token;
    juce::juce_wchar quote = 0;

    for (auto c : text)
    {
        if (quote != 0)
        {
            // The quotes stay in the token, and only the kind that opened the quoted part closes
            // it.
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == ' ' || c == ';' || c == ':' || c == '\t')
        {
            tokens.add(token);
            token.clear();
            continue;
        }

        token += c;
    }

    // Ends the last token, which has no separator after it; an unclosed quote runs to here too.
    tokens.add(token);
    return tokens;
}

/** A value, or why the token gives none. */
struct Reading
{
    juce::int64 value = 0;
    const char* problem = nullptr;
};

constexpr const char* notANumber = "not a number";
constexpr const char* tooLarge = "too large";

/** What may stand around a value copied from a Lua table or a SysEx text: "{0xf0," reads as f0. */
juce::String withoutDecoration(const juce::String& token)
{
    return token.trimCharactersAtStart("{\"'").trimCharactersAtEnd(",}\"'");
}

Reading readHex(const juce::String& token)
{
    auto digits = withoutDecoration(token);
    if (digits.startsWithIgnoreCase("0x"))
        digits = digits.substring(2);

    // An empty token counts as 0, so doubled separators give a zero; a bare "0x" or "{" is no
    // number.
    if (digits.isEmpty())
        return token.isEmpty() ? Reading{} : Reading{0, notANumber};
    if (!digits.containsOnly("0123456789abcdefABCDEF"))
        return {0, notANumber};

    // Eight digits fill the 32 bits that the other boxes show.
    if (digits.trimCharactersAtStart("0").length() > 8)
        return {0, tooLarge};

    juce::uint32 value = 0;
    for (auto c : digits)
        value = (value << 4) | (juce::uint32) juce::CharacterFunctions::getHexDigitValue(c);

    // The upper half of the 32-bit range turns negative: FFFFFFFF reads as -1.
    return {(juce::int32) value};
}

Reading readDecimal(const juce::String& token)
{
    const auto text = withoutDecoration(token.trimStart());
    if (text.isEmpty())
        return token.isEmpty() ? Reading{} : Reading{0, notANumber};

    const bool negative = text.startsWithChar('-');
    const auto digits = text.startsWithChar('-') || text.startsWithChar('+') ? text.substring(1) : text;
    if (digits.isEmpty() || !digits.containsOnly("0123456789"))
        return {0, notANumber};

    const auto significant = digits.trimCharactersAtStart("0");
    // Eleven or more digits become the int64 maximum instead of being parsed, so nothing overflows
    // and the range check below rejects them with either sign.
    const auto magnitude =
        significant.length() > 10 ? std::numeric_limits<juce::int64>::max() : significant.getLargeIntValue();
    const auto value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<juce::int32>::max() || value < std::numeric_limits<juce::int32>::min())
        return {0, tooLarge};

    return {value};
}

Reading readBinary(const juce::String& token, int width)
{
    const auto text = withoutDecoration(token);
    const auto digits = text.trimCharactersAtStart("-");
    if (text.isNotEmpty() && (digits.isEmpty() || !digits.containsOnly("01") || text.length() - digits.length() > 1))
        return {0, notANumber};

    juce::uint64 value = 0;
    for (auto c : digits)
        value = (value << 1) | (juce::uint64)(c - '0');

    // The mask keeps the lowest width bits: at 8, 111110000 (496) becomes 240.
    return {(juce::int64)(value & ((1u << width) - 1))};
}

juce::String writeBinary(juce::int64 value, int width)
{
    // The width is the least number of digits, not a limit: at 8, 5 gives 00000101, while 256
    // gives nine digits. The values fit in 32 bits, so the negation can't overflow.
    const auto magnitude = juce::BigInteger(value < 0 ? -value : value).toString(2, width);
    return (value < 0 ? "-" : "") + magnitude + " ";
}
} // namespace

NuvraMIDICalculator::NuvraMIDICalculator(NuvraManager& manager)
{
    const auto typeface = manager.getFontManager().getDefaultMonospacedFontName();

    for (size_t i = 0; i < boxes.size(); ++i)
    {
        labels[i].setText(notations[i].name, juce::dontSendNotification);
        labels[i].setFont(24.0f);
        labels[i].setJustificationType(juce::Justification::centredLeft);
        addAndMakeVisible(labels[i]);

        auto& box = boxes[i];
        box.setName(notations[i].name);
        box.setMultiLine(i == fromBinary, true);
        box.setReturnKeyStartsNewLine(false);
        box.setScrollbarsShown(true);
        box.setCaretVisible(true);
        box.setPopupMenuEnabled(true);
        box.setFont({typeface, notations[i].fontHeight, juce::Font::plain});
        box.setText(notations[i].initialText, false);
        addAndMakeVisible(box);
    }

    outputFormat.setEditableText(false);
    outputFormat.setJustificationType(juce::Justification::centredLeft);
    outputFormat.setTextWhenNothingSelected("Plain text");
    outputFormat.setTextWhenNoChoicesAvailable("(no choices)");
    outputFormat.addItem("Plain text", plainText);
    outputFormat.addItem("LUA table format", luaTable);
    outputFormat.addItem("HEX string format", hexString);
    addAndMakeVisible(outputFormat);
    addAndMakeVisible(sixteenBits);

    // Listening starts after the first texts are in, so they convert nothing.
    boxes[fromHex].onTextChange = [this] { convert(boxes[fromHex].getText(), fromHex); };
    boxes[fromBinary].onTextChange = [this] { convert(boxes[fromBinary].getText(), fromBinary); };
    boxes[fromDecimal].onTextChange = [this] { convert(boxes[fromDecimal].getText(), fromDecimal); };
    // The hex box has to be rewritten in the new format, so another box must be the source.
    outputFormat.onChange = [this] { convert(boxes[fromBinary].getText(), fromBinary); };
    // Here hex is the source, so that the binary box is written again at the new width.
    sixteenBits.onClick = [this] { convert(boxes[fromHex].getText(), fromHex); };

    setSize(400, 256);
}

juce::uint8 NuvraMIDICalculator::getType()
{
    return NuvraManagerWindowManager::MIDICalculator;
}

void NuvraMIDICalculator::paint(juce::Graphics& g)
{
    // The labels take their colour from the scheme, so they need its background and not the window's fixed one.
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
}

void NuvraMIDICalculator::resized()
{
    const int w = getWidth();
    labels[fromHex].setBounds(8, 8, 150, 24);
    boxes[fromHex].setBounds(8, 40, w - 16, 32);
    labels[fromBinary].setBounds(8, 80, 150, 24);
    boxes[fromBinary].setBounds(8, 112, w - 16, 64);
    labels[fromDecimal].setBounds(8, 184, 150, 24);
    boxes[fromDecimal].setBounds(8, 216, w - 16, 32);
    outputFormat.setBounds(168, 8, 150, 24);
    sixteenBits.setBounds(318, 8, 64, 24);
}

void NuvraMIDICalculator::convert(const juce::String& text, Source source)
{
    const int width = sixteenBits.getToggleState() ? 16 : 8;
    juce::String binary, decimal, hex;

    for (const auto& token : splitTokens(text))
    {
        // The width matters only to the binary reader; the others may give values wider than the
        // chosen 8 or 16 bits.
        const auto reading = source == fromHex      ? readHex(token)
                             : source == fromBinary ? readBinary(token, width)
                                                    : readDecimal(token);

        // No result rather than a wrong one.
        if (reading.problem != nullptr)
        {
            const auto problem = token.trim() + ": " + reading.problem;
            for (auto other : {fromHex, fromBinary, fromDecimal})
                if (other != source)
                    boxes[other].setText(problem, false);
            return;
        }

        const auto value = reading.value;
        binary << writeBinary(value, width);
        // At least three digits, so 5 becomes 005; the cast loses nothing because the readers
        // return 32-bit values.
        decimal << juce::String::formatted("%.3d ", (int) value);
        hex << formatHexValue((int) value);
    }

    if (source != fromBinary)
        boxes[fromBinary].setText(binary.trim(), false);
    if (source != fromDecimal)
        boxes[fromDecimal].setText(decimal.trim(), false);
    if (source != fromHex)
        boxes[fromHex].setText(wrapHexOutput(hex.trim()), false);
}

juce::String NuvraMIDICalculator::formatHexValue(int value) const
{
    // With nothing selected the id is 0 and the default applies, as for plain text: 240 gives 0f0.
    // The unsigned cast shows -1 as ffffffff.
    switch (outputFormat.getSelectedId())
    {
    case luaTable: return juce::String::formatted("0x%.2x, ", (unsigned) value);
    case hexString: return juce::String::formatted("%.2x ", (unsigned) value);
    default: return juce::String::formatted("%.3x ", (unsigned) value);
    }
}

juce::String NuvraMIDICalculator::wrapHexOutput(const juce::String& text) const
{
    // The trimmed table text still ends in a comma, which is dropped: "0xf0, 0x7f," becomes {0xf0,
    // 0x7f}. Empty text gives {}.
    return outputFormat.getSelectedId() == luaTable ? "{" + text.dropLastCharacters(1) + "}" : text;
}
