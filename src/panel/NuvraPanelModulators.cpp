/*
 * Looks after a panel's modulators, their name index, its radio groups and its global variables.
 * Adding and removing keep the list, the index, the tree, the manager and the MIDI threads in
 * step, and the index is guarded by the list's own lock. A removed modulator is first detached and
 * retired; it is deleted once no ScopedModulatorUse is left and scripts are held. Changes to
 * globals are queued under a lock and reported to the script outside it, directly on the message
 * thread or through an async update from other threads.
 */
#include "components/NuvraComponent.h"
#include "components/NuvraComponentFactory.h"
#include "dialogs/NuvraMIDISettingsDialog.h"
#include "lua/NuvraLuaManager.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraPanelMIDIInputThread.h"
#include "panel/NuvraHostValueSender.h"
#include "panel/NuvraPanelMethods.h"
#include "panel/NuvraPanelWindowManager.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraManagerWindowManager.h"
#include "plugin/NuvraVstIndexMap.h"
#include "shared/Listeners.h"
#include "shared/Threading.h"

namespace
{
void switchOff(NuvraComponent& radioMember)
{
    radioMember.setToggleState(false, false);

    // Its value must follow, or a program would store two members as on; restoring keeps MIDI and its method out of it.
    auto& modulator = radioMember.getOwner();
    modulator.setRestoreState(true);
    modulator.getProcessor().setValue({0, changedByGUI});
    // The value has to be applied while the restore state is still on; left to a later update, it
    // would count as an ordinary change.
    modulator.getProcessor().handleUpdateNowIfNeeded();
    modulator.setRestoreState(false);

    modulator.setProperty(Ids::modulatorValue, false);
}

/** Only these globals are written to the property when they change. */
constexpr int numStoredGlobals = 64;
} // namespace

NuvraModulator* NuvraPanel::createNewModulator(const juce::Identifier& componentType)
{
    // Static components take no index from the host's map; the others get the next one.
    auto* modulator = NuvraComponentFactory::isStaticComponentType(componentType)
                          ? new NuvraModulator(*this)
                          : new NuvraModulator(*this, manager.getVstIndexMap().getNextIndex());
    // Also makes the host's name for it, which its constructor left to this. A restore replaces the name at once, so
    // the text is made once for all.
    static const juce::String firstName("modulator-1");
    modulator->setProperty(Ids::name, getUniqueModulatorName(firstName));
    addModulator(modulator);
    return modulator;
}

void NuvraPanel::addModulator(NuvraModulator* modulator)
{
    hostValueSender->reserve(modulators.size() + 1);
    modulators.add(modulator);
    // Must precede modulatorRenamed(), which ignores a modulator that has no entry here.
    indexedNames.insert(modulator);
    modulatorRenamed(*modulator);

    manager.addModulator(modulator);
    panelTree.appendChild(modulator->getObjectTree(), nullptr);
    modulatorMessageChanged();

    callNewestFirst(listeners, [&](Listener& listener) { listener.modulatorAdded(modulator); });
}

void NuvraPanel::removeModulator(NuvraModulator* modulator)
{
    // Covers a modulator of another panel and a second removal of the same one.
    if (!modulators.contains(modulator))
        return;

    manager.removeModulator(modulator);
    registerComponent(modulator->getComponent(), false);
    // Told while the modulator is still in the list and the name index, so listeners can still
    // look it up.
    callNewestFirst(listeners, [&](Listener& listener) { listener.modulatorRemoved(modulator); });
    panelTree.removeChild(modulator->getObjectTree(), nullptr);

    // The false keeps the object alive: ownership passes to retiredModulators below.
    modulators.removeObject(modulator, false);
    removeFromNameIndex(*modulator);
    hostValueSender->remove(*modulator);
    inputThread->removeModulator(*modulator);
    controllerThread->removeModulator(*modulator);
    modulator->detach();

    // Waiting for a thread that still uses it could deadlock: that thread may be waiting for Lua, which called us.
    retiredModulators.add(modulator);
    // Set before the count of uses is read, while a use that ends lowers the count before it reads
    // this flag. Whichever comes second sees the other, so a retired modulator is not forgotten.
    hasRetiredModulators = true;
    deleteRetiredModulators();
}

void NuvraPanel::deleteRetiredModulators()
{
    // While one is in use nothing is deleted; the last use to end posts an update.
    if (modulatorUses != 0 || !hasRetiredModulators)
        return;

    // A hook that starts just now can still reach a modulator that its script has kept.
    const auto noHookRuns = NuvraLuaManager::holdScripts(*this);

    // The flag is taken back only now that scripts are held, and the exchange lets one caller do
    // the clearing.
    if (hasRetiredModulators.exchange(false))
        retiredModulators.clear();
}

NuvraPanel::ScopedModulatorUse::~ScopedModulatorUse()
{
    // Deletion is left to the message thread, since a use may end on the audio thread, as it does
    // in NuvraPanelProcessor::processBlock().
    if (--panel.modulatorUses == 0 && panel.hasRetiredModulators)
        panel.triggerAsyncUpdate();
}

juce::String NuvraPanel::getUniqueModulatorName(const juce::String& proposedName) const
{
    // A restored panel keeps its names as saved, even repeated ones; getModulatorByName() copes
    // with those.
    if (restoring)
        return proposedName;

    // For "modulator-1" the base is "modulator" and the number 1; if 1 and 2 are taken, the result
    // is "modulator-3". Without a hyphen both parts are the whole name and the number is 0, so a
    // taken "knob" becomes "knob-1". A name ending in a hyphen starts from the number of
    // modulators.
    const auto suffix = proposedName.fromLastOccurrenceOf("-", false, false);
    const auto base = suffix.isEmpty() ? proposedName : proposedName.upToLastOccurrenceOf("-", false, false);
    juce::int64 number = suffix.isEmpty() ? modulators.size() : suffix.getIntValue();

    auto candidate = suffix.isEmpty() ? base + "-" + juce::String(number) : proposedName;
    while (getModulatorByName(candidate) != nullptr)
        candidate = base + "-" + juce::String(++number);
    return candidate;
}

// --- Look-ups ---

void NuvraPanel::modulatorRenamed(NuvraModulator& modulator)
{
    auto* const indexed = indexedNames.find(&modulator);
    // Not added yet or already removed; addModulator() calls again once there is an entry.
    if (indexed == nullptr)
        return;

    manager.getVstIndexMap().sendChangeMessage();

    auto name = modulator.getProperty(Ids::name).toString();
    const juce::ScopedLock lock(modulators.getLock());

    // A new modulator comes with an empty name, under which it is not listed yet.
    if (const auto listed = modulatorsByName.find(*indexed); listed != modulatorsByName.end())
    {
        if (*indexed == name && listed->second.count(&modulator) > 0)
            return;

        // Listed alone, it takes its entry along to the new name rather than freeing it and making another.
        if (listed->second.size() == 1 && listed->second.count(&modulator) > 0)
        {
            auto entry = modulatorsByName.extract(listed);
            entry.key() = name;
            // The insertion fails if another modulator already has the new name. This one then
            // joins that entry: renaming A from "a" to an existing "b" leaves both under "b".
            if (const auto moved = modulatorsByName.insert(std::move(entry)); !moved.inserted)
                moved.position->second.insert(&modulator);

            *indexed = std::move(name);
            return;
        }

        // Under a shared name just this modulator is struck off and the others keep answering to
        // it. An entry left empty is erased, as a look-up expects at least one member.
        if (listed->second.erase(&modulator) > 0 && listed->second.empty())
            modulatorsByName.erase(listed);
    }

    // Creates the entry if the name is new. The stored name must change under the same lock,
    // because the next rename or removal finds the entry through it.
    modulatorsByName[name].insert(&modulator);
    *indexed = std::move(name);
}

void NuvraPanel::removeFromNameIndex(NuvraModulator& modulator)
{
    const juce::ScopedLock lock(modulators.getLock());

    const auto* indexed = indexedNames.find(&modulator);
    if (indexed == nullptr)
        return;

    // Searched by the name it was listed under, which may differ from its current property.
    const auto listed = modulatorsByName.find(*indexed);
    if (listed != modulatorsByName.end() && listed->second.erase(&modulator) > 0 && listed->second.empty())
        modulatorsByName.erase(listed);
    // Erased last, because indexed points into this map.
    indexedNames.erase(&modulator);
}

NuvraModulator* NuvraPanel::getModulatorByName(const juce::String& name) const
{
    const juce::ScopedLock lock(modulators.getLock());

    const auto entry = modulatorsByName.find(name);
    if (entry == modulatorsByName.end())
        return nullptr;

    const auto& named = entry->second;
    if (named.size() == 1)
        return *named.begin();

    // A saved panel may repeat a name; the first in panel order answers to it.
    for (auto* modulator : modulators)
        if (named.count(modulator) > 0)
            return modulator;
    return nullptr;
}

juce::Array<NuvraModulator*> NuvraPanel::getModulators() const
{
    const juce::ScopedLock lock(modulators.getLock());
    // A copy, so callers can loop over it without the lock while the list changes. The pointers
    // alone do not keep a modulator alive.
    return {modulators.begin(), modulators.size()};
}

juce::Array<NuvraModulator*> NuvraPanel::getModulatorsWithProperty(const juce::Identifier& name,
                                                                   const juce::var& value) const
{
    juce::Array<NuvraModulator*> found;
    for (auto* modulator : modulators)
    {
        if (modulator->getProperty(name) == value)
            found.add(modulator);
        // The component's properties count as well, so a modulator is listed twice if both it and
        // its component match.
        if (const auto* component = modulator->getComponent(); component && component->getProperty(name) == value)
            found.add(modulator);
    }
    return found;
}

juce::Array<NuvraModulator*> NuvraPanel::getModulatorsByUIType(const juce::Identifier& componentType) const
{
    auto found = getModulators();
    found.removeIf([&](NuvraModulator* modulator) { return modulator->getComponentType() != componentType; });
    return found;
}

juce::Array<NuvraModulator*> NuvraPanel::getSysExModulators() const
{
    auto found = getModulators();
    found.removeIf(
        [](NuvraModulator* modulator)
        {
            const auto* message = modulator->getMidiMessage(inputDevice);
            return message == nullptr || message->getType() != NuvraMidiMessageType::SysEx;
        });
    return found;
}

// --- What modulators report ---

void NuvraPanel::modulatorValueChanged(NuvraModulator& modulator)
{
    callMethod(modulatorValueChangedMethod, &modulator, modulator.getModulatorValue());
    callNewestFirst(listeners, [&](Listener& listener) { listener.modulatorChanged(&modulator); });
}

void NuvraPanel::modulatorMessageChanged()
{
    // Each thread has a comparator of its own, so a change must reach both.
    inputThread->rebuildComparator(editMode);
    controllerThread->rebuildComparator(editMode);
}

void NuvraPanel::deferHostValue(NuvraModulator& modulator)
{
    hostValueSender->add(modulator);
}

// --- Components ---

bool NuvraPanel::checkRadioGroup(NuvraComponent* component, bool toggleState)
{
    // The answer is true on every path; the work lies in what happens to the other members.
    if (component == nullptr || !component->isToggleButton())
        return true;

    const int group = component->getRadioGroupId();
    if (group <= 0)
        return true;

    // A copy: switching a member off runs scripts, which may change the group.
    for (const auto& entry : juce::Array(radioComponents))
    {
        auto* member = dynamic_cast<NuvraComponent*>(entry.getComponent());
        if (member == component)
        {
            // A member that is switched off itself is put back on, so a click on the active button
            // cannot leave the group without one. Switching B on while A is on turns A off
            // instead.
            if (!toggleState)
                member->setToggleState(true, false);
        }
        else if (member != nullptr && toggleState && member->getRadioGroupId() == group && member->getToggleState())
            switchOff(*member);
    }
    return true;
}

void NuvraPanel::registerComponent(NuvraComponent* component, bool add)
{
    if (add)
        radioComponents.addIfNotAlreadyThere(component);
    else
        radioComponents.removeIf([component](const auto& entry) { return entry.getComponent() == component; });
}

void NuvraPanel::performComponentInternalFunction(NuvraComponent* component)
{
    enum InternalFunction
    {
        midiDeviceSelection = 1,
        midiMonitor
    };

    // A null component counts as 0 and does nothing.
    switch (component != nullptr ? (int) component->getProperty(Ids::componentInternalFunction) : 0)
    {
    case midiDeviceSelection: showMIDISettingsDialog(*this); break;
    case midiMonitor: manager.getWindowManager().showWindow(NuvraManagerWindowManager::MidiMonWindow); break;
    default: break;
    }
}

// --- Global variables ---

void NuvraPanel::setGlobalVariable(int index, int value)
{
    {
        const juce::ScopedLock lock(globalVariables.getLock());
        // The valid range is the current size of the list. An index outside it is ignored and
        // reports no change.
        if (!juce::isPositiveAndBelow(index, globalVariables.size()))
            return;

        globalVariables.set(index, value);
        // Every change is kept, not just the last: setting global 3 to 1 and then to 2 calls the
        // script method twice, in that order.
        globalChanges.emplace_back(index, value);
    }

    if (isOnMessageThread())
        deliverGlobalChanges();
    else
        triggerAsyncUpdate();
}

void NuvraPanel::deliverGlobalChanges()
{
    std::vector<std::pair<int, int>> changes;
    juce::StringArray values;
    {
        const juce::ScopedLock lock(globalVariables.getLock());
        // Swapping empties the queue in one step, so the lock need not be held while scripts run,
        // and a change made by a script is delivered by its own call.
        changes.swap(globalChanges);

        // One stored global among the changes has the whole list written. A change to global 70
        // alone reaches the script method but leaves the property as it is.
        if (std::any_of(changes.begin(), changes.end(), [](auto change) { return change.first < numStoredGlobals; }))
            for (const int value : globalVariables)
                values.add(juce::String(value));
    }

    if (!values.isEmpty())
    {
        const juce::ScopedValueSetter<bool> writing(writingGlobalVariables, true);
        setProperty(Ids::panelGlobalVariables, values.joinIntoString(":"), true);
    }

    // Runs after the property is up to date and outside the lock, so a script may set globals
    // itself.
    for (const auto& [index, value] : changes)
        callMethod(globalChangedMethod, index, value);
}

void NuvraPanel::setGlobalVariablesFromText(const juce::String& text)
{
    // Reading our own text back would undo what another thread has set since it was made.
    if (writingGlobalVariables)
        return;

    // "5:0:12" gives three globals, and their number becomes the range that setGlobalVariable()
    // accepts. Parsing is done before the lock is taken.
    juce::Array<int> values;
    for (const auto& token : juce::StringArray::fromTokens(text, ":", "\"'"))
        values.add(token.getIntValue());

    const juce::ScopedLock lock(globalVariables.getLock());
    globalVariables.clearQuick();
    globalVariables.addArray(values);
}
