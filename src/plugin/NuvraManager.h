#pragma once

#include "plugin/NuvraInstance.h"
#include "shared/Juce.h"
#include "shared/NuvraMappedMemory.h"

#include <atomic>
#include <memory>
#include <optional>

class NuvraDocumentPanel;
class NuvraEditor;
class NuvraFontManager;
class NuvraIDManager;
class NuvraLog;
class NuvraManagerWindowManager;
class NuvraMIDIDeviceManager;
class NuvraModulator;
class NuvraNative;
class NuvraPanel;
class NuvraPanelEditor;
class NuvraProcessor;
class NuvraSettingsFile;
class NuvraVstIndexMap;

/** Owns everything above the single panel: the settings, the open panels, the devices and the tool windows.
    There is one per plug-in instance. Message thread only, unless a function says otherwise. */
class NuvraManager : public juce::ChangeBroadcaster,
                     public juce::ActionBroadcaster,
                     public juce::MultiTimer,
                     private juce::ValueTree::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void managerStateChanged(int code) = 0;
    };

    static constexpr int autoSaveTimerId = 10;

    NuvraManager(NuvraProcessor& owner, NuvraLog& log);
    ~NuvraManager() override;

    // Start-up: InitEmbeddedInstance, setDefaultSettings if that gave a reason, then completeStartup.

    /** Starts with the panel that the bundle carries. Returns the reason when it does not. */
    juce::String InitEmbeddedInstance();
    void setDefaultSettings();
    void completeStartup();

    // The mode and the name are fixed after start-up, so any thread may ask for them.

    NuvraInstance getInstanceMode() const noexcept { return instanceMode; }
    bool isSingleInstance() const noexcept { return instanceMode != InstanceMulti; }
    juce::String getInstanceName() const;

    // Settings

    juce::var getProperty(const juce::Identifier& name) const { return managerTree.getProperty(name); }
    void setProperty(const juce::Identifier& name, const juce::var& value);
    juce::ValueTree& getManagerTree() noexcept { return managerTree; }
    juce::File getSettingsFolder() const;

    /** Mirrors nuvraLuaDisabled for any thread. */
    bool isLuaDisabled() const noexcept { return luaDisabled; }

    // Host state. Both may be called from any thread; they take the message manager's lock.

    /** Null in an exported instance whose panel is not open. */
    std::unique_ptr<juce::XmlElement> saveState();

    /** With several panels, the state's panels replace the open ones. Until something changes, saveState then gives
        back this very state. False when the state is refused: it is not of this kind of instance.
    */
    bool restoreState(const juce::ValueTree& state);
    bool isRestoring() const noexcept { return restoring; }

    // Panels

    /** With the answer to the panel's licence when it was asked before, so that the panel does not ask again. */
    NuvraPanel* addPanel(const juce::ValueTree& panelTree, std::optional<bool> licenseAnswer = std::nullopt);
    void removePanel(NuvraPanelEditor* panelEditor);
    int getNumPanels() const noexcept;
    NuvraPanel* getPanel(int index) const noexcept;
    NuvraPanel* getActivePanel() const;
    juce::String getUniquePanelName(const juce::String& baseName) const;
    void sortPanels();

    /** Asks about the file's licence first, without waiting, and opens the panel with the answer. */
    void openPanel(const juce::File& file);
    void openPanelDialog();
    void addToRecentFiles(const juce::String& fullPath);

    /** The entries of nuvraRecenetOpenedPanelFiles, newest first. */
    juce::StringArray getRecentFiles() const;

    /** False when a panel's open method editor refuses to close. */
    /** Asks every panel's open method editor in turn, without waiting; onAnswer gets false at the first refusal. */
    void canCloseWindow(std::function<void(bool mayClose)> onAnswer, int fromPanel = 0);

    // Modulators of all panels

    void addModulator(NuvraModulator* modulator);
    void removeModulator(NuvraModulator* modulator);
    void removeModulatorsOf(const NuvraPanel& panel); // all at once, for a panel that goes
    const juce::Array<NuvraModulator*>& getModulators() const noexcept { return modulators; }

    // Editor

    void setEditor(NuvraEditor* newEditor);

    /** Null while no editor is open. */
    NuvraEditor* getEditor() const;
    void restoreEditorBounds();

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    // Services

    NuvraProcessor& getProcessor() const noexcept { return owner; }
    NuvraLog& getLog() const noexcept { return log; }
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }
    NuvraDocumentPanel& getDocumentPanel() const noexcept { return *documentPanel; }
    NuvraManagerWindowManager& getWindowManager() const noexcept { return *windowManager; }
    NuvraMIDIDeviceManager& getMIDIDeviceManager() const noexcept { return *deviceManager; }
    NuvraFontManager& getFontManager() const noexcept { return *fontManager; }
    NuvraIDManager& getIDManager() const noexcept { return *idManager; }
    NuvraVstIndexMap& getVstIndexMap() const noexcept { return *vstIndexMap; }
    NuvraSettingsFile& getSettingsFile() const noexcept { return *settingsFile; }
    NuvraNative& getNative() const noexcept { return *native; }
    juce::AudioFormatManager& getAudioFormatManager() noexcept { return audioFormatManager; }
    juce::AudioThumbnailCache& getAudioThumbnailCache() noexcept { return audioThumbnailCache; }

    /** What failed look-ups return in place of null. */
    NuvraPanel& getInvalidPanel() const noexcept { return *invalidPanel; }
    NuvraModulator& getInvalidModulator() const noexcept { return *invalidModulator; }

    /** Invalid unless the bundle is an exported instance. */
    const juce::ValueTree& getInstanceTree() const noexcept { return instanceTree; }

    /** While an exported instance waits for its licence to be answered, the host parameters that its panel will
        have once open; 0 otherwise. Any thread. */
    int getAwaitedParameterCount() const noexcept { return awaitedParameterCount; }

    /** Valid only at the start of an exported instance that has to import its resources. */
    const juce::ValueTree& getInstanceResourcesTree() const noexcept { return instanceResourcesTree; }

private:
    void setInstanceDefaultSettings();
    juce::String ImportInstanceResources();
    juce::String AddInstancePanel(std::optional<bool> licenseAnswer = std::nullopt);
    void finishInstanceStart(std::optional<bool> licenseAnswer);

    /** Shows the licence that opening the panel tree would ask about without waiting, and calls `open` with the
        answer, or at once without one when there is no licence. It does not call once this manager has gone. */
    void askForLicenseThen(const juce::ValueTree& panelTree, std::function<void(std::optional<bool> agreed)> open);
    juce::File getResourcesMarker() const;

    NuvraPanel& createPanel(const juce::String& name);
    void attachPanel(NuvraPanel& panel);
    NuvraPanel& loadPanel(const juce::ValueTree& panelTree, std::optional<bool> licenseAnswer = std::nullopt);
    void closePanel(NuvraPanel& panel);
    void closeAllPanels();

    std::unique_ptr<juce::XmlElement> saveAllPanels();
    std::unique_ptr<juce::XmlElement> saveInstancePanel();
    juce::ValueTree describeInstancePanel(NuvraPanel& panel, const juce::ValueTree& customData) const;
    bool isAsRestored(const juce::XmlElement& state) const;
    void applyRestoredState(juce::ValueTree state = {});
    juce::ValueTree unpackRestoredState() const;
    void restoreSettings(const juce::ValueTree& state);
    std::unique_ptr<juce::XmlElement> restoreAllPanels(const juce::ValueTree& state);
    std::unique_ptr<juce::XmlElement> restoreInstancePanel(const juce::ValueTree& state);

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void timerCallback(int timerId) override;
    void updateAutoSaveTimer();
    void sendSaveRequest();

    static constexpr int pendingRestoreTimerId = 11;

    NuvraProcessor& owner;
    NuvraLog& log;
    NuvraInstance instanceMode = InstanceMulti;
    std::atomic<bool> restoring{false};
    std::atomic<bool> luaDisabled{false};
    bool startupComplete = false;
    bool instanceLicensePending = false;
    juce::String instanceStartError; // of a licence answered before start-up ended
    std::atomic<int> awaitedParameterCount{0};

    juce::ValueTree managerTree;
    juce::ValueTree instanceTree;
    juce::ValueTree instanceResourcesTree;

    // What the host set last, and the text of what a save would have made of it right afterwards, both packed: as a
    // tree and an XML document they cost more than the open panels they describe. Empty when there is none.
    juce::MemoryBlock restoredState;
    juce::MemoryBlock stateAfterRestore;

    const NuvraMappedMemory::Keeping keepsQueueRoom; // a closing panel's queues leave their room to the next one
    juce::ApplicationCommandManager commandManager;
    juce::ListenerList<Listener> listeners;
    juce::Component::SafePointer<juce::Component> editor;
    juce::AudioFormatManager audioFormatManager;
    juce::AudioThumbnailCache audioThumbnailCache{256};
    juce::Array<NuvraModulator*> modulators;

    std::unique_ptr<NuvraSettingsFile> settingsFile;
    std::unique_ptr<NuvraNative> native;
    std::unique_ptr<NuvraVstIndexMap> vstIndexMap;
    std::unique_ptr<NuvraIDManager> idManager;
    std::unique_ptr<NuvraFontManager> fontManager;
    std::unique_ptr<NuvraMIDIDeviceManager> deviceManager;
    std::unique_ptr<NuvraManagerWindowManager> windowManager;
    std::unique_ptr<NuvraDocumentPanel> documentPanel;
    std::unique_ptr<NuvraPanel> invalidPanel;
    std::unique_ptr<NuvraModulator> invalidModulator;
    std::vector<std::unique_ptr<NuvraPanel>> panels;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraManager)
    JUCE_DECLARE_NON_COPYABLE(NuvraManager)
};
