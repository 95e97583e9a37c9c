/*
 * Turns a SysEx formula into tokens, one for each byte, and uses them in both directions: to write
 * a value, a channel and checksums into a message, and to read a value back out. Parsing gives an
 * element whose placeholder bytes and tokens line up by position. Filling then runs over the same
 * bytes in three steps: general tokens, those that only the kind of processor knows, and checksums
 * last, because they sum what the others wrote. For matching, the tokens and an input mask are
 * condensed into packed words, so that no token has to be looked at again.
 */
#include "midi/NuvraSysexProcessor.h"

#include "shared/MidiUtilities.h"

#include <numeric>

namespace
{
using Type = NuvraSysexTokenType;

constexpr const char* itemSeparators = " :;";

/** The first character of a global-variable item chooses a bank of 16 variables, in this order. */
constexpr const char* globalVariableBanks = "kopn";

// Gives 0 for k, 1 for o, 2 for p, 3 for n and -1 for anything else; getSysExTokenType relies on
// the -1 to tell other items apart.
int globalVariableBank(const juce::String& item)
{
    return juce::CharPointer_ASCII(globalVariableBanks).indexOf(item[0]);
}

// A character that is missing or no hex digit counts as 0, so a bare "z" is a checksum over no
// bytes.
int hexDigitAt(const juce::String& item, int index)
{
    return std::max(juce::CharacterFunctions::getHexDigitValue(item[index]), 0);
}

// Works out additionalData: "1y" gives 1, "o3" gives 1 * 16 + 3 = 19 and "z5" gives 5. One hex
// digit is read for a checksum, so it covers at most 15 bytes.
int tokenParameter(Type type, const juce::String& item)
{
    switch (type)
    {
    case Type::ChannelNibble: return hexDigitAt(item, 0);
    case Type::GlobalVariable: return globalVariableBank(item) * 16 + hexDigitAt(item, 1);
    case Type::ComplementChecksum:
    case Type::SumChecksum: return hexDigitAt(item, 1);
    default: return 0;
    }
}

/** The item's hex digits read in order, others skipped; any number above a byte is 0xff, however long. */
juce::uint8 initialByte(const juce::String& item)
{
    int value = 0;

    for (auto c = item.getCharPointer(); !c.isEmpty(); ++c)
    {
        // Limiting at every step keeps a long item from overflowing, and 0x100 stays 0x100
        // whatever follows: "1FF" goes 1, 0x1F, 0x100 and ends as 0xff.
        const int digit = juce::CharacterFunctions::getHexDigitValue(*c);
        if (digit >= 0)
            value = std::min(value * 16 + digit, 0x100);
    }

    return static_cast<juce::uint8>(std::min(value, 0xff));
}

/** The hexadecimal digit of a value that has the given weight. A negative value has no such digits,
    and must not put a status byte into the message.
*/
int hexDigitOf(int value, int weight)
{
    // For 0x1234 the weights 0x1000 to 1 give 1, 2, 3 and 4. Division truncates towards zero, so
    // -5 gives 0x7f at weight 1 but 0 at weight 16.
    const int digit = value / weight % 16;
    return digit < 0 ? 0x7f : digit;
}

bool carriesValue(Type type)
{
    return type == Type::ByteValue || type == Type::LSB7bitValue || type == Type::MSB7bitValue ||
           type == Type::LSB4bitValue || type == Type::MSB4bitValue;
}

/** What valueFromSplitByte takes of a byte at a place of a layout: the mask, and the shift above it. */
juce::uint32 valuePartOf(Type type)
{
    // The mask is in the low byte and the shift in the next: MSB7bitValue is 0x77f, so a byte of 5
    // adds 5 << 7 = 640. Kinds that carry no value give 0, which makes their byte add nothing.
    switch (type)
    {
    case Type::ByteValue: return 0xff;
    case Type::LSB7bitValue: return 0x7f;
    case Type::MSB7bitValue: return 0x7f | 7 << 8;
    case Type::LSB4bitValue: return 0x0f;
    case Type::MSB4bitValue: return 0x0f | 4 << 8;
    default: return 0;
    }
}
} // namespace

NuvraSysexTokenType getSysExTokenType(const juce::String& item)
{
    static constexpr std::pair<char, Type> byFirstCharacter[] = {
        {'z', Type::ComplementChecksum}, {'w', Type::SumChecksum}, {'u', Type::LUA}, {'v', Type::Formula}};

    static constexpr std::pair<const char*, Type> byName[] = {
        {"xx", Type::ByteValue},  {"yy", Type::Channel},      {"LS", Type::LSB7bitValue}, {"MS", Type::MSB7bitValue},
        {"ii", Type::Ignore},     {"ls", Type::LSB4bitValue}, {"ms", Type::MSB4bitValue}, {"r1", Type::HexDigit4},
        {"r2", Type::HexDigit3},  {"r3", Type::HexDigit2},    {"r4", Type::HexDigit1},    {"tp", Type::CurrentProgram},
        {"tb", Type::CurrentBank}};

    // Comes before the other tests, so any item ending in y is a channel nibble whatever it starts
    // with; "yy" is let through to the name table.
    if (item.endsWithChar('y') && !item.startsWithChar('y'))
        return Type::ChannelNibble;

    if (globalVariableBank(item) >= 0)
        return Type::GlobalVariable;

    for (const auto& [character, type] : byFirstCharacter)
        if (item.startsWithChar(character))
            return type;

    // Whole items are compared, with case: "LS" is a 7-bit part and "ls" a 4-bit one.
    for (const auto& [name, type] : byName)
        if (item == name)
            return type;

    return Type::Constant;
}

NuvraSysexTokens splitSysExFormula(const juce::String& formula)
{
    NuvraSysexTokens tokens;

    for (const auto& item : juce::StringArray::fromTokens(formula, itemSeparators, "\"'"))
    {
        const auto type = getSysExTokenType(item);
        // The size before the push is the position, which ties each token to the byte of the same
        // index.
        tokens.push_back(
            {static_cast<int>(tokens.size()), tokenParameter(type, item), type, static_cast<char>(item[0])});
    }

    return tokens;
}

NuvraMidiMessageEx tokeniseSysExFormula(const juce::String& formula)
{
    juce::Array<juce::uint8> bytes;

    for (const auto& item : juce::StringArray::fromTokens(formula, itemSeparators, "\""))
        bytes.add(initialByte(item));

    // "F0 41 1y xx z4 F7" starts out as F0 41 01 00 04 F7: letters that are no hex digits drop
    // out, and processTokens later overwrites the places of 1y, xx and z4.
    NuvraMidiMessageEx element(midiMessageFromBytes(bytes.data(), bytes.size()));
    element.tokens = splitSysExFormula(formula);
    return element;
}

void NuvraSysexProcessor::processTokens(const NuvraSysexTokens& tokens, juce::MidiMessage& message, int value,
                                        int channel)
{
    // Token positions index the raw bytes without further checks, so this comparison is what keeps
    // the writes within the message.
    if (static_cast<int>(tokens.size()) != message.getRawDataSize())
        return;

    auto* bytes = writableMidiBytes(message);

    for (const auto& token : tokens)
        if (token.type != Type::Constant)
            fillTokenByte(token, bytes[token.position], value, channel);

    // A checksum may cover a byte written here, so swapping these two calls would sum stale bytes.
    fillProcessorTokens(tokens, bytes);
    computeChecksums(tokens, bytes);
}

int NuvraSysexProcessor::getValueFromData(const NuvraSysexTokens& tokens, const NuvraMidiMessageEx& element)
{
    int value = 0;

    // Adding works as joining because the low and high parts occupy different bits: LS = 5 and MS
    // = 2 give 5 + 256 = 261.
    for (const auto& token : tokens)
        if (carriesValue(token.type))
            value += valueFromSplitByte(midiByteAt(element.message, token.position), token.type);

    return value;
}

NuvraSysExLayout NuvraSysExLayout::of(const NuvraMidiMessageEx& element, const juce::MemoryBlock& inputMask)
{
    const auto& tokens = element.tokens;
    const int size = element.message.getRawDataSize();
    const auto* maskBytes = static_cast<const juce::uint8*>(inputMask.getData());
    NuvraSysExLayout layout;

    // The position gets 16 bits of a place, hence the upper limit on the size. The mask needs one
    // byte for each message byte, as it is indexed by token position.
    if (size == 0 || static_cast<int>(tokens.size()) != size || static_cast<int>(inputMask.getSize()) != size ||
        size > 0xffff)
        return layout;

    for (const auto& token : tokens)
    {
        // A constant FF matches any byte as a wildcard does, and takes what came.
        if (token.type == Type::Constant && maskBytes[token.position] != midiMaskWildcard)
            continue;

        // An eighth varying byte makes the layout unusable: seven bytes and the mark above them
        // are what fits into the 64 bits of pack.
        if (layout.numPlaces == maxPlaces)
            return {};

        // An MS at position 6 becomes 0x077F0006: shift 7, mask 0x7f, position 6.
        layout.places[(size_t) layout.numPlaces++] = static_cast<juce::uint32>(token.position) | valuePartOf(token.type)
                                                                                                     << 16;
    }

    layout.size = size;
    return layout;
}

void NuvraSysExLayout::unpack(juce::uint64 packed, juce::uint8* bytes) const
{
    // The first place is in the lowest byte, because read goes from the last place to the first.
    // Bytes 0x12 and 0x34 pack to 0x13412 and come out in that order; the leading 1 is left over.
    for (int i = 0; i < numPlaces; ++i, packed >>= 8)
        bytes[places[(size_t) i] & 0xffff] = static_cast<juce::uint8>(packed);
}

const NuvraGlobalVariables& NuvraSysexProcessor::getGlobalVariables()
{
    return noGlobalVariables();
}

void NuvraSysexProcessor::fillTokenByte(const NuvraSysexToken& token, juce::uint8& byte, int value, int channel)
{
    // Keeps the low 8 bits of whatever it is given.
    const auto write = [&byte](int newByte) { byte = static_cast<juce::uint8>(newByte); };

    switch (token.type)
    {
    case Type::Channel: return write(midiChannelNibble(channel));
    // The mask limits the high nibble to 7, so "9y" is written like "1y".
    case Type::ChannelNibble: return write((token.additionalData & 7) << 4 | midiChannelNibble(channel));
    case Type::HexDigit4: return write(hexDigitOf(value, 0x1000));
    case Type::HexDigit3: return write(hexDigitOf(value, 0x100));
    case Type::HexDigit2: return write(hexDigitOf(value, 0x10));
    case Type::HexDigit1: return write(hexDigitOf(value, 1));
    case Type::GlobalVariable:
        // A negative variable leaves the byte as the message had it.
        if (const int variable = getGlobalVariables()[token.additionalData]; variable >= 0)
            write(variable);
        return;
    default:
        if (carriesValue(token.type))
            write(splitValue(value, token.type));
        return;
    }
}

// Goes in token order, so a checksum that covers an earlier one sums its finished byte.
void NuvraSysexProcessor::computeChecksums(const NuvraSysexTokens& tokens, juce::uint8* bytes)
{
    for (const auto& token : tokens)
    {
        if (token.type != Type::ComplementChecksum && token.type != Type::SumChecksum)
            continue;

        // A count that reaches back past the start is cut: "z5" at position 3 sums bytes 0 to 2.
        const int first = std::max(token.position - token.additionalData, 0);
        const int sum = std::accumulate(bytes + first, bytes + token.position, 0);
        // For a sum of 0x56, w writes 0x56 and z writes 0x2a, which brings the total to 0x80, zero
        // in its low seven bits.
        bytes[token.position] = static_cast<juce::uint8>((token.type == Type::SumChecksum ? sum : -sum) & 0x7f);
    }
}

// The base class looks variables up through this virtual call, so fillTokenByte sees the owner's
// without knowing of an owner.
const NuvraGlobalVariables& NuvraSysexProcessorOwned::getGlobalVariables()
{
    return owner.getGlobalVariables();
}

void NuvraSysexProcessorOwned::fillProcessorTokens(const NuvraSysexTokens& tokens, juce::uint8* bytes)
{
    // Fixed numbers rather than the panel's program and bank: that is what existing panels send.
    for (const auto& token : tokens)
    {
        if (token.type == Type::CurrentProgram)
            bytes[token.position] = 3;
        else if (token.type == Type::CurrentBank)
            bytes[token.position] = 4;
    }
}
