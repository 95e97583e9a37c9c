#include "components/NuvraComponent.h"
#include "lua/NuvraLuaManager.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelMethods.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel/NuvraPanelWindowManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraPaths.h"
#include "shared/NuvraDialogs.h"

namespace
{
void applyProgramValue(NuvraModulator& modulator, int value)
{
    // Restoring keeps it from sending MIDI and from calling its Lua method. Nothing is posted: a program reaches
    // every modulator, and a message each would wait in the queue long after the update was made here.
    modulator.setRestoreState(true);
    modulator.getProcessor().setValue({value, changedByProgram}, true, false, false);
    if (auto* component = modulator.getComponent())
        component->setComponentValue(value, false);
    modulator.getProcessor().updateNow();
    modulator.setRestoreState(false);
}

/** What a program entry's value gives the modulator. */
int programValueOf(const juce::var& value)
{
    return (int) value;
}

void replaceCustomData(juce::ValueTree& panelTree, const juce::ValueTree& data)
{
    panelTree.removeChild(panelTree.getChildWithName(Ids::panelCustomData), nullptr);
    panelTree.appendChild(data, nullptr);
}
} // namespace

juce::String NuvraPanel::restoreState(const juce::ValueTree& saved)
{
    setRestoreState(true);

    // Old panels have no scheme, and their groups and tabs depend on that.
    panelTree.removeProperty(Ids::panelScheme, nullptr);

    // The path first, so that methods find their files; then the methods, so that properties find the ones they name.
    const auto unusedFile = NuvraPaths::get().documentsFolder.getNonexistentChildFile("NuvraPanel", ".panel");
    setProperty(Ids::panelFilePath, saved.getProperty(Ids::panelFilePath, unusedFile.getFullPathName()));
    luaManager->restoreState(saved.getChildWithName(Ids::luaManager));
    for (int i = 0; i < saved.getNumProperties(); ++i)
        setProperty(saved.getPropertyName(i), saved[saved.getPropertyName(i)]);

    if (const auto error = restoreResources(saved); error.isNotEmpty())
    {
        NuvraDialogs::get().showAlert({"WARNING", "Failed to load panel: " + error});

        // Saving this half-loaded panel must not overwrite the whole one.
        setProperty(Ids::panelFilePath, "");
        setRestoreState(false);
        return error;
    }

    callMethod(beforeLoadMethod);
    resourceManager->restoreSourceFiles(saved.getChildWithName(Ids::panelResources));
    manager.getFontManager().reloadImportedFonts(this);
    callMethod(resourcesLoadedMethod);

    if (saved.getChildWithName(Ids::uiPanelEditor).isValid() || saved.getChildWithName(Ids::modulator).isValid())
    {
        // Here the opening ends with the program that the controls record as they restore. Unless a script recorded
        // values before, or the saved custom data lets the restore-state method see the controls first, they are made
        // showing their values of it, and the program finds nothing to redo. Every save writes custom data, empty
        // without a save-state method; only a method that will be handed it can see the controls.
        const bool methodSeesControls =
            saved.getChildWithName(Ids::panelCustomData).isValid() && methods[restoreStateMethod].isCallable();
        const juce::ScopedValueSetter<bool> takingValues(controlsTakeProgramValues,
                                                         manager.getInstanceMode() == InstanceMulti &&
                                                             programValues.empty() && !methodSeesControls);
        programValues.reserve(programValues.size() + (size_t) saved.getNumChildren());
        getEditor(true)->restoreState(saved);
    }

    if (const auto windows = saved.getChildWithName(Ids::uiWindowManager); windows.isValid())
        windowManager->restoreState(windows);

    if (const auto customData = saved.getChildWithName(Ids::panelCustomData); customData.isValid())
    {
        // Stays in the tree until the scripts write it anew, or saving the panel's file would drop it.
        replaceCustomData(panelTree, customData.createCopy());
        restoreCustomData(customData);
    }

    setRestoreState(false);
    if (manager.getInstanceMode() == InstanceMulti)
        bootstrapPanel(true);
    return {};
}

juce::ValueTree NuvraPanel::getResourcesToImport(const juce::ValueTree& saved, const NuvraManager& manager)
{
    if (const auto exported = saved.getChildWithName(Ids::resourceExportList); exported.isValid())
        return exported;

    return manager.getInstanceResourcesTree();
}

juce::String NuvraPanel::restoreResources(const juce::ValueTree& saved)
{
    if (const auto imported = getResourcesToImport(saved, manager); imported.isValid())
        return resourceManager->importResources(imported);

    resourceManager->restoreResources(saved.getChildWithName(Ids::panelResources));
    return {};
}

void NuvraPanel::bootstrapPanel(bool restoreProgram)
{
    if (restoring)
        return;

    bootstrapping = true;

    for (int i = 0; i < modulators.size(); ++i)
        modulators[i]->setProgramValues();
    if (restoreProgram)
        applyRecordedProgram();

    callMethod(loadedMethod, (int) manager.getInstanceMode());

    if (getProperty(Ids::panelMidiSendProgramChangeOnLoad))
        sendPanelProgramChange();

    setEditMode(getProperty(Ids::uiPanelEditMode));

    if (getProperty(Ids::panelMidiSnapshotAfterLoad))
    {
        logInfo("Snapshot on load selected, sending now");
        sendSnapshot();
    }

    deliverPendingValues();
    bootstrapping = false;
}

void NuvraPanel::setRestoreState(bool isRestoring)
{
    if (undoManager != nullptr)
        undoManager->setSavedPoint();
    restoring = isRestoring;
    updatePanelWindowTitle();
}

void NuvraPanel::setEditMode(bool isEditing)
{
    editMode = isEditing;
    modulatorMessageChanged();

    for (auto* modulator : modulators)
        if (auto* component = modulator->getComponent())
            component->panelEditModeChanged(isEditing);
}

// --- Programs ---

void NuvraPanel::setProgram(const juce::ValueTree& tree)
{
    const auto program = tree.hasType(Ids::panelState) ? tree : tree.getChildWithName(Ids::panelState);
    setProgramState(true);

    if (!program.isValid())
    {
        setProgramState(false);
        return;
    }

    std::set<const NuvraModulator*> served;
    for (const auto& entry : program)
    {
        if (entry.hasType(Ids::panelCustomData))
            restoreCustomData(entry);
        else if (entry.hasType(Ids::value))
            if (auto* modulator = findProgramTarget(entry[Ids::name], served))
                applyProgramValue(*modulator, entry[Ids::value]);
    }

    finishProgram();
}

void NuvraPanel::applyRecordedProgram()
{
    setProgramState(true);

    // The placeholder records nothing, and has no program to finish.
    if (!programState.isValid())
    {
        setProgramState(false);
        return;
    }

    // By index: a value applied may restore a modulator, which records one more.
    std::set<const NuvraModulator*> served;
    for (size_t i = 0; i < programValues.size(); ++i)
    {
        const int value = programValues[i].value;
        if (auto* modulator = findProgramTarget(programValues[i].name, served))
            applyProgramValue(*modulator, value);
    }

    finishProgram();
}

void NuvraPanel::finishProgram()
{
    if (getProperty(Ids::panelMidiSnapshotAfterProgramChange))
        sendSnapshot();
    callMethod(programChangedMethod);

    setProgramState(false);
}

NuvraModulator* NuvraPanel::findProgramTarget(const juce::String& name, std::set<const NuvraModulator*>& served) const
{
    {
        // Most names belong to one modulator, which takes every entry of its name: only a shared name needs to
        // know which of its holders have been served.
        const juce::ScopedLock lock(modulators.getLock());
        const auto entry = modulatorsByName.find(name);
        if (entry == modulatorsByName.end())
            return nullptr;
        if (entry->second.size() == 1)
            return *entry->second.begin();
    }

    // A saved panel may repeat a name: each further entry goes to the next modulator of that name, while there is one.
    auto* first = getModulatorByName(name);
    if (first != nullptr && !served.insert(first).second)
        for (auto* modulator : getModulators())
            if (modulator->hasName(name) && served.insert(modulator).second)
                return modulator;

    return first;
}

juce::ValueTree NuvraPanel::getProgram(juce::ValueTree target)
{
    juce::ValueTree program(Ids::panelState, {{Ids::panelVersionMajor, getProperty(Ids::panelVersionMajor)},
                                              {Ids::panelVersionMinor, getProperty(Ids::panelVersionMinor)},
                                              {Ids::time, juce::Time::currentTimeMillis()}});

    auto values = target.isValid() ? target : program;
    values.removeAllChildren(nullptr);

    for (auto* modulator : modulators)
        if (!modulator->isStatic())
            values.appendChild(
                {Ids::value, {{Ids::name, modulator->getName()}, {Ids::value, modulator->getModulatorValue()}}},
                nullptr);

    return program;
}

void NuvraPanel::addProgramValue(const juce::String& modulatorName, const juce::var& value)
{
    // The program takes each value as a whole number: kept as one, an entry allocates nothing of its own.
    if (programState.isValid())
        programValues.push_back({modulatorName, programValueOf(value)});
}

std::optional<int> NuvraPanel::getProgramValueAhead(const NuvraModulator& modulator) const
{
    if (modulatorAhead != &modulator)
        return std::nullopt;
    return valueAhead;
}

NuvraPanel::ScopedProgramValueAhead::ScopedProgramValueAhead(NuvraPanel& owner, const NuvraModulator& modulator,
                                                             const juce::ValueTree& savedState)
    : panel(owner), previousModulator(owner.modulatorAhead), previousValue(owner.valueAhead)
{
    panel.modulatorAhead = panel.controlsTakeProgramValues && panel.programState.isValid() &&
                                   panel.isOnlyHolderOfSavedName(modulator, savedState)
                               ? &modulator
                               : nullptr;
    panel.valueAhead = programValueOf(savedState.getProperty(Ids::modulatorValue, 0.0));
}

bool NuvraPanel::isOnlyHolderOfSavedName(const NuvraModulator& modulator, const juce::ValueTree& savedState) const
{
    // While the panel restores, a modulator keeps the name it was saved with, or else its own. Another holder of it
    // would take this one's entry of the program, a name's entries serving its holders in panel order.
    const auto* saved = savedState.getPropertyPointer(Ids::name);
    const auto name = saved != nullptr ? saved->toString() : modulator.getName();

    const juce::ScopedLock lock(modulators.getLock());
    const auto holders = modulatorsByName.find(name);
    return holders == modulatorsByName.end() ||
           std::all_of(holders->second.begin(), holders->second.end(),
                       [&modulator](const NuvraModulator* holder) { return holder == &modulator; });
}

NuvraPanel::ScopedProgramValueAhead::~ScopedProgramValueAhead()
{
    panel.modulatorAhead = previousModulator;
    panel.valueAhead = previousValue;
}

void NuvraPanel::restoreMidiOptions(const juce::ValueTree& saved)
{
    if (!saved.hasType(Ids::panelState))
        return;

    for (int i = 0; i < saved.getNumProperties(); ++i)
        if (const auto name = saved.getPropertyName(i); name.toString().startsWith("panelMidi"))
            setProperty(name, saved[name], true);
}

// --- The scripts' own data ---

void NuvraPanel::restoreCustomData(const juce::ValueTree& saved)
{
    lastCustomData = saved.createCopy();
    callMethod(restoreStateMethod, saved);
}

juce::ValueTree NuvraPanel::getCustomData()
{
    juce::ValueTree data(Ids::panelCustomData);
    callMethod(saveStateMethod, data);

    // While the method is broken or Lua is off, the last good data is passed on rather than lost.
    const auto methodName = getProperty(Ids::luaPanelSaveState).toString();
    if (!methods[saveStateMethod].isCallable() || manager.isLuaDisabled())
        if (methodName != noneChoice && lastCustomData.isValid())
            return lastCustomData.createCopy();

    lastCustomData = data.createCopy();
    return data;
}

void NuvraPanel::saveCustomData()
{
    replaceCustomData(panelTree, getCustomData());
}

void NuvraPanel::prepareSave(NuvraPanelFileType type, const juce::File& file)
{
    callMethod(savedMethod, (int) type, file);
    deliverPendingValues();
}

void NuvraPanel::deliverPendingValues()
{
    if (luaManager != nullptr)
        getMethodManager().applyPendingWrites();

    for (int i = 0; i < modulators.size(); ++i)
        modulators[i]->getProcessor().deliverPendingValue();
    deliverGlobalChanges();
}
