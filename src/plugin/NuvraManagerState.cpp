/*  Hosts and validators expect a state they have just set to come back byte for byte. A restore cannot leave the trees
    like that: the overrides go on top, the device list is this machine's, the instance's other settings stay, panels
    and their scripts write their properties anew in their own order, and a program has a time stamp. So the manager
    notes what the restore led to, and for as long as a save comes to the same it answers with the state it was given.
*/

#include "plugin/NuvraManager.h"

#include "panel/NuvraPanel.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManagerWindowManager.h"
#include "plugin/NuvraProcessor.h"
#include "shared/NuvraDialogs.h"
#include "shared/Utilities.h"

namespace
{
constexpr auto midiPrefix = "panelMidi";
constexpr auto customDataPrefix = "panelCustomData";
constexpr int pendingRestorePollMs = 50;

/** An exported instance saves these beside its settings. Kept as settings, they would go stale. */
bool describesProgram(const juce::Identifier& name)
{
    return name == Ids::time || name == Ids::panelVersionMajor || name == Ids::panelVersionMinor ||
           name.toString().startsWith(midiPrefix) || name.toString().startsWith(customDataPrefix);
}

void copySettings(const juce::ValueTree& source, juce::ValueTree& destination)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
        if (const auto name = source.getPropertyName(i); !describesProgram(name))
            destination.setProperty(name, source[name], nullptr);
}

// The fastest level: a panel's trees repeat the same names and values, and even so shrink some twenty times.
constexpr int packingLevel = 1;

/** Written whole first and compressed in one go: the compressor costs as much per write as per kilobyte, and trees
    and XML are written a name or a value at a time. */
juce::MemoryBlock pack(const std::function<void(juce::OutputStream&)>& write)
{
    juce::MemoryBlock plain;
    {
        juce::MemoryOutputStream stream(plain, false);
        write(stream);
    }

    juce::MemoryBlock packed;
    {
        juce::MemoryOutputStream stream(packed, false);
        juce::GZIPCompressorOutputStream compressor(stream, packingLevel);
        compressor.write(plain.getData(), plain.getSize());
    }
    return packed;
}

juce::MemoryBlock textOf(const juce::XmlElement& state)
{
    juce::MemoryBlock text;
    {
        juce::MemoryOutputStream stream(text, false);
        state.writeTo(stream, juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }
    return text;
}

juce::MemoryBlock packText(const juce::XmlElement& state)
{
    return pack([&state](juce::OutputStream& stream)
                { state.writeTo(stream, juce::XmlElement::TextFormat().singleLine().withoutHeader()); });
}

/** An instance's state holds the time of its program, which every save writes anew: it is compared without it. */
std::unique_ptr<juce::XmlElement> withoutTime(std::unique_ptr<juce::XmlElement> state)
{
    if (state != nullptr && state->hasAttribute(Ids::time))
        state->setAttribute(Ids::time, juce::String());
    return state;
}
} // namespace

std::unique_ptr<juce::XmlElement> NuvraManager::saveState()
{
    const juce::MessageManagerLock messageLock;

    if (restoring || isTimerRunning(pendingRestoreTimerId))
        return unpackRestoredState().createXml();

    return isSingleInstance() ? saveInstancePanel() : saveAllPanels();
}

std::unique_ptr<juce::XmlElement> NuvraManager::saveAllPanels()
{
    for (int i = 0; i < getNumPanels(); ++i)
    {
        getPanel(i)->deliverPendingValues();
        getPanel(i)->saveCustomData();
    }

    if (!stateAfterRestore.isEmpty() && isAsRestored(*managerTree.createXml()))
        return unpackRestoredState().createXml();

    stateAfterRestore.reset();
    restoredState.reset();

    for (const auto& panel : panels)
        if (panel->hasChangedSinceSave())
            panel->setPanelDirty(true);

    return managerTree.createXml();
}

std::unique_ptr<juce::XmlElement> NuvraManager::saveInstancePanel()
{
    auto* panel = getActivePanel();

    // A panel that failed to open must not cost the host the state it had for it.
    if (panel == nullptr)
        return unpackRestoredState().createXml();

    panel->deliverPendingValues();
    auto state = describeInstancePanel(*panel, panel->getCustomData()).createXml();
    if (stateAfterRestore.isEmpty())
        return state;

    // Compared with the time as the restore had it; the time that the state says is kept in its place.
    const bool hasTime = state->hasAttribute(Ids::time);
    const auto time = state->getStringAttribute(Ids::time);
    state = withoutTime(std::move(state));
    const bool asRestored = isAsRestored(*state);
    if (hasTime)
        state->setAttribute(Ids::time, time);

    return asRestored ? unpackRestoredState().createXml() : std::move(state);
}

juce::ValueTree NuvraManager::describeInstancePanel(NuvraPanel& panel, const juce::ValueTree& customData) const
{
    auto state = panel.getProgram();
    copySettings(managerTree, state);
    copyPropertiesWithPrefix(panel.getObjectTree(), state, midiPrefix);
    copyPropertiesWithPrefix(panel.getObjectTree(), state, customDataPrefix);
    state.appendChild(customData, nullptr);
    return state;
}

bool NuvraManager::isAsRestored(const juce::XmlElement& state) const
{
    // Unpacked and compared as text, which tells apart exactly what the elements' comparison would.
    juce::MemoryBlock restoredText;
    {
        juce::MemoryInputStream stream(stateAfterRestore, false);
        juce::GZIPDecompressorInputStream decompressor(stream);
        juce::MemoryOutputStream(restoredText, false).writeFromInputStream(decompressor, -1);
    }

    return restoredText == textOf(state);
}

juce::ValueTree NuvraManager::unpackRestoredState() const
{
    if (restoredState.isEmpty())
        return {};

    juce::MemoryInputStream stream(restoredState, false);
    juce::GZIPDecompressorInputStream decompressor(stream);
    return juce::ValueTree::readFromStream(decompressor);
}

bool NuvraManager::restoreState(const juce::ValueTree& state)
{
    if (!state.isValid())
        return false;

    // A host, or a user, can still hand one kind of instance the other's state.
    if (!state.hasType(isSingleInstance() ? Ids::panelState : Ids::manager))
    {
        logWarning("NuvraManager::restoreState ignored a state of type \"" + state.getType().toString() +
                   "\", it was not saved by this kind of instance");
        return false;
    }

    const juce::MessageManagerLock messageLock;
    restoredState = pack([&state](juce::OutputStream& stream) { state.writeToStream(stream); });
    // A copy, because scripts are handed parts of it.
    applyRestoredState(state.createCopy());
    return true;
}

void NuvraManager::applyRestoredState(juce::ValueTree state)
{
    // Closing a panel would pull it from under a script or a command that is waiting in a dialog.
    if (restoring || (!isSingleInstance() && !panels.empty() && NuvraDialogs::ScopedWait::isActive()))
    {
        startTimer(pendingRestoreTimerId, pendingRestorePollMs);
        return;
    }

    stopTimer(pendingRestoreTimerId);
    restoring = true;

    if (!state.isValid())
        state = unpackRestoredState();

    const auto after = isSingleInstance() ? withoutTime(restoreInstancePanel(state)) : restoreAllPanels(state);
    stateAfterRestore = after != nullptr ? packText(*after) : juce::MemoryBlock();

    restoring = false;
}

void NuvraManager::restoreSettings(const juce::ValueTree& state)
{
    copySettings(state, managerTree);
    copySettings(owner.getOverrides(), managerTree);

    if (const auto windows = state.getChildWithName(Ids::uiWindowManager); windows.isValid())
        windowManager->restoreState(windows);
}

std::unique_ptr<juce::XmlElement> NuvraManager::restoreAllPanels(const juce::ValueTree& state)
{
    closeAllPanels();
    restoreSettings(state);

    for (const auto& child : state)
        if (child.hasType(Ids::panel))
            loadPanel(child);

    // Only once all are back: sorting renumbers, which would lose the saved order.
    sortPanels();
    return managerTree.createXml();
}

std::unique_ptr<juce::XmlElement> NuvraManager::restoreInstancePanel(const juce::ValueTree& state)
{
    restoreSettings(state);
    restoreEditorBounds();

    auto* panel = getActivePanel();
    if (panel == nullptr)
        return nullptr;

    const auto customData = state.getChildWithName(Ids::panelCustomData).createCopy();
    copyPropertiesWithPrefix(state, panel->getObjectTree(), customDataPrefix);
    panel->restoreMidiOptions(state);
    panel->setProgram(state);
    return describeInstancePanel(*panel, customData).createXml();
}
