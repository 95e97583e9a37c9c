#pragma once

#include "ids/NuvraIdentifiers.h"
#include "lua/NuvraLuaMethodSlot.h"
#include "lua/NuvraLuaObject.h"
#include "midi/NuvraMidiMessageOwner.h"
#include "midi/NuvraMidiTypes.h"
#include "panel/NuvraNameHolders.h"
#include "panel/NuvraPointerMap.h"
#include "panel/NuvraReceivedMidi.h"
#include "shared/NuvraCoalescedUpdate.h"
#include "shared/NuvraMidiQueue.h"

#include <deque>
#include <optional>

class NuvraComponent;
class NuvraGlobalEvaluationScope;
class NuvraHostValueSender;
class NuvraLuaManager;
class NuvraLuaMethodManager;
class NuvraMIDIDevice;
class NuvraManager;
class NuvraMidiInputComparator;
class NuvraMidiMessage;
class NuvraModulator;
class NuvraPanelCanvas;
class NuvraPanelEditor;
class NuvraPanelEvaluationScope;
class NuvraPanelMIDIInputThread;
class NuvraPanelMIDISnapshot;
class NuvraPanelProcessor;
class NuvraPanelResourceManager;
class NuvraPanelUndoManager;
class NuvraPanelWindowManager;
class NuvraSysexProcessor;
class NuvraSysexProcessorOwned;

enum NuvraNotificationType
{
    NotifySuccess,
    NotifyFailure,
    NotifyInformation,
    NotifyWarning
};

enum NuvraPanelFileType
{
    PanelFileXML,
    PanelFileXMLCompressed,
    PanelFileBinary,
    PanelFileBinaryCompressed,
    PanelFileExport
};

/** One open panel: the document behind a screen of controls. Message thread only, except where noted. */
class NuvraPanel : public juce::ValueTree::Listener,
                   public juce::ChangeListener,
                   public NuvraLuaObject,
                   public juce::AsyncUpdater,
                   public NuvraMidiMessageOwner,
                   public juce::LookAndFeel_V4
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void modulatorChanged(NuvraModulator*) {}
        virtual void modulatorAdded(NuvraModulator*) {}
        virtual void modulatorRemoved(NuvraModulator*) {}
        virtual void midiReceived(const juce::MidiMessage&, int /*source*/) {}
    };

    /** Keeps the panel's modulators from being deleted. Another thread holds one from before it looks a modulator up
        until it is done with it. Never blocks.
    */
    class ScopedModulatorUse
    {
    public:
        explicit ScopedModulatorUse(NuvraPanel& owner) : panel(owner) { ++panel.modulatorUses; }
        ~ScopedModulatorUse();

    private:
        NuvraPanel& panel;
        JUCE_DECLARE_NON_COPYABLE(ScopedModulatorUse)
    };

    NuvraPanel(NuvraManager& owner, const juce::String& name);

    /** The manager's placeholder: no properties, no undo manager, no Lua, no running threads. */
    explicit NuvraPanel(NuvraManager& owner);

    ~NuvraPanel() override;

    // --- The document (NuvraPanel.cpp) ---

    void setProperty(const juce::Identifier& name, const juce::var& value, bool isUndoable = false) override;
    const juce::var& getProperty(const juce::Identifier& name) const override { return panelTree.getProperty(name); }
    juce::ValueTree& getObjectTree() override { return panelTree; }

    NuvraManager& getManager() const { return manager; }
    NuvraPanelUndoManager* getUndoManager() const { return undoManager.get(); } // null for the placeholder
    NuvraLuaManager* getLuaManager() const { return luaManager.get(); }         // null for the placeholder
    NuvraLuaMethodManager& getMethodManager() const;                            // not for the placeholder
    NuvraPanelWindowManager& getWindowManager() const { return *windowManager; }
    NuvraPanelResourceManager& getResourceManager() const { return *resourceManager; }
    NuvraPanelProcessor& getPanelProcessor() const { return *panelProcessor; }
    NuvraPanelMIDISnapshot& getSnapshot() const { return *snapshot; }
    NuvraPanelEvaluationScope& getPanelEvaluationScope() const { return *panelScope; }
    NuvraGlobalEvaluationScope& getGlobalEvaluationScope() const { return *globalScope; }
    NuvraPanelMIDIInputThread& getMidiInputThread(NuvraMIDIDeviceType type = inputDevice) const;
    NuvraMidiInputComparator& getInputComparator() const;

    /** The document area takes the editor over. One that nobody took is deleted with the panel. */
    NuvraPanelEditor* getEditor(bool create = true);
    NuvraPanelCanvas* getCanvas();

    void addPanelListener(Listener* listener);
    void removePanelListener(Listener* listener);

    bool getShowDialogs() const { return getProperty(Ids::panelShowDialogs); }
    juce::String getPanelName() const { return getProperty(Ids::name); }
    juce::String getPanelInstanceUID();
    juce::String getVersionString(bool withName, bool withTime, const juce::String& separator = {}) const;
    void notify(const juce::String& message, NuvraNotificationType type);
    void dumpComparatorTables();
    void dumpDebugData() {}

    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;

    // --- Property reactions (NuvraPanelReactions.cpp) ---

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void setMidiChannel(int channelKind, int channel);
    int getMidiChannel(int channelKind) const; // any thread

    // --- Modulators and global variables (NuvraPanelModulators.cpp) ---

    NuvraModulator* createNewModulator(const juce::Identifier& componentType);
    void addModulator(NuvraModulator* modulatorToOwn);
    void removeModulator(NuvraModulator* modulator);
    juce::String getUniqueModulatorName(const juce::String& proposedName) const;

    // Other threads may use these four under a ScopedModulatorUse.
    int getNumModulators() const { return modulators.size(); }
    NuvraModulator* getModulatorByIndex(int index) const { return modulators[index]; }
    juce::Array<NuvraModulator*> getModulators() const;
    NuvraModulator* getModulatorByName(const juce::String& name) const;

    juce::Array<NuvraModulator*> getModulatorsWithProperty(const juce::Identifier& name, const juce::var& value) const;
    juce::Array<NuvraModulator*> getModulatorsByUIType(const juce::Identifier& componentType) const;
    juce::Array<NuvraModulator*> getSysExModulators() const;

    // What a modulator tells its panel.
    void modulatorRenamed(NuvraModulator& modulator);
    void modulatorValueChanged(NuvraModulator& modulator); // calls luaPanelModulatorValueChanged and the listeners
    void modulatorMessageChanged();                        // refreshes the comparators
    void deferHostValue(NuvraModulator& modulator);        // audio thread
    NuvraCoalescedUpdate::Group& getUpdateGroup() { return updateGroup; }

    bool checkRadioGroup(NuvraComponent* component, bool toggleState);
    void registerComponent(NuvraComponent* component, bool add);
    void performComponentInternalFunction(NuvraComponent* component);

    /** Any thread but the audio thread. The value shows at once; the property and Lua follow on the message thread. */
    void setGlobalVariable(int index, int value);
    int getGlobalVariable(int index) const { return globalVariables[index]; } // any thread

    /** In midi/NuvraExpressionFunctions.cpp. */
    double evaluateExpressionFunction(const juce::String& function, const double* arguments, int numArguments);

    // --- MIDI (NuvraPanelMidi.cpp); from any thread but the audio thread ---

    int getOwnerMidiChannel() override { return getMidiChannel(panelMidiOutputChannelDevice); }
    NuvraSysexProcessor* getSysexProcessor() override;
    const NuvraGlobalVariables& getGlobalVariables() override { return globalVariables; }

    static juce::Identifier getMidiOptionIdentifier(int option);
    bool getMidiOption(int option) const { return (midiOptions & option) != 0; } // audio thread too

    void sendMidi(const NuvraMidiMessage& message, double timeMs = 0.0);
    void sendMidi(const juce::MidiMessage& message, double timeMs = 0.0);
    void sendMidi(const juce::MidiBuffer& buffer, double timeMs = 0.0);
    void sendMidiFromAudioThread(const juce::uint8* data, int size);

    /** Received MIDI, for Lua and the listeners. */
    void queueMidiBuffer(const juce::MidiBuffer& buffer); // under one lock, with one update
    void queueMidiMessage(const juce::uint8* data, int size);
    void queueMidiMessages(const std::vector<NuvraMidiQueue::Event>& events); // under one lock, with one update
    void queueMultiMidiMessage(const NuvraMidiMessage& message);

    void sendPanelProgramChange(); // message thread
    void sendSnapshot();

    // --- Restore, bootstrap and programs (NuvraPanelState.cpp); the flags may be read from any thread ---

    /** Returns the reason when it fails. */
    juce::String restoreState(const juce::ValueTree& saved);
    void bootstrapPanel(bool restoreProgram);

    void setRestoreState(bool isRestoring);
    bool getRestoreState() const { return restoring; }
    bool getBootstrapState() const { return bootstrapping; }
    void setProgramState(bool isLoading) { loadingProgram = isLoading; }
    bool getProgramState() const { return loadingProgram; }
    void setEditMode(bool isEditing);
    bool getEditMode() const { return editMode; }

    void setProgram(const juce::ValueTree& tree);
    juce::ValueTree getProgram(juce::ValueTree target = {});
    void addProgramValue(const juce::String& modulatorName, const juce::var& value);

    /** While a modulator restores from the panel being opened, the value that the program of the opening gives it,
        so that its control is made showing it and the program finds it there; none when the program may not reach
        it unchanged, or a script could read the control first.
    */
    std::optional<int> getProgramValueAhead(const NuvraModulator& modulator) const;

    /** Held by a modulator over its restore, with the value that it records for the program. */
    class ScopedProgramValueAhead
    {
    public:
        ScopedProgramValueAhead(NuvraPanel& owner, const NuvraModulator& modulator, const juce::ValueTree& savedState);
        ~ScopedProgramValueAhead();

    private:
        NuvraPanel& panel;
        const NuvraModulator* const previousModulator;
        const int previousValue;
        JUCE_DECLARE_NON_COPYABLE(ScopedProgramValueAhead)
    };

    void restoreMidiOptions(const juce::ValueTree& saved);
    juce::ValueTree getCustomData();
    void saveCustomData();
    void prepareSave(NuvraPanelFileType type, const juce::File& file);

    /** Brings the tree up to date with values that other threads have changed. */
    void deliverPendingValues();

    // --- Unsaved changes (NuvraPanelChanges.cpp) ---

    bool isPanelDirty() const { return getProperty(Ids::panelIsDirty); }
    void setPanelDirty(bool dirty);
    void markPanelDirty();
    int getChangeCount() const { return changeCount; }
    void addToChangeCount(int difference);
    void markChangeCountSaved() { savedChangeCount = changeCount; }
    bool hasChangedSinceSave() const { return changeCount != savedChangeCount; }
    bool hasUnsavedChanges() const { return isPanelDirty() || hasChangedSinceSave(); }
    juce::String getPanelWindowTitle() const;
    void updatePanelWindowTitle();

    // --- Folders and Lua method files (NuvraPanelFolders.cpp); juce::File() while the panel has no file ---

    juce::File getPanelDirectory() const;
    juce::File getPanelLuaDirectory() const;
    juce::File getLuaMethodSourceFile(const juce::ValueTree& method) const;
    juce::File getLuaMethodGroupDirectory(const juce::ValueTree& group) const;
    juce::String convertLuaMethodsToFiles(const juce::String& folderPath);
    static void restoreLuaMethodsFromFiles(const juce::File& luaFolder, const juce::ValueTree& parent);

    // --- Files (NuvraPanelFiles.cpp, NuvraPanelSaving.cpp, NuvraPanelExport.cpp); texts returned are errors ---

    static juce::ValueTree openPanel(const juce::File& file);
    static juce::ValueTree openXmlPanel(const juce::File& file);
    static juce::ValueTree openBinPanel(const juce::File& file);

    static juce::String savePanelXml(const juce::File& file, NuvraPanel* panel, bool compressed);
    static juce::String savePanelBin(const juce::File& file, NuvraPanel* panel, bool compressed);

    /** The bytes of the XML or compressed XML form, without preparing the panel for a save. */
    static void writePanelXmlToStream(juce::OutputStream& output, NuvraPanel* panel, bool compressed);
    static bool hasPanelFileExtension(const juce::File& file);

    /** The export list that restoring the saved tree imports, with the licence it asks about; invalid when none. */
    static juce::ValueTree getResourcesToImport(const juce::ValueTree& saved, const NuvraManager& manager);

    /** Writes the panel's own file, or asks for one first. onSaved gets the error, empty when it was saved; it does
        not come when the panel has gone meanwhile, nor when another save of the panel is waiting for the user. */
    void savePanel(std::function<void(const juce::String& error)> onSaved = nullptr);
    void savePanelAs(int commandId);
    void saveVersioned();

    /** Asks whatever must be asked before the panel closes (the method editor's unsaved code, then, when ask is true,
        the panel's unsaved changes, which may be saved). onAnswer gets whether it may close; it does not come when the
        panel has gone meanwhile. */
    void askSaveChanges(bool ask, std::function<void(bool mayClose)> onAnswer);

    juce::ValueTree getExportTree() const;

    /** Asks the author whether to attach a licence, when the panel has resources to export. */
    void askForExportLicense(std::function<void(const std::optional<juce::String>& license)> onAnswer);

    /** Writes a file with the resources inside or, given the two blocks, fills them for an exported instance. */
    static juce::String exportPanel(NuvraPanel* panel, const juce::File& destination, juce::MemoryBlock* panelData,
                                    juce::MemoryBlock* resourcesData, bool restricted,
                                    const std::optional<juce::String>& license = std::nullopt);

private:
    enum Method
    {
        midiReceivedMethod,
        midiMultiReceivedMethod,
        loadedMethod,
        beforeLoadMethod,
        savedMethod,
        programChangedMethod,
        globalChangedMethod,
        messageHandlerMethod,
        midiChannelChangedMethod,
        resourcesLoadedMethod,
        modulatorValueChangedMethod,
        saveStateMethod,
        restoreStateMethod,
        numMethods
    };

    /** Defined in NuvraPanelMethods.h. */
    template <typename... Arguments>
    void callMethod(Method method, Arguments&&... arguments);

    void writeDefaultProperties();
    void stopThreads();
    void refreshEditor();

    NuvraLuaMethodSlot* findMethodSlot(const juce::Identifier& property);
    void setInputDevice(NuvraMIDIDeviceType type, const juce::String& name);
    void setOutputDevice(const juce::String& name);
    void reportDevice(const juce::String& name, NuvraMIDIDevice* device);
    std::array<NuvraPanelMidiProcessor*, 3> getMidiProcessors() const;
    void setMidiOption(int option, bool on);

    void removeFromNameIndex(NuvraModulator& modulator);
    NuvraModulator* findProgramTarget(const juce::String& name, std::set<const NuvraModulator*>& served) const;
    /** Applies what the opening recorded, as setProgram applies a tree of the same entries. */
    void applyRecordedProgram();
    bool isOnlyHolderOfSavedName(const NuvraModulator& modulator, const juce::ValueTree& savedState) const;
    /** The end of every program: the snapshot it asks for and the script's method. */
    void finishProgram();
    void deleteRetiredModulators();
    void setGlobalVariablesFromText(const juce::String& text);
    void deliverGlobalChanges();
    void deliverReceivedMidi();
    bool sendsToHost() const { return !midiPausedIn && getMidiOption(panelMidiOutputToHost); }

    juce::String restoreResources(const juce::ValueTree& saved);
    void restoreCustomData(const juce::ValueTree& saved);

    void showSaveDialog(const juce::File& startFolder, bool asXml, bool compressed,
                        std::function<void(const juce::File&)> onChosen);
    /** showSaveDialog, unless a save of the panel already waits for the user. */
    void startFileDialog(const juce::File& startFolder, bool asXml, bool compressed,
                         std::function<void(const juce::File&)> onChosen);
    juce::String saveCopy(const juce::File& file);
    juce::String saveTo(const juce::File& file);
    void setPanelFile(const juce::File& file);

    NuvraManager& manager;
    juce::ValueTree panelTree{Ids::panel};
    juce::ValueTree programState, lastCustomData; // the program state is valid in a panel of the user's only

    /** The values that the restored modulators recorded, in order: the program of the opening. */
    struct ProgramValue
    {
        juce::String name;
        int value;
    };
    std::vector<ProgramValue> programValues;
    /** While the editor restores the controls of a panel being opened whose program nothing can precede. */
    bool controlsTakeProgramValues = false;
    const NuvraModulator* modulatorAhead = nullptr;
    int valueAhead = 0;

    // Mirrors of properties, for the other threads.
    std::atomic<int> midiOptions{0};
    std::array<std::atomic<int>, 5> midiChannels{};
    std::atomic<bool> midiPausedOut{false}, midiPausedIn{false};
    std::atomic<double> globalMidiDelay{0.0};
    std::atomic<NuvraMIDIDevice*> midiOutput{nullptr};

    std::atomic<bool> restoring{true}, bootstrapping{false}, loadingProgram{false}, editMode{false};
    int changeCount = 0, savedChangeCount = -1;

    juce::Array<Listener*> listeners;
    juce::Component::SafePointer<juce::Component> editor;

    NuvraCoalescedUpdate::Group updateGroup; // of the modulators' updates, so before them
    juce::OwnedArray<NuvraModulator, juce::CriticalSection> modulators;
    std::unordered_map<juce::String, NuvraNameHolders> modulatorsByName; // under the array's lock
    NuvraPointerMap<NuvraModulator, juce::String> indexedNames;
    juce::OwnedArray<NuvraModulator> retiredModulators;
    std::atomic<int> modulatorUses{0};
    std::atomic<bool> hasRetiredModulators{false};
    juce::Array<juce::Component::SafePointer<juce::Component>> radioComponents;

    NuvraGlobalVariables globalVariables;
    std::vector<std::pair<int, int>> globalChanges; // under the array's lock
    bool writingGlobalVariables = false;
    bool fileDialogOpen = false;

    std::array<NuvraLuaMethodSlot, numMethods> methods;

    NuvraReceivedMidi receivedMidi;

    /** Hands what was received on to Lua and the listeners once a frame, in slices within the dispatcher's round:
        each message must be seen, but a slow script must not hold the thread beyond a frame.
    */
    struct ReceivedMidiUpdate final : NuvraCoalescedUpdate
    {
        explicit ReceivedMidiUpdate(NuvraPanel& owner)
            : NuvraCoalescedUpdate(owner.updateGroup, pendingFlag), panel(owner)
        {
        }
        void handleAsyncUpdate() override { panel.deliverReceivedMidi(); }

        std::atomic<bool> pendingFlag{false};
        NuvraPanel& panel;
    };
    ReceivedMidiUpdate receivedUpdate{*this};
    juce::CriticalSection receivedLock; // of the multi-messages
    std::deque<std::unique_ptr<NuvraMidiMessage>> receivedMultiMessages;

    std::unique_ptr<NuvraPanelWindowManager> windowManager;
    std::unique_ptr<NuvraSysexProcessorOwned> sysexProcessor;
    std::unique_ptr<NuvraPanelMIDIInputThread> inputThread, controllerThread;
    std::unique_ptr<NuvraHostValueSender> hostValueSender;
    std::unique_ptr<NuvraPanelProcessor> panelProcessor;
    std::unique_ptr<NuvraPanelMIDISnapshot> snapshot;
    std::unique_ptr<NuvraPanelUndoManager> undoManager;
    std::unique_ptr<NuvraPanelEvaluationScope> panelScope;
    std::unique_ptr<NuvraGlobalEvaluationScope> globalScope;
    std::unique_ptr<NuvraPanelResourceManager> resourceManager;
    std::unique_ptr<NuvraLuaManager> luaManager;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraPanel)
    JUCE_DECLARE_NON_COPYABLE(NuvraPanel)
};
