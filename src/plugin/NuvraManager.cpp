#include "plugin/NuvraManager.h"

#include "ids/NuvraIDManager.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraDocumentPanel.h"
#include "plugin/NuvraEditor.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManagerWindowManager.h"
#include "plugin/NuvraNative.h"
#include "plugin/NuvraSettingsFile.h"
#include "plugin/NuvraVstIndexMap.h"

namespace
{
struct DefaultSetting
{
    juce::Identifier name;
    juce::var value;
    bool appliesToInstances;
};

std::vector<DefaultSetting> getDefaultSettings()
{
    return {{Ids::nuvraLogToFile, false, true},
            {Ids::nuvraLuaDebug, false, true},
            {Ids::nuvraVersionSeparator, "_", true},
            {Ids::nuvraVersionCompressed, false, true},
            {Ids::nuvraMidiMonInputBufferSize, 8192, true},
            {Ids::nuvraMidiMonOutputBufferSize, 8192, true},
            {Ids::nuvraLuaDisabled, false, true},
            {Ids::nuvraOverwriteResources, true, true},
            {Ids::nuvraAutoSave, true, true},
            {Ids::nuvraAutoSaveInterval, 300, true},
            {Ids::nuvraLogOptions, 32, true},
            {Ids::nuvraUseEditorWrapper, true, true},
            {Ids::nuvraPropertiesAreURLs, true, false},
            {Ids::nuvraNativeAlerts, false, false},
            {Ids::nuvraNativeFileDialogs, true, false},
            {Ids::nuvraPrivateKey, "", false},
            {Ids::nuvraFontSizeBaseValue, 14.0, false},
            {Ids::nuvraScrollbarThickness, 16.0, false},
            {Ids::nuvraLookAndFeel, "V4", false},
            {Ids::nuvraColourScheme, "Light", false},
            {Ids::nuvraMenuBarHeight, 24, false},
            {Ids::nuvraTabBarDepth, 24, false},
            {Ids::uiLuaConsoleInputRemoveAfterRun, true, true},
            {Ids::luaNuvraSaveState, noneChoice, false},
            {Ids::luaNuvraRestoreState, noneChoice, false}};
}
} // namespace

NuvraManager::NuvraManager(NuvraProcessor& ownerToUse, NuvraLog& logToUse)
    : owner(ownerToUse), log(logToUse), managerTree(Ids::manager)
{
    audioFormatManager.registerBasicFormats();

    // Made one by one, because each is handed this manager and may ask it for those before.
    settingsFile = std::make_unique<NuvraSettingsFile>();
    native = NuvraNative::create(*this);
    vstIndexMap = std::make_unique<NuvraVstIndexMap>();
    idManager = std::make_unique<NuvraIDManager>();
    fontManager = std::make_unique<NuvraFontManager>(*this);
    deviceManager = std::make_unique<NuvraMIDIDeviceManager>();
    windowManager = std::make_unique<NuvraManagerWindowManager>(*this);
    documentPanel = std::make_unique<NuvraDocumentPanel>(*this);
    invalidPanel = std::make_unique<NuvraPanel>(*this);
    invalidModulator = std::make_unique<NuvraModulator>(*invalidPanel);
}

NuvraManager::~NuvraManager()
{
    managerTree.removeListener(this);
    closeAllPanels();

    // A licence left unanswered imported nothing: the next start has to ask again.
    if (instanceLicensePending)
        getResourcesMarker().deleteFile();
    managerTree.removeAllChildren(nullptr);
}

void NuvraManager::setDefaultSettings()
{
    for (const auto& setting : getDefaultSettings())
        setProperty(setting.name, setting.value);
}

void NuvraManager::setInstanceDefaultSettings()
{
    const bool isRestricted = (int) instanceTree[Ids::restricted] == InstanceSingleRestriced;
    instanceMode = isRestricted ? InstanceSingleRestriced : InstanceSingle;
    settingsFile = std::make_unique<NuvraSettingsFile>(instanceTree[Ids::name].toString());

    for (const auto& setting : getDefaultSettings())
        if (setting.appliesToInstances)
            setProperty(setting.name, setting.value);

    setProperty(Ids::nuvraUseEditorWrapper, instanceTree.getProperty(Ids::nuvraUseEditorWrapper, true));
}

void NuvraManager::completeStartup()
{
    // Only now, so that writing the defaults has set off no reaction.
    managerTree.addListener(this);
    managerTree.appendChild(deviceManager->getManagerTree(), nullptr);
    managerTree.appendChild(windowManager->getManagerTree(), nullptr);
    startupComplete = true;

    if (auto* openEditor = getEditor())
        openEditor->activePanelChanged();
}

juce::String NuvraManager::getInstanceName() const
{
    if (!isSingleInstance())
        return "Nuvra|Zembrin";

    return instanceTree[Ids::name].toString() + "|" + instanceTree[Ids::panelAuthorName].toString();
}

void NuvraManager::setProperty(const juce::Identifier& name, const juce::var& value)
{
    managerTree.setProperty(name, value, nullptr);
}

juce::File NuvraManager::getSettingsFolder() const
{
    return settingsFile->getFolder();
}

void NuvraManager::addModulator(NuvraModulator* modulator)
{
    // Each comes once, from the panel that takes it: a search of all panels' modulators would find nothing.
    jassert(!modulators.contains(modulator));
    vstIndexMap->add(modulator, -1);
    modulators.add(modulator);
}

void NuvraManager::removeModulator(NuvraModulator* modulator)
{
    vstIndexMap->remove(modulator);
    modulators.removeFirstMatchingValue(modulator);
}

void NuvraManager::setEditor(NuvraEditor* newEditor)
{
    editor = newEditor;
    restoreEditorBounds();
}

NuvraEditor* NuvraManager::getEditor() const
{
    return dynamic_cast<NuvraEditor*>(editor.getComponent());
}

void NuvraManager::restoreEditorBounds()
{
    auto* openEditor = getEditor();
    if (openEditor == nullptr || !isSingleInstance() || getProperty(Ids::nuvraEditorBounds).toString().isNotEmpty())
        return;

    juce::Rectangle<int> area(800, 600);
    if (auto* panelEditor = documentPanel->getActivePanelEditor())
        area = juce::Rectangle<int>::fromString(panelEditor->getProperty(Ids::uiPanelCanvasRectangle).toString());

    openEditor->setSize(area.getWidth(), area.getHeight());
}

void NuvraManager::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // Every change inside every panel passes by here too.
    if (tree != managerTree)
        return;

    const auto value = getProperty(property);

    if (property == Ids::nuvraAutoSave || property == Ids::nuvraAutoSaveInterval)
    {
        updateAutoSaveTimer();
    }
    else if (property == Ids::nuvraLogToFile)
    {
        log.setLogToFile(value);
    }
    else if (property == Ids::nuvraLogOptions)
    {
        log.setMidiLogOptions(value);
    }
    else if (property == Ids::nuvraLuaDisabled)
    {
        luaDisabled = (bool) value;
    }
    else if (property == Ids::nuvraLuaDebug)
    {
        for (const auto& panel : panels)
            panel->getMethodManager().setDebug(value);
    }
    else if (property == Ids::nuvraNativeAlerts)
    {
        if (auto* openEditor = getEditor())
        {
            openEditor->setUsingNativeAlertWindows(value);
            NuvraDefaultLooks::refresh(*openEditor, *openEditor);
        }
    }
}

void NuvraManager::updateAutoSaveTimer()
{
    constexpr int longestInterval = std::numeric_limits<int>::max() / 1000;

    if (getProperty(Ids::nuvraAutoSave))
        startTimer(autoSaveTimerId,
                   1000 * juce::jlimit(1, longestInterval, (int) getProperty(Ids::nuvraAutoSaveInterval)));
    else
        stopTimer(autoSaveTimerId);
}

void NuvraManager::timerCallback(int timerId)
{
    if (timerId == autoSaveTimerId)
        sendSaveRequest();
    else if (timerId == pendingRestoreTimerId)
        applyRestoredState();
}

void NuvraManager::sendSaveRequest()
{
    // A host decides for itself when to save.
    if (juce::JUCEApplicationBase::isStandaloneApp())
        sendActionMessage("save");
}
