/*
 * Builds a panel, hands out its helpers and takes it down again. The one-argument constructor
 * makes only the helpers; the other adds undo, Lua and the document's subtrees, then starts the
 * threads. Property writes go through setProperty into one tree, which the named panel listens to.
 * The destructor shuts other threads out first, then removes the editor, Lua and the modulators.
 * Work waiting for the message thread is picked up in handleAsyncUpdate.
 */
#include "panel/NuvraPanel.h"

#include "lua/NuvraLuaManager.h"
#include "midi/NuvraEvaluationScopes.h"
#include "midi/NuvraMidiInputComparator.h"
#include "midi/NuvraMidiMessage.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraPanelMIDIInputThread.h"
#include "midi/NuvraSysexProcessor.h"
#include "panel/NuvraHostValueSender.h"
#include "panel/NuvraPanelMIDISnapshot.h"
#include "panel/NuvraPanelMethods.h"
#include "panel/NuvraPanelProcessor.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel/NuvraPanelWindowManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "shared/Threading.h"
#include "shared/Utilities.h"

NuvraPanel::NuvraPanel(NuvraManager& owner) : manager(owner)
{
    shareWithScriptsOf(*this);
    windowManager = std::make_unique<NuvraPanelWindowManager>(manager, *this);
    sysexProcessor = std::make_unique<NuvraSysexProcessorOwned>(*this);
    inputThread = std::make_unique<NuvraPanelMIDIInputThread>(*this, inputDevice);
    controllerThread = std::make_unique<NuvraPanelMIDIInputThread>(*this, controllerDevice);
    hostValueSender = std::make_unique<NuvraHostValueSender>(*this);
    panelProcessor = std::make_unique<NuvraPanelProcessor>(*this);
    snapshot = std::make_unique<NuvraPanelMIDISnapshot>(*this);
    panelScope = std::make_unique<NuvraPanelEvaluationScope>(*this);
    globalScope = std::make_unique<NuvraGlobalEvaluationScope>(*this);
    resourceManager = std::make_unique<NuvraPanelResourceManager>(*this);
}

NuvraPanel::NuvraPanel(NuvraManager& owner, const juce::String& name) : NuvraPanel(owner)
{
    programState = juce::ValueTree(Ids::panelState);
    undoManager = std::make_unique<NuvraPanelUndoManager>(*this);
    luaManager = std::make_unique<NuvraLuaManager>(*this);

    if (!manager.isLuaDisabled())
        getMethodManager().setDebug(manager.getProperty(Ids::nuvraLuaDebug));

    // Needs the undo manager made above: the name is written as an undoable change and belongs to
    // this transaction.
    undoManager->beginNewTransaction("Panel::ctor");
    setProperty(Ids::name, name, true);

    panelTree.appendChild(luaManager->getManagerTree(), nullptr);
    panelTree.appendChild(windowManager->getManagerTree(), nullptr);
    panelTree.appendChild(resourceManager->getManagerTree(), nullptr);

    // Listening starts only now, so the name and the three subtrees set off no reactions in the
    // panel, while later changes to the tree do.
    panelTree.addListener(this);
    writeDefaultProperties();
    manager.addChangeListener(this);

    // The threads start last, when Lua and the tree they may lead to are in place.
    inputThread->startThread();
    controllerThread->startThread();
    hostValueSender->startThread();
}

NuvraPanel::~NuvraPanel()
{
    stopThreads();
    // The pointer is null when whoever took the editor over has already deleted it, and deleting
    // null does nothing.
    delete editor.getComponent();

    // Weak references to the panel turn null here, so a late dialog answer finds no panel instead
    // of a half-destroyed one.
    masterReference.clear();
    panelTree.removeListener(this);
    luaManager.reset();
    manager.removeChangeListener(this);

    // The names go all at once, before any modulator: nothing looked up while they go finds one that has gone.
    {
        // The name index is guarded by the array's own lock, not by one of its own.
        const juce::ScopedLock lock(modulators.getLock());
        modulatorsByName.clear();
        indexedNames.clear();
    }

    // Out of the array first: a modulator's component may look at the panel while it goes.
    while (auto* modulator = modulators.removeAndReturn(modulators.size() - 1))
        delete modulator;
    // These were removed earlier but kept for threads that might still hold them. With the threads
    // stopped, they can go without looking at modulatorUses.
    retiredModulators.clear();

    manager.getManagerTree().removeChild(panelTree, nullptr);
    setOutputDevice({});
}

/** After this no other thread reaches the modulators or Lua. */
void NuvraPanel::stopThreads()
{
    manager.getProcessor().removePanelProcessor(panelProcessor.get());
    manager.removeModulatorsOf(*this);

    // Never killed: a thread still in a script after the wait is left to finish, as it holds the Lua state.
    for (auto* thread : {inputThread.get(), controllerThread.get()})
    {
        // The signal only asks; the loop then waits in rounds and logs once for each round that
        // runs out. The controller thread is not asked until the input thread has ended.
        thread->signalThreadShouldExit();
        while (!waitForThreadToEnd(*thread, 1200))
            logWarning("NuvraPanel::dtor a MIDI input thread is still busy, waiting for it");
    }
    hostValueSender.reset();
    snapshot->stop();
}

void NuvraPanel::setProperty(const juce::Identifier& name, const juce::var& value, bool isUndoable)
{
    // A null undo manager means a plain, unrecorded write, so the placeholder can take this path
    // even when isUndoable is true.
    panelTree.setProperty(name, value, isUndoable ? undoManager.get() : nullptr);
}

NuvraLuaMethodManager& NuvraPanel::getMethodManager() const
{
    return luaManager->getMethodManager();
}

NuvraPanelMIDIInputThread& NuvraPanel::getMidiInputThread(NuvraMIDIDeviceType type) const
{
    // Whatever is not controllerDevice gets the input thread, including types that have no thread
    // here.
    return type == controllerDevice ? *controllerThread : *inputThread;
}

NuvraMidiInputComparator& NuvraPanel::getInputComparator() const
{
    // The controller thread has a comparator of its own, reached through getMidiInputThread.
    return inputThread->getInputComparator();
}

NuvraPanelEditor* NuvraPanel::getEditor(bool create)
{
    // The pointer clears itself when the editor is deleted, so a later call with create set makes
    // a new one.
    if (editor == nullptr && create)
    {
        auto* created = new NuvraPanelEditor(*this, manager, getPanelWindowTitle());
        // Stored before the tree is appended: appending notifies listeners at once, and one that
        // asks for the editor must get this one, not make a second.
        editor = created;
        panelTree.appendChild(created->getObjectTree(), nullptr);
    }
    // Only an editor is ever kept there; controls ask for it often.
    return static_cast<NuvraPanelEditor*>(editor.getComponent());
}

NuvraPanelCanvas* NuvraPanel::getCanvas()
{
    // Creates the editor when there is none, which also adds its subtree to the document.
    return getEditor(true)->getCanvas();
}

void NuvraPanel::refreshEditor()
{
    // Passes false so that a refresh never builds an editor just to update it.
    if (auto* panelEditor = getEditor(false))
        panelEditor->refreshPropertyPanes();
}

void NuvraPanel::addPanelListener(Listener* listener)
{
    // Null and repeated listeners are ignored, so one removal is enough. The panel doesn't own
    // them; they must be removed before they are deleted.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere(listener);
}

void NuvraPanel::removePanelListener(Listener* listener)
{
    listeners.removeFirstMatchingValue(listener);
}

juce::String NuvraPanel::getPanelInstanceUID()
{
    // Fewer than four characters counts as no code: "ab" is replaced, "abcd" is kept. A getter in
    // name, it can therefore change the document.
    if (getProperty(Ids::panelInstanceUID).toString().length() < 4)
        setProperty(Ids::panelInstanceUID, generateRandomCode(), true);
    return getProperty(Ids::panelInstanceUID);
}

juce::String NuvraPanel::getVersionString(bool withName, bool withTime, const juce::String& separator) const
{
    // Major 1, minor 2 and the name "Beta" with separator "_" give "1_2_Beta". An empty name is
    // left out, so no separator is doubled, and an empty separator argument falls back to the
    // manager's setting.
    juce::StringArray parts{getProperty(Ids::panelVersionMajor).toString(),
                            getProperty(Ids::panelVersionMinor).toString()};

    if (const auto versionName = getProperty(Ids::panelVersionName).toString(); withName && versionName.isNotEmpty())
        parts.add(versionName);
    if (withTime)
        parts.add(juce::Time::getCurrentTime().formatted("%Y-%m-%d_%H-%M"));

    return parts.joinIntoString(separator.isNotEmpty() ? separator
                                                       : manager.getProperty(Ids::nuvraVersionSeparator).toString());
}

void NuvraPanel::notify(const juce::String& message, NuvraNotificationType type)
{
    // The script gets the type as a number, from 0 for NotifySuccess to 3 for NotifyWarning, so
    // the order of the enum matters to scripts.
    callMethod(messageHandlerMethod, message, (int) type);
    logInfo(message);
}

void NuvraPanel::dumpComparatorTables()
{
    logInfo("\n----------------- MIDI INPUT START");
    logInfo(inputThread->getInputComparator().dumpTables());
    logInfo("\n----------------- MIDI INPUT END");
    logInfo(".");
    logInfo(".");
    logInfo("\n----------------- MIDI CONTROLLER START");
    logInfo(controllerThread->getInputComparator().dumpTables());
    logInfo("\n----------------- MIDI CONTROLLER END");
}

void NuvraPanel::changeListenerCallback(juce::ChangeBroadcaster*)
{
    refreshEditor();
}

void NuvraPanel::handleAsyncUpdate()
{
    // Several triggers may arrive as one call, so each step has to deal with all that is waiting,
    // not with one item. Global variables go before MIDI, so scripts hear of them first.
    deleteRetiredModulators();
    deliverGlobalChanges();
    deliverReceivedMidi();
}
