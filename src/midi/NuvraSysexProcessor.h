#pragma once

#include "midi/NuvraMidiMessageEx.h"
#include "midi/NuvraMidiMessageOwner.h"

NuvraSysexTokenType getSysExTokenType(const juce::String& item);

/** One token for each item of a formula such as "F0 41 1y xx z4 F7". */
NuvraSysexTokens splitSysExFormula(const juce::String& formula);

/** The element for a formula: its tokens, and its bytes before any value is filled in. */
NuvraMidiMessageEx tokeniseSysExFormula(const juce::String& formula);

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
