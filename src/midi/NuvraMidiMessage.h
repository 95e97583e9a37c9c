#pragma once

#include "midi/NuvraMidiMessageEx.h"
#include "midi/NuvraMidiMessageOwner.h"
#include "midi/NuvraMidiMessageType.h"
#include "shared/LuaFwd.h"

#include <atomic>

/** One MIDI message or a sequence of them, defined by a property tree and held as elements with
    real MIDI bytes. Changing a property rebuilds or patches the elements at once.

    The tree is for the message thread only, and is made when first asked for. Every other
    operation works on a mirror of its properties and may run on any thread, provided the caller
    serialises access (for an owned message: holds the owner's message lock).
*/
class NuvraMidiMessage : private juce::ValueTree::Listener
{
public:
    using Elements = std::vector<NuvraMidiMessageEx>;

    /** Holds the owner's message lock, if the message has one. */
    class ScopedLock
    {
    public:
        explicit ScopedLock(const NuvraMidiMessage& message);
        ~ScopedLock();

    private:
        const juce::CriticalSection* const lock;

        JUCE_DECLARE_NON_COPYABLE(ScopedLock)
    };

    NuvraMidiMessage();
    explicit NuvraMidiMessage(const juce::Identifier& treeType);
    explicit NuvraMidiMessage(const juce::MidiMessage& message);
    explicit NuvraMidiMessage(const juce::MemoryBlock& bytes);
    /** Text that is not hexadecimal gives a None message; see getInitializationResult(). */
    explicit NuvraMidiMessage(const juce::String& hexText);
    /** Throws luabind::cast_failed when the table holds anything but numbers. */
    explicit NuvraMidiMessage(const luabind::object& table);

    /** An independent message without an owner. The source's tree is neither read nor shared. */
    NuvraMidiMessage(const NuvraMidiMessage& other);
    NuvraMidiMessage& operator=(const NuvraMidiMessage&) = delete;
    ~NuvraMidiMessage() override;

    // The definition: message thread only.

    juce::ValueTree& getMidiTree();
    void setProperty(const juce::Identifier& name, const juce::var& value);
    const juce::var& getProperty(const juce::Identifier& name);
    void restoreState(const juce::ValueTree& savedState);

    // The bytes. These operations do not write the properties; setNumber and setValue never allocate.

    virtual void setChannel(int channel);
    virtual int getChannel() const;
    void setNumber(int number);
    int getNumber() const;
    void setValue(int value);
    int getValue() const;

    /** Needs no lock. */
    NuvraMidiMessageType getType() const { return messageType.load(std::memory_order_relaxed); }
    /** Rebuilds the elements for a type; an unknown number leaves them as they are. */
    void setMidiMessageType(int type);
    /** Replaces the elements by those of a multi-message list, unless the text is empty. */
    void setMultiMessageFromString(const juce::String& list);

    const Elements& getElements() const { return messageArray; }
    int getNumElements() const { return static_cast<int>(messageArray.size()); }

    /** The bytes of all elements, one after another. */
    juce::MemoryBlock getData() const;
    int getSize() const;
    juce::String toString() const;
    /** Element i at sample position i + 1. */
    juce::MidiBuffer getMidiBuffer() const;

    /** The bytes with 0xFF wherever the value goes, as of the last updateMessageData(). */
    const juce::MemoryBlock& getInputMask() const { return inputMask; }
    void updateMessageData();

    juce::Result getInitializationResult() const { return initializationResult; }

    virtual const NuvraGlobalVariables& getGlobalVariables() const;
    virtual NuvraSysexProcessor* getSysexProcessor() const { return nullptr; }

    // Reusing one message for a stream of incoming MIDI. These leave the tree and the input mask
    // alone and keep the storage: only SysEx data that needs a new buffer allocates.

    /** Becomes the message that the bytes describe, as the constructors from data do: a note-on
        without velocity turns into a note-off, and an unknown status byte into no elements.
    */
    void initializeFromData(const juce::uint8* data, int size);
    /** Appends the bytes unchanged as one more element; the first one decides the type. */
    void appendElement(const juce::uint8* data, int size);
    void clearElements();

protected:
    virtual const juce::CriticalSection* getLock() const { return nullptr; }
    /** Just after the ScopedLock has taken the lock. */
    virtual void lockEntered() const {}
    virtual void definitionChanged() {}

    int getChannelProperty() const { return channelProperty.load(std::memory_order_relaxed); }
    bool isChannelOverridden() const { return channelOverrideProperty.load(std::memory_order_relaxed); }

private:
    friend void mergeMidiData(const NuvraMidiMessage& source, NuvraMidiMessage& destination);

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void applyProperty(const juce::Identifier& property, const juce::var& value);
    void applyFormula();

    void initializeFromBlock(const juce::MemoryBlock& bytes);
    void setSysExElement(const juce::uint8* data, int size);
    void setElementValue(NuvraMidiMessageEx& element, int value);
    int getMultiValue() const;
    void setType(int type);

    juce::Identifier treeType;
    juce::ValueTree midiTree;

    // The mirror of the tree's properties.
    int typeProperty = None;
    std::atomic<bool> channelOverrideProperty{false};
    std::atomic<int> channelProperty{1};
    int numberProperty = 1;
    int valueProperty = 0;
    juce::String multiListProperty;
    juce::String formulaProperty;

    Elements messageArray;
    std::atomic<NuvraMidiMessageType> messageType{None};
    int multiNumber = 1;
    juce::MemoryBlock inputMask;
    juce::Result initializationResult = juce::Result::ok();

    // Within restoreState, message thread only: whether what the message matches has changed meanwhile.
    bool restoringTree = false, matchingChanged = false;
};
