#include "midi/NuvraModulatorProcessor.h"

#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraEvaluationScopes.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "shared/MidiUtilities.h"
#include "shared/Threading.h"
#include "shared/Utilities.h"

namespace
{
constexpr double sendAtOnce = -1.0;

/** The processor's scope, with midiValue and midiNumber as they were received. By the time of the evaluation another
    thread may have rewritten the main message, and what a controller sends never reaches it.
*/
class ReceivedScope final : public juce::Expression::Scope
{
public:
    ReceivedScope(const Scope& processorScope, int value, int number)
        : base(processorScope), midiValue(value), midiNumber(number)
    {
    }

    juce::Expression getSymbolValue(const juce::String& symbol) const override
    {
        if (symbol == "midiValue")
            return juce::Expression(midiValue);

        return symbol == "midiNumber" ? juce::Expression(midiNumber) : base.getSymbolValue(symbol);
    }

    double evaluateFunction(const juce::String& name, const double* arguments, int numArguments) const override
    {
        return base.evaluateFunction(name, arguments, numArguments);
    }

    void visitRelativeScope(const juce::String& scopeName, Visitor& visitor) const override
    {
        base.visitRelativeScope(scopeName, visitor);
    }

private:
    const Scope& base;
    const double midiValue, midiNumber;
};

/** mergeMidiData for an incoming message of one element. */
void mergeMidiBytes(const juce::uint8* data, int size, NuvraMidiMessage& target)
{
    const auto& elements = target.getElements();
    if (elements.size() != 1)
    {
        logWarning("mergeMidiData two incompatible midi messages passed in (number of sub messages inside)");
        return;
    }

    // The element's bytes are the target's own; only their length is fixed.
    auto& bytes = const_cast<juce::MidiMessage&>(elements.front().message);

    // Notes, key pressure and controllers are matched by kind and number: other ones in the bytes mean that they were
    // matched on tables made before the target changed, and merging them would put its old number back.
    const int kind = data[0] & 0xf0;
    if (size == 3 && bytes.getRawDataSize() == 3 && kind >= 0x80 && kind <= 0xb0)
    {
        const auto* current = bytes.getRawData();
        if ((current[0] & 0xf0) != kind || current[1] != data[1])
            return;
    }
    std::copy_n(data, std::min(size, bytes.getRawDataSize()), writableMidiBytes(bytes));
}
} // namespace

NuvraModulatorProcessor::NuvraModulatorProcessor(NuvraModulator& modulator)
    : update(*this, modulator.getOwnerPanel().getUpdateGroup()), owner(modulator),
      host(modulator.getOwnerPanel().getManager().getProcessor()), mainMessage(*this),
      controllerMessage(*this, Ids::controllerMIDI)
{
}

NuvraModulatorProcessor::~NuvraModulatorProcessor()
{
    cancelPendingUpdate();
}

void NuvraModulatorProcessor::setValue(NuvraModulatorValue newValue, bool force, bool mute, bool post)
{
    const bool changed = storeIfChanged(newValue);
    if (!changed && !force)
        return;

    if (!mute)
        sendMidiMessage();

    if (post)
        triggerAsyncUpdate();

    if (changed)
        notifyHost();
}

void NuvraModulatorProcessor::updateNow()
{
    // One that another thread posted is taken along, or it would announce the value once more.
    if (isUpdatePending())
        handleUpdateNowIfNeeded();
    else
        handleAsyncUpdate();
}

void NuvraModulatorProcessor::setValueFromHost(float normalised)
{
    if (!storeIfChanged({truncateTo<int>(denormaliseValue(normalised, cell.minValue, cell.maxValue)), changedByHost}))
        return;

    if (isOnMessageThread())
        sendHostValue();
    else
        owner.getOwnerPanel().deferHostValue(owner);
}

void NuvraModulatorProcessor::sendHostValue()
{
    sendMidiMessage();
    triggerAsyncUpdate();
}

void NuvraModulatorProcessor::setValueFromMIDI(const NuvraMidiMessage& incoming, int deviceType)
{
    auto& target = *getMidiMessagePtr(deviceType);
    takeValueFromMidi(target, mergeIncoming(target, [&] { mergeMidiData(incoming, target); }));
}

void NuvraModulatorProcessor::setValueFromMIDI(const juce::uint8* data, int size, int deviceType)
{
    auto& target = *getMidiMessagePtr(deviceType);
    takeValueFromMidi(target, mergeIncoming(target, [&] { mergeMidiBytes(data, size, target); }));
}

void NuvraModulatorProcessor::takeValueFromMidi(NuvraMidiMessage& target, int candidate)
{
    if (cell.usesValueMap)
    {
        const int index = getIndexForMappedValue(candidate);
        candidate = index >= 0 ? index : getValue();
    }

    if (valueFromMidiHook.isCallable())
        candidate = getMethods().callForValue(valueFromMidiHook, &owner, target, candidate);

    if (acceptsFromMidi(cell, candidate) && storeIfChanged({candidate, changedByMidiIn}))
    {
        notifyHost();
        postUpdate(cell);
    }
}

bool NuvraModulatorProcessor::takeMidiValueDirectly(NuvraValueCell& ownCell, NuvraProcessor& ownHost,
                                                    const juce::uint8* data, int size, int value, int deviceType)
{
    jassert(&ownCell == &cell && &ownHost == &host && size > 0 && size <= 3);
    if (ownCell.takesDetours)
        return false;

    juce::uint32 packed = (juce::uint32) size << 24;
    for (int i = 0; i < size; ++i)
        packed |= (juce::uint32) data[i] << (8 * i);

    // Released before the value, so that whoever sees the value and takes the lock finds the bytes.
    ownCell.waitingBytes[deviceType == controllerDevice ? 1 : 0].store(packed, std::memory_order_release);
    return storeDirectly(ownCell, ownHost, value);
}

bool NuvraModulatorProcessor::takeSysExValueDirectly(NuvraProcessor& ownHost, const juce::uint8* data, int size,
                                                     int deviceType)
{
    jassert(&ownHost == &host);
    auto& road = sysExRoadOf(deviceType);
    if (road.stale.load(std::memory_order_relaxed))
        refreshSysExRoad(road, deviceType);

    const auto form = road.form.load(std::memory_order_relaxed);
    if ((int) (form & 0xffff) != size || road.cell.takesDetours)
        return false;

    int value = 0;
    road.waitingBytes.store(NuvraSysExLayout::read(road.places, (int) (form >> 16), data, value),
                            std::memory_order_release);
    return storeDirectly(road.cell, ownHost, value);
}

bool NuvraModulatorProcessor::storeDirectly(NuvraValueCell& ownCell, NuvraProcessor& ownHost, int value)
{
    if (!acceptsFromMidi(ownCell, value) || ownCell.value.load(std::memory_order_relaxed).value == value)
        return true;

    // A plain store, where the other roads compare and swap: a locked instruction for each target would keep the
    // targets of a message from overlapping. A change from another thread in between wins or loses as it would a
    // moment later, and is told of in either case.
    ownCell.value.store({value, changedByMidiIn}, std::memory_order_release);
    notifyHost(ownCell, ownHost);
    postUpdate(ownCell);
    return true;
}

void NuvraModulatorProcessor::refreshSysExRoad(SysExRoad& road, int deviceType)
{
    // Lowered before the definition is read, so that a change made meanwhile raises it again.
    if (!road.stale.exchange(false, std::memory_order_acq_rel))
        return;

    const ScopedBytesLock scopedLock(*this);
    road.store(layoutOf(*getMidiMessagePtr(deviceType)));
}

NuvraSysExLayout NuvraModulatorProcessor::layoutOf(const NuvraMidiMessage& target)
{
    const auto& elements = target.getElements();
    if (target.getType() != SysEx || elements.size() != 1)
        return {};

    return NuvraSysExLayout::of(elements.front(), target.getInputMask());
}

NuvraSysExLayout NuvraModulatorProcessor::SysExRoad::load() const
{
    NuvraSysExLayout layout;
    const auto packedForm = form.load(std::memory_order_relaxed);
    layout.size = (int) (packedForm & 0xffff);
    layout.numPlaces = (int) (packedForm >> 16);

    for (int i = 0; i < layout.numPlaces; ++i)
        layout.places[(size_t) i] = places[(size_t) i].load(std::memory_order_relaxed);

    return layout;
}

void NuvraModulatorProcessor::SysExRoad::store(const NuvraSysExLayout& layout)
{
    for (size_t i = 0; i < places.size(); ++i)
        places[i].store(layout.places[i], std::memory_order_relaxed);

    form.store((juce::uint32) layout.size | (juce::uint32) layout.numPlaces << 16, std::memory_order_relaxed);
}

void NuvraModulatorProcessor::mergeWaitingBytes() const
{
    for (size_t i = 0; i < cell.waitingBytes.size(); ++i)
    {
        if (cell.waitingBytes[i].load(std::memory_order_relaxed) == 0)
            continue;

        const auto packed = cell.waitingBytes[i].exchange(0, std::memory_order_acquire);
        const juce::uint8 bytes[] = {(juce::uint8) packed, (juce::uint8)(packed >> 8), (juce::uint8)(packed >> 16)};

        // A getter of the scripts' expressions is const; the messages are never const themselves.
        auto& target = const_cast<NuvraOwnedMidiMessage&>(i == 0 ? mainMessage : controllerMessage);
        const int channelInBytes = target.NuvraMidiMessage::getChannel();
        mergeMidiBytes(bytes, (int) (packed >> 24), target);

        if (target.NuvraMidiMessage::getChannel() != channelInBytes)
            target.setChannel(target.getChannel());
    }

    mergeWaitingSysEx();
}

void NuvraModulatorProcessor::mergeWaitingSysEx() const
{
    for (size_t i = 0; i < sysExRoads.size(); ++i)
    {
        auto& road = sysExRoads[i];
        if (road.waitingBytes.load(std::memory_order_relaxed) == 0)
            continue;

        const auto packed = road.waitingBytes.exchange(0, std::memory_order_acquire);
        auto& target = const_cast<NuvraOwnedMidiMessage&>(i == 0 ? mainMessage : controllerMessage);

        // Bytes matched a moment before the definition changed would land on places that now mean something else.
        const auto layout = road.load();
        if (layout != layoutOf(target))
            continue;

        auto& bytes = const_cast<juce::MidiMessage&>(target.getElements().front().message);
        layout.unpack(packed, writableMidiBytes(bytes));
    }
}

template <typename Merge>
int NuvraModulatorProcessor::mergeIncoming(NuvraMidiMessage& target, Merge&& merge)
{
    int value = 0, number = 0;
    const bool reverses = reverseExpression.isInUse();
    {
        const ScopedBytesLock scopedLock(*this);
        const int channelInBytes = target.NuvraMidiMessage::getChannel();
        merge();

        // The channel may have changed since the message was matched, and later sends must stay on the new one.
        if (target.NuvraMidiMessage::getChannel() != channelInBytes)
            target.setChannel(target.getChannel());

        value = target.getValue();
        if (reverses)
            number = target.getNumber();
    }

    if (!reverses)
        return value;

    return reverseExpression.evaluate(ReceivedScope(*this, value, number)).value_or(value);
}

bool NuvraModulatorProcessor::acceptsIndexFromMidi(int candidate) const
{
    const juce::ScopedLock scopedLock(lock);
    return candidate >= 0 && candidate <= valueMap.getNonMappedMax();
}

bool NuvraModulatorProcessor::storeIfChanged(NuvraModulatorValue newValue)
{
    auto old = cell.value.load();
    while (old.value != newValue.value)
        if (cell.value.compare_exchange_weak(old, newValue))
            return true;

    return false;
}

void NuvraModulatorProcessor::sendMidiMessage()
{
    if (mainMessage.getType() == None)
        return;

    const bool restoring = owner.getRestoreState();
    const auto ticket = ++nextTicket;
    const int midiValue = getValueForMidiMessage(getValue());

    const ScopedBytesLock scopedLock(*this);
    if (ticket < lastSentTicket)
        return;

    lastSentTicket = ticket;
    mainMessage.setValue(midiValue);

    if (!restoring && !muted)
        owner.getOwnerPanel().sendMidi(mainMessage, sendAtOnce);
}

void NuvraModulatorProcessor::postUpdate(NuvraValueCell& values)
{
    // A stream of values posts once: the update reads the value when it runs, after it has lowered the flag.
    if (!values.updatePosted.load(std::memory_order_relaxed))
        update.triggerAsyncUpdate();
}

void NuvraModulatorProcessor::noteDetours()
{
    // Any thread may set a value map. A bound hook that cannot be called yet only costs the long road, which checks.
    cell.takesDetours = reverseExpression.isInUse() || cell.usesValueMap || fromMidiHookBound;
}

int NuvraModulatorProcessor::getValueForMidiMessage(int value)
{
    if (const auto evaluated = forwardExpression.evaluate(*this))
        value = *evaluated;
    else if (cell.usesValueMap)
        value = getMappedValue(value);

    return valueForMidiHook.isCallable() ? getMethods().callForValue(valueForMidiHook, &owner, value) : value;
}

int NuvraModulatorProcessor::evaluateForward(int value)
{
    return forwardExpression.evaluate(*this).value_or(value);
}

int NuvraModulatorProcessor::evaluateReverse(int value)
{
    return reverseExpression.evaluate(*this).value_or(value);
}

void NuvraModulatorProcessor::notifyHost(const NuvraValueCell& values, NuvraProcessor& toTell)
{
    // Most of a large panel's exported modulators lie beyond what the host was told: those need no value worked out.
    if (const int index = values.hostIndex; toTell.knowsParameter(index))
        toTell.notifyHostOfParameter(index, normalisedValueOf(values));
}

float NuvraModulatorProcessor::getNormalisedValue() const
{
    return normalisedValueOf(cell);
}

float NuvraModulatorProcessor::normalisedValueOf(const NuvraValueCell& values)
{
    // Scripts and links may set a value outside the range, and a new modulator starts below it.
    return juce::jlimit(0.0f, 1.0f, normaliseValue(values.value.load().value, values.minValue, values.maxValue));
}

void NuvraModulatorProcessor::handleAsyncUpdate()
{
    if (owner.isDetached())
        return;

    auto& panel = owner.getOwnerPanel();
    const NuvraPanel::ScopedModulatorUse use(panel); // a listener may remove this modulator
    const auto [value, source] = getValueAndSource();

    // A forced change is announced even when the tree holds the value already.
    auto& tree = owner.getObjectTree();
    if (tree[Ids::modulatorValue].equalsWithSameType(value))
        tree.sendPropertyChangeMessage(Ids::modulatorValue);
    else
        tree.setProperty(Ids::modulatorValue, value, nullptr);

    if (owner.isDetached())
        return;

    const bool loading = owner.getRestoreState() || panel.getRestoreState() || panel.getBootstrapState();
    if (!loading && valueChangeHook.isCallable())
        getMethods().call(valueChangeHook, &owner, value, source);

    if (globalIndex >= 0)
        panel.setGlobalVariable(globalIndex, getValue());
}

void NuvraModulatorProcessor::deliverPendingValue()
{
    const auto [value, source] = getValueAndSource();
    if (source == changedByHost && owner.getProperty(Ids::modulatorValue) != juce::var(value))
        triggerAsyncUpdate();

    handleUpdateNowIfNeeded();
}

NuvraMidiMessage* NuvraModulatorProcessor::getMidiMessagePtr(int deviceType)
{
    return deviceType == controllerDevice ? &controllerMessage : &mainMessage;
}

int NuvraModulatorProcessor::getMappedValue(int index) const
{
    const juce::ScopedLock scopedLock(lock);
    return valueMap.getMappedValue(index);
}

int NuvraModulatorProcessor::getMaxMapped() const
{
    const juce::ScopedLock scopedLock(lock);
    return valueMap.getMappedMax();
}

int NuvraModulatorProcessor::getMinMapped() const
{
    const juce::ScopedLock scopedLock(lock);
    return valueMap.getMappedMin();
}

int NuvraModulatorProcessor::getIndexForMappedValue(int mappedValue) const
{
    const juce::ScopedLock scopedLock(lock);
    return valueMap.getIndexForValue(mappedValue);
}

void NuvraModulatorProcessor::setValueMap(const NuvraValueMap& map)
{
    {
        const juce::ScopedLock scopedLock(lock);
        valueMap.copyFrom(map);
        cell.usesValueMap = true;
    }
    noteDetours();

    owner.setProperty(Ids::modulatorMax, valueMap.getNonMappedMax());
    owner.setProperty(Ids::modulatorMin, 0);
}

const NuvraValueMap& NuvraModulatorProcessor::setValueMap(const juce::String& text)
{
    NuvraValueMap parsed;
    parsed.parseString(text);
    setValueMap(parsed);
    return valueMap;
}

juce::Expression NuvraModulatorProcessor::getSymbolValue(const juce::String& symbol) const
{
    return juce::Expression(readSymbol(symbol));
}

double NuvraModulatorProcessor::readSymbol(const juce::String& symbol) const
{
    if (symbol == "modulatorValue")
        return getValue();
    if (symbol == "modulatorMappedValue")
        return getValueMapped();
    if (symbol == "modulatorMax")
        return cell.maxValue;
    if (symbol == "modulatorMin")
        return cell.minValue;
    if (symbol == "modulatorMappedMax")
        return getMaxMapped();
    if (symbol == "modulatorMappedMin")
        return getMinMapped();
    if (symbol == "vstIndex")
        return owner.getVstIndex();

    const ScopedBytesLock scopedLock(*this);
    if (symbol == "midiValue")
        return mainMessage.getValue();

    return symbol == "midiNumber" ? mainMessage.getNumber() : 1.0;
}

double NuvraModulatorProcessor::evaluateFunction(const juce::String& name, const double* arguments,
                                                 int numArguments) const
{
    return owner.getOwnerPanel().evaluateExpressionFunction(name, arguments, numArguments);
}

void NuvraModulatorProcessor::visitRelativeScope(const juce::String& scopeName, Visitor& visitor) const
{
    if (scopeName == "panel")
        visitor.visit(owner.getOwnerPanel().getPanelEvaluationScope());
    else if (scopeName == "global")
        visitor.visit(owner.getOwnerPanel().getGlobalEvaluationScope());
}

int NuvraModulatorProcessor::getOwnerMidiChannel()
{
    return owner.getOwnerPanel().getOwnerMidiChannel();
}

NuvraSysexProcessor* NuvraModulatorProcessor::getSysexProcessor()
{
    return owner.getOwnerPanel().getSysexProcessor();
}

const NuvraGlobalVariables& NuvraModulatorProcessor::getGlobalVariables()
{
    return owner.getOwnerPanel().getGlobalVariables();
}

void NuvraModulatorProcessor::messageDefinitionChanged(NuvraMidiMessage& message)
{
    sysExRoadOf(&message == &controllerMessage ? controllerDevice : inputDevice)
        .stale.store(true, std::memory_order_release);
    owner.getOwnerPanel().modulatorMessageChanged();
}

NuvraLuaMethodManager& NuvraModulatorProcessor::getMethods() const
{
    return owner.getOwnerPanel().getMethodManager();
}
