#pragma once

#include "midi/NuvraMidiMessage.h"

/** A modulator's message: its channel, SysEx processor, global variables and lock are its owner's. */
class NuvraOwnedMidiMessage : public NuvraMidiMessage
{
public:
    /** The owner must outlive the message; it is not called during construction. */
    explicit NuvraOwnedMidiMessage(NuvraMidiMessageOwner& messageOwner);
    NuvraOwnedMidiMessage(NuvraMidiMessageOwner& messageOwner, const juce::Identifier& type);

    /** The message's own channel while it overrides the owner's, else the owner's. Needs no lock. */
    int getChannel() const override;

    /** Ignores its argument and writes getChannel() into the bytes and the input mask.
        Takes the owner's message lock itself.
    */
    void setChannel(int) override;

    const NuvraGlobalVariables& getGlobalVariables() const override;
    NuvraSysexProcessor* getSysexProcessor() const override;

protected:
    const juce::CriticalSection* getLock() const override;
    void lockEntered() const override { owner.messageLockEntered(); }
    void definitionChanged() override;

private:
    NuvraMidiMessageOwner& owner;

    JUCE_DECLARE_NON_COPYABLE(NuvraOwnedMidiMessage)
};
