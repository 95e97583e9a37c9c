#pragma once

#include "lua/NuvraLuaMethodSlot.h"
#include "midi/NuvraMidiTypes.h"
#include "midi/NuvraModulatorExpression.h"
#include "midi/NuvraModulatorValue.h"
#include "midi/NuvraOwnedMidiMessage.h"
#include "midi/NuvraSysexProcessor.h"
#include "midi/NuvraValueMap.h"
#include "shared/NuvraCoalescedUpdate.h"

class NuvraLuaMethodManager;
class NuvraModulator;
class NuvraProcessor;

/** A modulator's value engine. Every change of the value ends here, becomes MIDI, reaches the host, and is written into
    the modulator's tree by the asynchronous update. That update is coalesced: however many values arrive before it
    runs, the tree, the control, the Lua method and the global variable hear once, of the latest. It is delivered by
    the panel's share of the process's update dispatcher, once per frame at most, not by a message of its own.

    The value changes and the getters may be called on any thread that holds no lock but the Lua call lock; of the
    changes, the audio thread may only use setValueFromHost. The configuration belongs to the message thread.
*/
class NuvraModulatorProcessor final : public juce::Expression::Scope, public NuvraMidiMessageOwner
{
public:
    explicit NuvraModulatorProcessor(NuvraModulator& owner);
    ~NuvraModulatorProcessor() override;

    // Value changes

    /** An unchanged value is ignored unless forced; then it is only sent and announced again. Without the post, the
        message thread caller announces it with updateNow.
    */
    void setValue(NuvraModulatorValue newValue, bool force = false, bool mute = false, bool post = true);

    /** Brings the tree up to date at once, whether or not an update was posted. Message thread. */
    void updateNow();

    /** Off the message thread this only stores the value, and the panel's worker calls sendHostValue. */
    void setValueFromHost(float normalised);
    void sendHostValue();

    void setValueFromMIDI(const NuvraMidiMessage& incoming, int deviceType = inputDevice);

    /** The same for an incoming message of one element, given as the bytes that such a NuvraMidiMessage would hold.
        The comparators use it, so that nothing is built for a message and each modulator costs one lock.
    */
    void setValueFromMIDI(const juce::uint8* data, int size, int deviceType = inputDevice);

    /** The comparators' shortest road, taking no lock: for a message of at most three bytes whose value is the value,
        and whose bytes the target message takes whole as they are. The bytes wait for whoever takes the message lock
        next, who merges them before using the message. False, having done nothing, when a reverse expression, a
        value map or a hook needs the road above.

        The cell and the host are this processor's own, which the comparators keep at hand: unless the tree must hear
        of the change, the processor's memory is not touched, and a match of thousands of modulators stays within
        their cells.
    */
    bool takeMidiValueDirectly(NuvraValueCell& ownCell, NuvraProcessor& ownHost, const juce::uint8* data, int size,
                               int value, int deviceType = inputDevice);

    /** The same road for a SysEx message of the size of the target's one element. What the value is made of, and
        which bytes may differ from the target's, is worked out from the target's formula when it changes; those bytes
        wait to be merged as above. False, having done nothing, for a message of another form, or when a detour needs
        the road above.
    */
    bool takeSysExValueDirectly(NuvraProcessor& ownHost, const juce::uint8* data, int size,
                                int deviceType = inputDevice);

    /** Holds the value and what takeMidiValueDirectly uses. */
    NuvraValueCell& getValueCell() const { return cell; }

    /** Writes the current value into the main message and, unless muted or restoring, hands that to the panel. */
    void sendMidiMessage();

    int getValueForMidiMessage(int value);

    /** The argument is the result while no expression is set; an expression reads the state through its symbols. */
    int evaluateForward(int value);
    int evaluateReverse(int value);

    // Lock-free reading

    int getValue() const { return cell.value.load().value; }
    NuvraModulatorValue getValueAndSource() const { return cell.value; }
    int getMaxValue() const { return cell.maxValue; }
    int getMinValue() const { return cell.minValue; }

    /** Within 0 to 1; 0 for an empty range. */
    float getNormalisedValue() const;

    /** Hold a NuvraMidiMessage::ScopedLock while using the message's bytes. */
    NuvraMidiMessage* getMidiMessagePtr(int deviceType = inputDevice);

    // The value map

    int getValueMapped() const { return getMappedValue(getValue()); }
    int getMaxMapped() const;
    int getMinMapped() const;
    int getIndexForMappedValue(int mappedValue) const;

    // Configuration

    void setForwardExpression(const juce::String& text) { forwardExpression.setText(text); }
    void setReverseExpression(const juce::String& text)
    {
        reverseExpression.setText(text);
        noteDetours();
    }
    void setMaxValue(int value) { cell.maxValue = value; }
    void setMinValue(int value) { cell.minValue = value; }
    void setMute(bool shouldMute) { muted = shouldMute; }
    void setLinkedToGlobal(bool linked, int index) { globalIndex = linked ? index : -1; }

    /** The modulator's host parameter while it is exported, else -1. */
    void setHostIndex(int index) { cell.hostIndex = index; }

    /** From now on the value is an index into the map. Sets modulatorMax and modulatorMin. */
    void setValueMap(const NuvraValueMap& map);
    const NuvraValueMap& setValueMap(const juce::String& text);

    void bindValueChangeHook(NuvraLuaMethod* method) { valueChangeHook.bind(method); }
    void bindValueForMidiHook(NuvraLuaMethod* method) { valueForMidiHook.bind(method); }
    void bindValueFromMidiHook(NuvraLuaMethod* method)
    {
        valueFromMidiHook.bind(method);
        fromMidiHookBound = method != nullptr;
        noteDetours();
    }

    /** Writes the value into the tree and tells the Lua method and the global variable. Message thread. */
    void handleAsyncUpdate();

    /** Posting is lock-free and allocation-free, from any thread. */
    void triggerAsyncUpdate() { update.triggerAsyncUpdate(); }
    void cancelPendingUpdate() { update.cancelPendingUpdate(); }
    bool isUpdatePending() const { return update.isUpdatePending(); }
    void handleUpdateNowIfNeeded() { update.handleUpdateNowIfNeeded(); }

    /** Brings the tree up to date at once, also with a host value that the panel's worker has not reached yet. */
    void deliverPendingValue();

    juce::String getScopeUID() const override { return "mProcessor"; }
    juce::Expression getSymbolValue(const juce::String& symbol) const override;
    double evaluateFunction(const juce::String& name, const double* arguments, int numArguments) const override;
    void visitRelativeScope(const juce::String& scopeName, Visitor& visitor) const override;

    int getOwnerMidiChannel() override;
    NuvraSysexProcessor* getSysexProcessor() override;
    const NuvraGlobalVariables& getGlobalVariables() override;
    const juce::CriticalSection* getMessageLock() override { return &lock; }
    void messageLockEntered() override { mergeWaitingBytes(); }
    void messageDefinitionChanged(NuvraMidiMessage&) override;

private:
    /** The message lock, with the bytes that wait merged into the messages. */
    class ScopedBytesLock
    {
    public:
        explicit ScopedBytesLock(const NuvraModulatorProcessor& processor) : scopedLock(processor.lock)
        {
            processor.mergeWaitingBytes();
        }

    private:
        const juce::ScopedLock scopedLock;
    };

    /** For the main or the controller message: the layout of its SysEx element, and the bytes at its places that a
        match left to merge, with a mark above them (0 for none). Only the matching thread writes the layout, under
        the lock; it reads it alone, or others under the lock.
    */
    struct alignas(64) SysExRoad
    {
        /** The processor's, at hand in the same line. */
        NuvraValueCell& cell;
        std::atomic<juce::uint64> waitingBytes{0};
        /** The layout's size, and its number of places above 16 bits. */
        std::atomic<juce::uint32> form{0};
        /** The definition changed since the layout was worked out. */
        std::atomic<bool> stale{true};
        std::array<std::atomic<juce::uint32>, NuvraSysExLayout::maxPlaces> places{};

        NuvraSysExLayout load() const;
        void store(const NuvraSysExLayout& layout);
    };

    SysExRoad& sysExRoadOf(int deviceType) const { return sysExRoads[deviceType == controllerDevice ? 1 : 0]; }
    void refreshSysExRoad(SysExRoad& road, int deviceType);
    static NuvraSysExLayout layoutOf(const NuvraMidiMessage& target);

    /** The lock is held. */
    void mergeWaitingBytes() const;
    void mergeWaitingSysEx() const;

    /** The end of both direct roads: the bytes wait already. True. */
    bool storeDirectly(NuvraValueCell& ownCell, NuvraProcessor& ownHost, int value);

    /** False, with the old source kept, when the value is the current one. */
    bool storeIfChanged(NuvraModulatorValue newValue);
    bool acceptsFromMidi(const NuvraValueCell& values, int candidate) const
    {
        return values.usesValueMap ? acceptsIndexFromMidi(candidate)
                                   : values.minValue <= candidate && candidate <= values.maxValue;
    }
    bool acceptsIndexFromMidi(int candidate) const;
    /** Merges the bytes into the target and returns its new value, passed through the reverse expression. */
    template <typename Merge>
    int mergeIncoming(NuvraMidiMessage& target, Merge&& merge);
    void takeValueFromMidi(NuvraMidiMessage& target, int candidate);
    void postUpdate(NuvraValueCell& values);
    void noteDetours();
    void notifyHost() const { notifyHost(cell, host); }
    static void notifyHost(const NuvraValueCell& values, NuvraProcessor& toTell);
    static float normalisedValueOf(const NuvraValueCell& values);
    int getMappedValue(int index) const;
    double readSymbol(const juce::String& symbol) const;
    NuvraLuaMethodManager& getMethods() const;

    // Declared first, so that the cell is returned after every other member has gone.
    const NuvraValueCell::Owned ownedCell;
    NuvraValueCell& cell = ownedCell.get();

    mutable std::array<SysExRoad, 2> sysExRoads{{{cell}, {cell}}};

    /** Pending while the cell's flag is raised, so that a match finds it at hand. */
    struct Update final : NuvraCoalescedUpdate
    {
        Update(NuvraModulatorProcessor& owner, NuvraCoalescedUpdate::Group& group)
            : NuvraCoalescedUpdate(group, owner.cell.updatePosted), processor(owner)
        {
        }
        void handleAsyncUpdate() override { processor.handleAsyncUpdate(); }
        NuvraModulatorProcessor& processor;
    };
    Update update;

    NuvraModulator& owner;

    /*  Guards the bytes of both messages, the value map and lastSentTicket.

        Lock order: the panel's Lua call lock, then this one, then those of the global variables and the output queues.
        A script holds the call lock while it uses a modulator, so this lock is never held while a hook runs or an
        expression is evaluated (setGlobal calls Lua). Nor is it held together with another modulator's.
    */
    juce::CriticalSection lock;

    std::atomic<bool> muted{false}, fromMidiHookBound{false};
    NuvraProcessor& host;
    int globalIndex = -1;

    // Sends are numbered, so that one held up by a hook cannot overtake a newer value.
    std::atomic<juce::uint64> nextTicket{0};
    juce::uint64 lastSentTicket = 0;

    NuvraModulatorExpression forwardExpression{"Forward", "modulatorValue"};
    NuvraModulatorExpression reverseExpression{"Reverse", "midiValue"};
    NuvraOwnedMidiMessage mainMessage, controllerMessage;
    NuvraLuaMethodSlot valueChangeHook, valueForMidiHook, valueFromMidiHook;
    NuvraValueMap valueMap;

    JUCE_DECLARE_NON_COPYABLE(NuvraModulatorProcessor)
};
