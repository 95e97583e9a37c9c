#pragma once

#include "shared/Juce.h"

class NuvraMidiMessage;
class NuvraSysexProcessor;

/** A panel's global variables: -1 means not set, and an index outside the array reads as 0. */
using NuvraGlobalVariables = juce::Array<int, juce::CriticalSection>;

/** What messages and SysEx processors without an owner see. */
inline const NuvraGlobalVariables& noGlobalVariables()
{
    static const NuvraGlobalVariables none;
    return none;
}

/** Gives owned messages their channel, SysEx processor and global variables. The three getters are
    called from any thread while a message is being filled, so they must not read a value tree.
*/
class NuvraMidiMessageOwner
{
public:
    virtual ~NuvraMidiMessageOwner() = default;

    virtual int getOwnerMidiChannel() = 0;
    virtual NuvraSysexProcessor* getSysexProcessor() = 0;
    virtual const NuvraGlobalVariables& getGlobalVariables() = 0;

    /** The lock under which other threads use the messages' bytes, or null when none does.
        A message holds it while it reacts to its tree and while a script uses it.
    */
    virtual const juce::CriticalSection* getMessageLock() { return nullptr; }

    /** Called by whoever has just taken the message lock through a message, before it uses the bytes. */
    virtual void messageLockEntered() {}

    /** Called on the message thread, outside the message lock, after a property that decides what
        incoming MIDI the message matches has changed (anything but its value).
    */
    virtual void messageDefinitionChanged(NuvraMidiMessage&) {}
};
