#include "plugin/NuvraProcessor.h"

#include "midi/NuvraMidiMessage.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelProcessor.h"
#include "plugin/HostStateChunk.h"
#include "plugin/NuvraEditor.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraPaths.h"
#include "plugin/NuvraProcessorEditorForLive.h"
#include "plugin/NuvraVstIndexMap.h"
#include "shared/CompactTrees.h"
#include "shared/NuvraDialogs.h"
#include "shared/NuvraMidiInserter.h"
#include "shared/ReadableXml.h"
#include "shared/Threading.h"
#include "shared/Utilities.h"

namespace
{
struct HostRule
{
    enum Test
    {
        nameContains,
        pathContains,
        nameStartsWith,
        nameStartsExactlyWith
    };

    int code;
    Test test;
    const char* text;

    bool matches(const juce::String& path, const juce::String& name) const
    {
        switch (test)
        {
        case nameContains: return name.containsIgnoreCase(text);
        case pathContains: return path.containsIgnoreCase(text);
        case nameStartsWith: return name.startsWithIgnoreCase(text);
        default: return name.startsWith(text);
        }
    }
};

// clang-format off
constexpr HostRule hostRules[] = {
    {1, HostRule::nameContains, "Live 6."},         {2, HostRule::nameContains, "Live 7."},
    {3, HostRule::nameContains, "Live 8."},         {4, HostRule::nameContains, "Live "},
    {5, HostRule::nameContains, "Adobe Premiere"},  {9, HostRule::nameContains, "ProTools"},
    {7, HostRule::pathContains, "SONAR 8"},         {8, HostRule::nameContains, "SONAR"},
    {10, HostRule::nameContains, "Logic"},          {12, HostRule::pathContains, "Tracktion 3"},
    {13, HostRule::nameContains, "Tracktion"},      {11, HostRule::nameContains, "reaper"},
    {14, HostRule::nameContains, "Cubase4"},        {15, HostRule::nameContains, "Cubase5"},
    {17, HostRule::nameContains, "Cubase"},         {16, HostRule::nameContains, "VSTBridgeApp"},
    {18, HostRule::pathContains, "Wavelab 5"},      {19, HostRule::pathContains, "Wavelab 6"},
    {20, HostRule::pathContains, "Wavelab 7"},      {21, HostRule::nameContains, "Wavelab"},
    {22, HostRule::nameContains, "rm-host"},        {23, HostRule::nameStartsWith, "Sam"},
    {24, HostRule::nameStartsExactlyWith, "FL"}};
// clang-format on

enum IdentityQuery
{
    authorQuery = 1025,
    versionNumberQuery,
    versionTextQuery,
    instanceCodeQuery,
    nameQuery
};

bool isResetKeyDown()
{
    return !juce::Desktop::getInstance().isHeadless() &&
           juce::KeyPress('r', juce::ModifierKeys::ctrlModifier, 0).isCurrentlyDown();
}
} // namespace

NuvraProcessor::NuvraProcessor()
    : hostType(detectHostType(juce::File::getSpecialLocation(juce::File::hostApplicationPath).getFullPathName()))
{
    // Until the editor opens, a Linux host calls us on its own thread while ours delivers messages.
    callOnMessageThread([this] { start(); });
}

void NuvraProcessor::start()
{
    loadOverrides();

    // Instances share the log: with one each, only the newest one's windows would show anything.
    auto* log = NuvraLog::getInstance();
    if (log == nullptr)
        log = new NuvraLog(overrides[Ids::nuvraLogToFile]); // deleted when JUCE shuts down

    manager = std::make_unique<NuvraManager>(*this, *log);

    if (manager->InitEmbeddedInstance().isNotEmpty())
        manager->setDefaultSettings();
    manager->completeStartup();

    if (auto* panel = manager->getActivePanel(); panel != nullptr && manager->isSingleInstance())
        panel->bootstrapPanel(false);

    hostParameterCount = getNumParameters();
    manager->getVstIndexMap().addChangeListener(this);
}

NuvraProcessor::~NuvraProcessor()
{
    const juce::MessageManagerLock messageLock;

    // Not reset(): closing panels still reach the manager through this pointer.
    delete manager.get();
    manager.release();
}

void NuvraProcessor::loadOverrides()
{
    overrides = {Ids::nuvraOverrides, {{Ids::nuvraMaxExportedVstParameters, 64}, {Ids::nuvraShutdownDelay, 512}}};

    if (const auto file = NuvraPaths::get().moduleFile.withFileExtension("overrides"); file.existsAsFile())
        if (const auto xml = parseWholeXml(file.loadFileAsString()))
            overrides = juce::ValueTree::fromXml(*xml);

    minimumParameterCount = overrides[Ids::nuvraMaxExportedVstParameters];
}

int NuvraProcessor::detectHostType(const juce::String& hostPath)
{
    const auto name = hostPath.substring(hostPath.lastIndexOfAnyOf("/\\") + 1);
    for (const auto& rule : hostRules)
        if (rule.matches(hostPath, name))
            return rule.code;
    return 0;
}

bool NuvraProcessor::useEditorWrapper() const
{
    const bool isWindows = (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Windows) != 0;
    if (juce::JUCEApplicationBase::isStandaloneApp() || !isWindows || hostType < 1 || hostType > 4)
        return false;

    return manager->getManagerTree().getProperty(Ids::nuvraUseEditorWrapper,
                                                 overrides.getProperty(Ids::nuvraUseEditorWrapper, true));
}

juce::AudioProcessorEditor* NuvraProcessor::createEditor()
{
    if (useEditorWrapper())
        return new NuvraProcessorEditorForLive(*this, *manager);
    return new NuvraEditor(*this, *manager);
}

const juce::String NuvraProcessor::getName() const
{
    return manager != nullptr ? manager->getInstanceName() : "Nuvra";
}

// --- The audio callback ---

void NuvraProcessor::prepareToPlay(double sampleRate, int)
{
    hostOutput.prepare(sampleRate);
    for (auto* buffer : {&passThrough, &merged})
        buffer->ensureSize(NuvraHostMidiOutput::reservedBytes);
    spareStorage.clear();
    spareStorage.ensureSize(NuvraHostMidiOutput::reservedBytes);
    hasSpareStorage = true;
}

void NuvraProcessor::processBlock(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    // The wrapper's buffer is small and would grow here: trade it once for a large one.
    if (std::exchange(hasSpareStorage, false))
    {
        spareStorage.data.addArray(midi.data.begin(), midi.data.size());
        midi.swapWith(spareStorage);
    }

    // Audio passes through untouched, but an output with no input behind it holds whatever the host left in it
    // (hosts switch the input bus off on a MIDI track): it must be silent.
    for (int channel = getTotalNumInputChannels(); channel < audio.getNumChannels(); ++channel)
        audio.clear(channel, 0, audio.getNumSamples());

    if (!midi.isEmpty())
        processPanelProcessors(midi);

    hostOutput.moveInto(midi, juce::jmax(1, audio.getNumSamples()));
    NuvraLog::queueHostMidi(midi, NuvraLog::MidiOut);
}

void NuvraProcessor::processPanelProcessors(juce::MidiBuffer& midi)
{
    // Scripts know the position in its older form.
    juce::AudioPlayHead::CurrentPositionInfo position;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE("-Wdeprecated-declarations")
    if (auto* hostPlayHead = getPlayHead())
        hostPlayHead->getCurrentPosition(position);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    // Each panel appends its share to passThrough, and the shares are merged once at the end.
    passThrough.clear();
    std::array<int, maxShares + 1> shareStarts{};
    int numShares = 0;

    for (;;)
    {
        const juce::ScopedLock turn(panelTurnLock);
        auto* panelProcessor = takeNextPanelProcessor();
        if (panelProcessor == nullptr)
            break;

        if (numShares == maxShares)
        {
            shareStarts[(size_t) numShares] = passThrough.data.size();
            mergeShares(shareStarts.data(), numShares, merged);
            passThrough.swapWith(merged);
            shareStarts[0] = 0;
            numShares = 1;
        }

        shareStarts[(size_t) numShares++] = passThrough.data.size();
        panelProcessor->processBlock(midi, passThrough, position);
    }

    shareStarts[(size_t) numShares] = passThrough.data.size();
    mergeShares(shareStarts.data(), numShares, midi);
}

void NuvraProcessor::mergeShares(const int* starts, int numShares, juce::MidiBuffer& destination)
{
    std::array<NuvraMidiRun, maxShares> runs{};
    const auto* bytes = passThrough.data.begin();
    for (int i = 0; i < numShares; ++i)
        runs[(size_t) i] = {bytes + starts[i], bytes + starts[i + 1]};

    mergeMidiRuns(runs.data(), numShares, destination);
}

NuvraPanelProcessor* NuvraProcessor::takeNextPanelProcessor()
{
    const juce::ScopedLock lock(panelProcessorsLock);
    auto* next = panelProcessors[nextPanelProcessor];
    nextPanelProcessor = next != nullptr ? nextPanelProcessor + 1 : 0;
    return next;
}

void NuvraProcessor::addPanelProcessor(NuvraPanelProcessor* panelProcessor)
{
    const juce::ScopedLock lock(panelProcessorsLock);
    panelProcessors.addIfNotAlreadyThere(panelProcessor);
}

void NuvraProcessor::removePanelProcessor(NuvraPanelProcessor* panelProcessor)
{
    {
        const juce::ScopedLock lock(panelProcessorsLock);
        const int index = panelProcessors.indexOf(panelProcessor);
        panelProcessors.remove(index);

        // A callback in progress must not skip the panel that moved up.
        if (index >= 0 && index < nextPanelProcessor)
            --nextPanelProcessor;
    }

    const juce::ScopedLock waitForRunningTurn(panelTurnLock);
}

void NuvraProcessor::addMidiBufferToOutputQueue(const juce::MidiBuffer& buffer)
{
    for (const auto event : buffer)
        hostOutput.add(event.data, event.numBytes);
}

void NuvraProcessor::addMessageToOutputQueue(const juce::MidiMessage& message)
{
    hostOutput.add(message.getRawData(), message.getRawDataSize());
}

void NuvraProcessor::addMessageToOutputQueue(const NuvraMidiMessage& message)
{
    for (const auto& element : message.getElements())
        addMessageToOutputQueue(element.message);
}

// --- State ---

void NuvraProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    if (const auto state = manager->saveState())
    {
        removeUnreadableNames(*state);
        destination = writeStateChunk(*state);
    }
}

void NuvraProcessor::setStateInformation(const void* data, int size)
{
    auto restored = false;
    if (const auto state = readStateChunk(data, size))
        callOnMessageThread([&] { restored = restoreState(*state); });
    else if (size > 0)
        logWarning("NuvraProcessor::setStateInformation the host's saved state is damaged, keeping the current one");

    if (!restored)
        ++refusedStates;
}

bool NuvraProcessor::restoreState(const juce::XmlElement& state)
{
    if (!isResetKeyDown())
    {
        auto tree = juce::ValueTree::fromXml(state);
        shareRepeatedTexts(tree);
        return manager->restoreState(tree);
    }

    NuvraDialogs::get().showAlert({"Nuvra v5", "Ctrl+R key is pressed, resetting to defaults"});
    return false;
}

// --- Parameters; hosts call these on any thread, the audio thread included ---

int NuvraProcessor::getNumParameters()
{
    if (manager == nullptr)
        return 128;
    return juce::jmax(1, manager->getVstIndexMap().getNextIndex(), minimumParameterCount,
                      manager->getAwaitedParameterCount());
}

const juce::String NuvraProcessor::getParameterName(int index)
{
    auto name = "undefined_" + juce::String(index);
    manager->getVstIndexMap().withModulator(index,
                                            [&](NuvraModulator& modulator) { name = modulator.getVstNameText(); });
    return name;
}

float NuvraProcessor::getParameter(int index)
{
    float value = 0.0f;
    manager->getVstIndexMap().withModulator(index, [&](NuvraModulator& modulator)
                                            { value = modulator.getProcessor().getNormalisedValue(); });
    return value;
}

const juce::String NuvraProcessor::getParameterText(int index)
{
    std::optional<int> value;
    manager->getVstIndexMap().withModulator(index,
                                            [&](NuvraModulator& modulator) { value = modulator.getModulatorValue(); });
    return value.has_value() ? juce::String(*value) : "value_" + juce::String(index);
}

void NuvraProcessor::setParameter(int index, float value)
{
    if (value >= 0.0f && value <= 1.0f)
        manager->getVstIndexMap().withModulator(index, [value](NuvraModulator& modulator)
                                                { modulator.getProcessor().setValueFromHost(value); });
}

void NuvraProcessor::notifyHostOfParameter(int index, float normalisedValue)
{
    if (juce::isPositiveAndBelow(index, hostParameterCount))
        sendParamChangeMessageToListeners(index, juce::jlimit(0.0f, 1.0f, normalisedValue));
}

void NuvraProcessor::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The wrapper read the names once, when no panel was open yet.
    updateHostDisplay(ChangeDetails().withParameterInfoChanged(true));
}

// --- Identity ---

const juce::String NuvraProcessor::getInputChannelName(int index) const
{
    if (index < authorQuery || index > nameQuery)
        return "Audio Input: " + juce::String(index);

    const juce::MessageManagerLock messageLock;
    auto* panel = manager != nullptr ? manager->getActivePanel() : nullptr;
    const auto version = panel != nullptr ? panel->getVersionString(false, false, ".") : NUVRA_VERSION;

    switch (index)
    {
    case authorQuery: return panel != nullptr ? panel->getProperty(Ids::panelAuthorName).toString() : "Zembrin";
    case versionNumberQuery: return juce::String(versionStringToNumber(version));
    case versionTextQuery: return version;
    case instanceCodeQuery: return panel != nullptr ? panel->getPanelInstanceUID() : "NVRA";
    default: return panel != nullptr ? panel->getPanelName() : "Nuvra";
    }
}

const juce::String NuvraProcessor::getOutputChannelName(int index) const
{
    return "Audio Output: " + juce::String(index);
}
