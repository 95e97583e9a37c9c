#pragma once

#include "plugin/NuvraHostMidiOutput.h"

#include <atomic>

class NuvraLog;
class NuvraManager;
class NuvraMidiMessage;
class NuvraPanelProcessor;

/** What the host talks to. Audio passes untouched; MIDI, parameters and state go to the manager and its panels. */
class NuvraProcessor : public juce::AudioProcessor, public juce::ChangeBroadcaster, private juce::ChangeListener
{
public:
    NuvraProcessor();
    ~NuvraProcessor() override;

    NuvraManager& getManager() { return *manager; }
    const juce::ValueTree& getOverrides() const { return overrides; }

    /** Only the codes 1 to 4, the Live hosts, make a difference. */
    static int detectHostType(const juce::String& hostPath);
    bool useEditorWrapper() const;

    void addPanelProcessor(NuvraPanelProcessor* panelProcessor);

    /** The audio thread is done with the panel processor when this returns. */
    void removePanelProcessor(NuvraPanelProcessor* panelProcessor);

    // MIDI for the host's next block. From any thread but the audio thread, which uses getHostOutput().
    void addMidiBufferToOutputQueue(const juce::MidiBuffer& buffer);
    void addMessageToOutputQueue(const juce::MidiMessage& message);
    void addMessageToOutputQueue(const NuvraMidiMessage& message);
    NuvraHostMidiOutput& getHostOutput() { return hostOutput; }

    /** Tells the host of a value that a modulator already holds. An index that the host does not know is ignored. */
    void notifyHostOfParameter(int index, float normalisedValue);
    bool knowsParameter(int index) const { return juce::isPositiveAndBelow(index, hostParameterCount); }

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    using AudioProcessor::processBlock;
    void processBlock(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 1; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return "Default NUVRA program"; }
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock& destination) override;
    void setStateInformation(const void* data, int size) override;

    /** How many of the states that the host gave restored nothing: damaged ones, and those of the other kind of
        instance (the plug-in's and an exported instance's states differ). The framework cannot tell the host; the
        module's factory does. */
    int countRefusedStates() const { return refusedStates; }

    int getNumParameters() override;
    const juce::String getParameterName(int index) override;
    float getParameter(int index) override;
    const juce::String getParameterText(int index) override;
    void setParameter(int index, float value) override;

    const juce::String getInputChannelName(int index) const override;
    const juce::String getOutputChannelName(int index) const override;
    bool isInputChannelStereoPair(int) const override { return true; }
    bool isOutputChannelStereoPair(int) const override { return true; }

private:
    void start();
    void loadOverrides();
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    bool restoreState(const juce::XmlElement& state);
    void processPanelProcessors(juce::MidiBuffer& midi);
    void mergeShares(const int* starts, int numShares, juce::MidiBuffer& destination);
    NuvraPanelProcessor* takeNextPanelProcessor();

    const int hostType;
    juce::ValueTree overrides;
    int minimumParameterCount = 0;

    /** The host asks for the count once, right after construction. */
    int hostParameterCount = 0;

    NuvraHostMidiOutput hostOutput;
    // passThrough collects the panels' outputs one after the other; merged takes them in one when they are many.
    static constexpr int maxShares = 16;
    juce::MidiBuffer passThrough, merged, spareStorage;
    bool hasSpareStorage = false;

    juce::CriticalSection panelProcessorsLock;
    juce::Array<NuvraPanelProcessor*> panelProcessors;
    int nextPanelProcessor = 0;

    /** Held by the audio thread around each panel's turn; others only pass through it. */
    juce::CriticalSection panelTurnLock;

    std::unique_ptr<NuvraManager> manager;
    std::atomic<int> refusedStates{0};

    JUCE_DECLARE_NON_COPYABLE(NuvraProcessor)
};
