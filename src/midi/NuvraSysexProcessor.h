#pragma once

#include "midi/NuvraMidiMessageEx.h"
#include "midi/NuvraMidiMessageOwner.h"

#include <array>

NuvraSysexTokenType getSysExTokenType(const juce::String& item);

/** One token for each item of a formula such as "F0 41 1y xx z4 F7". */
NuvraSysexTokens splitSysExFormula(const juce::String& formula);

/** The element for a formula: its tokens, and its bytes before any value is filled in. */
NuvraMidiMessageEx tokeniseSysExFormula(const juce::String& formula);

/** Where the bytes of a SysEx element may differ from those of a message that matches it, and what each of those
    carries of the value: all that taking a match needs, worked out once from the tokens and the input mask.
*/
struct NuvraSysExLayout
{
    static constexpr int maxPlaces = 7;

    /** Of size 0 unless there is one token for each byte and at most maxPlaces bytes vary. */
    static NuvraSysExLayout of(const NuvraMidiMessageEx& element, const juce::MemoryBlock& inputMask);

    /** What getValueFromData reads once the bytes have been merged into the element. */
    int valueOf(const juce::uint8* data) const
    {
        int value = 0;
        read(places, numPlaces, data, value);
        return value;
    }

    /** The bytes at the places, one to a byte, with a mark above them: never 0. */
    juce::uint64 pack(const juce::uint8* data) const
    {
        int value = 0;
        return read(places, numPlaces, data, value);
    }

    void unpack(juce::uint64 packed, juce::uint8* bytes) const;

    /** Both of the above in one pass over the first places of an array, also of atomics. */
    template <typename Places>
    static juce::uint64 read(const Places& places, int count, const juce::uint8* data, int& value)
    {
        juce::uint64 packed = 1;

        for (int i = count; --i >= 0;)
        {
            const juce::uint32 place = places[(size_t) i];
            const juce::uint32 byte = data[place & 0xffff];
            packed = packed << 8 | byte;
            value += (int) ((byte & (place >> 16 & 0xff)) << (place >> 24));
        }

        return packed;
    }

    bool operator==(const NuvraSysExLayout& other) const { return size == other.size && places == other.places; }
    bool operator!=(const NuvraSysExLayout& other) const { return !(*this == other); }

    /** At most 0xFFFF. */
    int size = 0;
    int numPlaces = 0;

    /** Each a position, then the mask and the shift that give the part of the value that its byte carries. */
    std::array<juce::uint32, maxPlaces> places{};
};

/** Fills the variable bytes and checksums of SysEx formulas. It has no changing state and never
    allocates; the caller serialises access to the message.
*/
class NuvraSysexProcessor
{
public:
    virtual ~NuvraSysexProcessor() = default;

    /** Does nothing unless there is exactly one token for each byte. */
    void processTokens(const NuvraSysexTokens& tokens, juce::MidiMessage& message, int value, int channel);

    /** Gathers the value from the bytes at the value tokens; missing bytes count as 0. */
    static int getValueFromData(const NuvraSysexTokens& tokens, const NuvraMidiMessageEx& element);

    virtual const NuvraGlobalVariables& getGlobalVariables();

protected:
    /** Writes the bytes that only a particular kind of processor knows; runs before the checksums. */
    virtual void fillProcessorTokens(const NuvraSysexTokens&, juce::uint8* /*bytes*/) {}

private:
    void fillTokenByte(const NuvraSysexToken& token, juce::uint8& byte, int value, int channel);
    static void computeChecksums(const NuvraSysexTokens& tokens, juce::uint8* bytes);
};

/** A panel's processor: it sees the panel's global variables and fills "tp" and "tb". */
class NuvraSysexProcessorOwned : public NuvraSysexProcessor
{
public:
    explicit NuvraSysexProcessorOwned(NuvraMidiMessageOwner& processorOwner) : owner(processorOwner) {}

    const NuvraGlobalVariables& getGlobalVariables() override;

protected:
    void fillProcessorTokens(const NuvraSysexTokens& tokens, juce::uint8* bytes) override;

private:
    NuvraMidiMessageOwner& owner;
};
