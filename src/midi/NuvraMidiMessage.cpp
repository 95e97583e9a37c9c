#include "midi/NuvraMidiMessage.h"

#include "ids/NuvraIdentifiers.h"
#include "midi/NuvraSysexProcessor.h"
#include "plugin/NuvraLog.h"
#include "shared/LuaUtilities.h"
#include "shared/MidiUtilities.h"
#include "shared/Utilities.h"

namespace
{
constexpr int sysExStart = 0xf0;

int statusOf(const NuvraMidiMessageEx& element)
{
    return midiByteAt(element.message, 0);
}

/** Unlike getMidiMessageType, this takes only F0 for SysEx. */
NuvraMidiMessageType typeOfData(const juce::uint8* data, int size)
{
    const auto type = getMidiMessageType(data, size);
    return type == SysEx && midiByteAt(data, size, 0) != sysExStart ? None : type;
}

void setElementNumber(NuvraMidiMessageEx& element, int number)
{
    if (element.carriesParentNumber())
        element.setValue(number);
    else
        element.setNumber(number);
}

bool followsParentValue(const NuvraMidiMessageEx& element)
{
    return !element.carriesParentNumber() && !element.hasFixedValue() && element.getValue() >= 0;
}

void appendBytes(juce::MemoryBlock& block, const juce::MidiMessage& message)
{
    block.append(message.getRawData(), static_cast<size_t>(message.getRawDataSize()));
}
} // namespace

NuvraMidiMessage::ScopedLock::ScopedLock(const NuvraMidiMessage& message) : lock(message.getLock())
{
    if (lock != nullptr)
    {
        lock->enter();
        message.lockEntered();
    }
}

NuvraMidiMessage::ScopedLock::~ScopedLock()
{
    if (lock != nullptr)
        lock->exit();
}

NuvraMidiMessage::NuvraMidiMessage() : NuvraMidiMessage(Ids::midi) {}

NuvraMidiMessage::NuvraMidiMessage(const juce::Identifier& type) : treeType(type) {}

NuvraMidiMessage::NuvraMidiMessage(const juce::MidiMessage& message) : NuvraMidiMessage()
{
    initializeFromData(message.getRawData(), message.getRawDataSize());
    updateMessageData();
}

NuvraMidiMessage::NuvraMidiMessage(const juce::MemoryBlock& bytes) : NuvraMidiMessage()
{
    initializeFromBlock(bytes);
}

NuvraMidiMessage::NuvraMidiMessage(const juce::String& hexText) : NuvraMidiMessage()
{
    if (!isHexString(hexText))
    {
        logWarning("NuvraMidiMessage::ctor initial string is not a valid HEX data string");
        initializationResult = juce::Result::fail("Initial string is not a valid HEX data string");
        return;
    }

    const auto bytes = memoryBlockFromHexString(hexText);

    if (bytes.isEmpty())
    {
        logWarning("NuvraMidiMessage::ctor string passed to constructor resulted in zero size memory string:" +
                   hexText);
        initializationResult = juce::Result::fail("String passed to constructor resulted in zero size memory");
        return;
    }

    initializeFromBlock(bytes);
}

NuvraMidiMessage::NuvraMidiMessage(const luabind::object& table) : NuvraMidiMessage()
{
    const auto bytes = luaTableToMemoryBlock(table);
    initializeFromBlock(bytes);

    if (bytes.isEmpty())
        logWarning("NuvraMidiMessage::ctor LUA input data is zero size");
    else if (getType() == None)
        logWarning("NuvraMidiMessage::ctor LUA can't create midi message from input data: " +
                   memoryBlockToHexString(bytes));
}

NuvraMidiMessage::NuvraMidiMessage(const NuvraMidiMessage& other)
    : juce::ValueTree::Listener(), treeType(other.treeType), typeProperty(other.typeProperty),
      channelOverrideProperty(other.isChannelOverridden()), channelProperty(other.getChannelProperty()),
      numberProperty(other.numberProperty), valueProperty(other.valueProperty),
      multiListProperty(other.multiListProperty), formulaProperty(other.formulaProperty),
      messageArray(other.messageArray), messageType(other.getType()), multiNumber(other.multiNumber),
      inputMask(other.inputMask), initializationResult(other.initializationResult)
{
}

NuvraMidiMessage::~NuvraMidiMessage()
{
    midiTree.removeListener(this);
}

juce::ValueTree& NuvraMidiMessage::getMidiTree()
{
    if (!midiTree.isValid())
    {
        // Set one by one: a list made at once leaves room for as many again, in each modulator of a panel.
        midiTree = juce::ValueTree(treeType);
        midiTree.setProperty(Ids::midiMessageType, typeProperty, nullptr)
            .setProperty(Ids::midiMessageChannelOverride, isChannelOverridden(), nullptr)
            .setProperty(Ids::midiMessageChannel, getChannelProperty(), nullptr)
            .setProperty(Ids::midiMessageNuvraNumber, numberProperty, nullptr)
            .setProperty(Ids::midiMessageNuvraValue, valueProperty, nullptr)
            .setProperty(Ids::midiMessageMultiList, multiListProperty, nullptr)
            .setProperty(Ids::midiMessageSysExFormula, formulaProperty, nullptr);
        midiTree.addListener(this);
    }

    return midiTree;
}

void NuvraMidiMessage::setProperty(const juce::Identifier& name, const juce::var& value)
{
    getMidiTree().setProperty(name, value, nullptr);
}

const juce::var& NuvraMidiMessage::getProperty(const juce::Identifier& name)
{
    return getMidiTree().getProperty(name);
}

void NuvraMidiMessage::restoreState(const juce::ValueTree& savedState)
{
    // Each property still reaches the bytes as it arrives, but the matching is worked out once, from the whole state.
    {
        const juce::ScopedValueSetter<bool> restoring(restoringTree, true);
        matchingChanged = false;

        for (int i = 0; i < savedState.getNumProperties(); ++i)
        {
            const auto name = savedState.getPropertyName(i);
            setProperty(name, savedState[name]);
        }

        // Counted first, because the saved tree may be this message's own.
        for (int i = 0, count = savedState.getNumChildren(); i < count; ++i)
            getMidiTree().appendChild(savedState.getChild(i).createCopy(), nullptr);

        if (formulaProperty.isNotEmpty() && typeProperty != SysEx)
            setProperty(Ids::midiMessageSysExFormula, "");
    }

    if (matchingChanged)
    {
        {
            const ScopedLock lock(*this);
            updateMessageData();
        }
        definitionChanged();
    }
}

void NuvraMidiMessage::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != midiTree)
        return;

    // Where the value goes, the mask has wildcards.
    const bool affectsMatching = property != Ids::midiMessageNuvraValue;

    if (restoringTree)
    {
        const ScopedLock lock(*this);
        applyProperty(property, tree[property]);
        matchingChanged = matchingChanged || affectsMatching;
        return;
    }

    {
        const ScopedLock lock(*this);
        applyProperty(property, tree[property]);

        if (affectsMatching)
            updateMessageData();
    }

    if (affectsMatching)
        definitionChanged();
}

void NuvraMidiMessage::applyProperty(const juce::Identifier& property, const juce::var& value)
{
    if (property == Ids::midiMessageType)
    {
        typeProperty = value;
        setMidiMessageType(typeProperty);
        setNumber(numberProperty);
    }
    else if (property == Ids::midiMessageChannelOverride)
    {
        channelOverrideProperty = static_cast<bool>(value);
        setChannel(getChannelProperty());
    }
    else if (property == Ids::midiMessageChannel)
    {
        channelProperty = static_cast<int>(value);
        setChannel(getChannelProperty());
    }
    else if (property == Ids::midiMessageNuvraNumber)
    {
        numberProperty = value;
        setNumber(numberProperty);
    }
    else if (property == Ids::midiMessageNuvraValue)
    {
        valueProperty = value;
        setValue(valueProperty);
    }
    else if (property == Ids::midiMessageMultiList)
    {
        multiListProperty = value.toString();
        setMultiMessageFromString(multiListProperty);
        setNumber(numberProperty);
    }
    else if (property == Ids::midiMessageSysExFormula)
    {
        formulaProperty = value.toString();
        applyFormula();
    }
}

void NuvraMidiMessage::applyFormula()
{
    if (typeProperty != SysEx || formulaProperty.isEmpty())
        return;

    if (getSysexProcessor() != nullptr)
        messageArray.assign(1, tokeniseSysExFormula(formulaProperty));

    setValue(valueProperty);
}

void NuvraMidiMessage::setChannel(int channel)
{
    for (auto& element : messageArray)
        if (element.message.getRawDataSize() > 0 && statusOf(element) < sysExStart)
            writableMidiBytes(element.message)[0] =
                static_cast<juce::uint8>((statusOf(element) & 0xf0) | midiChannelNibble(channel));
}

int NuvraMidiMessage::getChannel() const
{
    const int status = messageArray.empty() ? sysExStart : statusOf(messageArray.front());

    if (status == sysExStart)
        return std::max(getChannelProperty(), 1);

    return status > sysExStart ? 1 : (status & 0x0f) + 1;
}

void NuvraMidiMessage::setNumber(int number)
{
    multiNumber = number;
    const auto type = getType();

    if (type == Multi)
    {
        for (auto& element : messageArray)
            setElementNumber(element, number);
    }
    else if (type != SysEx && type <= PitchWheel && !messageArray.empty())
    {
        setElementNumber(messageArray.front(), number);
    }
}

int NuvraMidiMessage::getNumber() const
{
    if (getType() == Multi)
        return multiNumber;

    if (getType() == SysEx || messageArray.size() != 1)
        return 1;

    const auto& element = messageArray.front();
    const bool hasNumber =
        getMidiMessageNumber(element.message) >= 0 || getMidiMessageType(element.message) == ProgramChange;

    return hasNumber ? element.getNumberFor(midiByteAt(element.message, 1)) : -1;
}

void NuvraMidiMessage::setValue(int value)
{
    const auto type = getType();

    if (type == Multi)
    {
        for (auto& element : messageArray)
            setElementValue(element, value);
    }
    else if (type <= PitchWheel && !messageArray.empty())
    {
        setElementValue(messageArray.front(), value);
    }
}

void NuvraMidiMessage::setElementValue(NuvraMidiMessageEx& element, int value)
{
    if (element.carriesParentNumber())
        return;

    if (statusOf(element) != sysExStart && getType() != SysEx)
        element.setValue(value);
    else if (auto* processor = getSysexProcessor())
        processor->processTokens(element.tokens, element.message, value, getChannel());
}

int NuvraMidiMessage::getValue() const
{
    const auto type = getType();

    if (type == Multi)
        return getMultiValue();

    if (messageArray.size() != 1)
        return type == SysEx ? 1 : 0;

    const auto& element = messageArray.front();
    return type == SysEx ? NuvraSysexProcessor::getValueFromData(element.tokens, element) : element.getValue();
}

int NuvraMidiMessage::getMultiValue() const
{
    // Fixed bytes, such as the null parameter that closes an NRPN, are no part of a value that
    // other elements carry.
    const bool skipFixed = std::any_of(messageArray.begin(), messageArray.end(), followsParentValue);
    int value = 0;

    for (const auto& element : messageArray)
        if (!element.carriesParentNumber() && !(skipFixed && element.hasFixedValue()))
            value |= element.getValuePart();

    return value & 0x3fff;
}

void NuvraMidiMessage::setMidiMessageType(int type)
{
    if (type == Multi)
    {
        setMultiMessageFromString(multiListProperty);
    }
    else if (juce::isPositiveAndBelow(type, numMidiMessageTypes))
    {
        const int channel = getChannel();
        messageArray.clear();

        if (type == SysEx && formulaProperty.isNotEmpty())
            messageArray.push_back(tokeniseSysExFormula(formulaProperty));
        else if (type != SysEx && type != None)
            messageArray.emplace_back(
                midiMessageOfType(static_cast<NuvraMidiMessageType>(type), channel, getNumber(), getValue()));
    }

    setType(type);
}

void NuvraMidiMessage::setMultiMessageFromString(const juce::String& list)
{
    if (list.isEmpty())
        return;

    const int channel = getChannel();
    const int number = getNumber();
    const int value = getValue();
    messageArray.clear();

    for (const auto& entry : juce::StringArray::fromTokens(list, ":", "\"'"))
        messageArray.push_back(parseMultiMessageEntry(entry, channel, number, value));
}

void NuvraMidiMessage::setType(int type)
{
    messageType.store(static_cast<NuvraMidiMessageType>(type), std::memory_order_relaxed);
}

juce::MemoryBlock NuvraMidiMessage::getData() const
{
    juce::MemoryBlock data;

    for (const auto& element : messageArray)
        appendBytes(data, element.message);

    return data;
}

int NuvraMidiMessage::getSize() const
{
    int size = 0;

    for (const auto& element : messageArray)
        size += element.message.getRawDataSize();

    return size;
}

juce::String NuvraMidiMessage::toString() const
{
    return memoryBlockToHexString(getData());
}

juce::MidiBuffer NuvraMidiMessage::getMidiBuffer() const
{
    juce::MidiBuffer buffer;
    int position = 0;

    for (const auto& element : messageArray)
        addMidiEvent(buffer, element.message, ++position);

    return buffer;
}

void NuvraMidiMessage::updateMessageData()
{
    // The usual message of one element takes its mask as made, rather than a copy of it.
    if (messageArray.size() == 1 && !messageArray.front().carriesParentNumber())
    {
        const auto& element = messageArray.front();
        inputMask = makeInputMask(element, element.tokens, getGlobalVariables());
        return;
    }

    inputMask.reset();

    for (const auto& element : messageArray)
    {
        if (element.carriesParentNumber())
        {
            appendBytes(inputMask, element.message);
        }
        else
        {
            const auto mask = makeInputMask(element, element.tokens, getGlobalVariables());
            inputMask.append(mask.getData(), mask.getSize());
        }
    }
}

const NuvraGlobalVariables& NuvraMidiMessage::getGlobalVariables() const
{
    return noGlobalVariables();
}

void NuvraMidiMessage::initializeFromBlock(const juce::MemoryBlock& bytes)
{
    initializeFromData(static_cast<const juce::uint8*>(bytes.getData()), static_cast<int>(bytes.getSize()));
    updateMessageData();
}

void NuvraMidiMessage::initializeFromData(const juce::uint8* data, int size)
{
    const auto type = typeOfData(data, size);
    const int number = getMidiMessageNumber(data, size);
    const int value = getMidiMessageValue(data, size);

    setType(type);
    typeProperty = type;
    channelProperty.store(value >= 0 ? (data[0] & 0x0f) + 1 : 1, std::memory_order_relaxed);
    multiNumber = numberProperty = number >= 0 ? number & 0x7f : 1;
    valueProperty = std::max(value, 0);

    if (type == None)
    {
        messageArray.clear();
    }
    else if (type == SysEx)
    {
        setSysExElement(data, size);
    }
    else
    {
        messageArray.clear();
        messageArray.emplace_back(midiMessageOfType(type, getChannelProperty(), numberProperty, valueProperty));
    }
}

void NuvraMidiMessage::setSysExElement(const juce::uint8* data, int size)
{
    // A turned knob sends SysEx of one size again and again, so the buffer can usually stay.
    const bool canReuse = messageArray.size() == 1 && statusOf(messageArray.front()) == sysExStart &&
                          messageArray.front().tokens.empty() && messageArray.front().message.getRawDataSize() == size;

    if (canReuse)
    {
        std::copy_n(data, size, writableMidiBytes(messageArray.front().message));
        return;
    }

    messageArray.clear();
    messageArray.emplace_back(midiMessageFromBytes(data, size));
}

void NuvraMidiMessage::appendElement(const juce::uint8* data, int size)
{
    if (messageArray.empty())
        setType(typeOfData(data, size));

    messageArray.emplace_back(midiMessageFromBytes(data, size));
}

void NuvraMidiMessage::clearElements()
{
    messageArray.clear();
    setType(None);
}
