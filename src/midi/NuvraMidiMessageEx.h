#pragma once

#include "midi/NuvraSysexToken.h"
#include "shared/Juce.h"

/** One element of a NuvraMidiMessage: MIDI bytes, and the rules that tie them to the parent's
    number and value. The bytes are patched in place, so nothing here allocates.
*/
struct NuvraMidiMessageEx
{
    /** Override: the byte follows the parent's value (or number, for numberOverride). */
    static constexpr int followParent = -1;
    /** Value override: the value byte carries the parent's number. */
    static constexpr int parentNumberAsValue = -2;

    /** The empty SysEx message F0 F7. */
    NuvraMidiMessageEx();
    explicit NuvraMidiMessageEx(juce::MidiMessage midiMessage);

    int getNumberFor(int number) const;
    int getValueFor(int value) const;

    void setNumber(int number);
    void setValue(int value);

    /** The value in the bytes, after override and split; -1 for a system message. */
    int getValue() const;
    /** The bits that this element's bytes give to a value spread over several elements. */
    int getValuePart() const;

    bool carriesParentNumber() const { return valueOverride == parentNumberAsValue; }
    bool hasFixedValue() const { return valueOverride >= 0; }

    NuvraSplitKind valueSplit = NuvraSplitKind::ByteValue;
    NuvraSplitKind numberSplit = NuvraSplitKind::ByteValue;
    int valueOverride = followParent;
    int numberOverride = followParent;
    juce::MidiMessage message;
    /** One token per byte for an element made from a SysEx formula, otherwise empty. */
    NuvraSysexTokens tokens;
};
