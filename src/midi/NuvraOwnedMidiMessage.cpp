/*
 * Answers a message's questions about its surroundings by asking the owner afresh on each call,
 * while the bytes and the mask follow a new owner channel once setChannel runs.
 */
#include "midi/NuvraOwnedMidiMessage.h"

NuvraOwnedMidiMessage::NuvraOwnedMidiMessage(NuvraMidiMessageOwner& messageOwner) : owner(messageOwner) {}

NuvraOwnedMidiMessage::NuvraOwnedMidiMessage(NuvraMidiMessageOwner& messageOwner, const juce::Identifier& type)
    : NuvraMidiMessage(type), owner(messageOwner)
{
}

int NuvraOwnedMidiMessage::getChannel() const
{
    // The owner's channel is clamped, so 0 gives 1 and 17 gives 16; an overriding channel is
    // returned as stored.
    return isChannelOverridden() ? getChannelProperty() : juce::jlimit(1, 16, owner.getOwnerMidiChannel());
}

void NuvraOwnedMidiMessage::setChannel(int)
{
    const ScopedLock lock(*this);
    // Qualified, since a plain call would dispatch back here and recurse without end.
    NuvraMidiMessage::setChannel(getChannel());

    // The mask holds the status bytes, and a change of the owner's channel arrives only here.
    updateMessageData();
}

const NuvraGlobalVariables& NuvraOwnedMidiMessage::getGlobalVariables() const
{
    return owner.getGlobalVariables();
}

NuvraSysexProcessor* NuvraOwnedMidiMessage::getSysexProcessor() const
{
    return owner.getSysexProcessor();
}

const juce::CriticalSection* NuvraOwnedMidiMessage::getLock() const
{
    return owner.getMessageLock();
}

void NuvraOwnedMidiMessage::definitionChanged()
{
    owner.messageDefinitionChanged(*this);
}
