#pragma once

#include "components/NuvraComponent.h"

/** Draws an audio thumbnail: of a file (chosen, dropped or named by a script) or of sample blocks that a script feeds
    it, which it can save as an audio file. Its modulator's value means nothing to it. */
class NuvraWaveform : public NuvraComponent, public juce::FileDragAndDropTarget
{
public:
    explicit NuvraWaveform(NuvraModulator& owner);
    ~NuvraWaveform() override;

    void paint(juce::Graphics& g) override;

    void setComponentValue(double, bool) override {}
    double getComponentValue() override { return 1.0; }
    int getComponentMidiValue() override { return 1; }
    double getComponentMaxValue() override;
    juce::String getComponentText() override { return currentFile.getFullPathName(); }

    juce::PopupMenu getContextMenu() override;
    void handleContextMenu(int itemId) override;

    /** The source-changed method hears of it whether or not the file could be read. */
    bool loadFromFile(const juce::File& file);
    /** False for a path that names no file. */
    bool loadFromFile(const juce::String& path);

    /** Throws, and nothing changes, for more channels or samples than a script's audio may have
        (NuvraScriptLimits); NaN and negative lengths are 0. */
    void reset(int numChannels, double sampleRate, double totalSamples);
    /** Appends numSamples samples of the block, from startOffset, to the fed samples. False, and nothing changes, when
        that range lies outside the block or the position in the source is negative; throws when the buffer or the
        thumbnail would grow beyond the bounds of a script's audio. */
    bool addBlock(double sampleNumberInSource, const juce::AudioBuffer<float>& block, int startOffset, int numSamples);
    /** The thumbnail takes the reader over. */
    void setReader(juce::AudioFormatReader* reader, double hashCode);
    void clear();

    const juce::File& getCurrentFile() const noexcept { return currentFile; }
    juce::AudioBuffer<float>& getCurrentAudioBuffer() noexcept { return audioBuffer; }
    double getSampleRate() const noexcept { return sampleRate; }

    void setVerticalZoomFactor(float factor);
    void setSourceSamplesPerThumbnailSample(int samples);
    void setStart(double seconds);
    void setEnd(double seconds);

    double getTotalLength() const { return thumbnail->getTotalLength(); }
    bool isFullyLoaded() const { return thumbnail->isFullyLoaded(); }
    double getNumSamplesFinished() const { return (double) thumbnail->getNumSamplesFinished(); }
    float getApproximatePeak() const { return thumbnail->getApproximatePeak(); }
    void getApproximateMinMax(double startTime, double endTime, int channel, float& minValue, float& maxValue) const;
    double getHashCode() const { return (double) thumbnail->getHashCode(); }
    int getNumChannels() const { return thumbnail->getNumChannels(); }

    /** Writes the fed samples; the text of what went wrong, empty on success. */
    juce::String saveToFile(const juce::File& file);

    bool isInterestedInFileDrag(const juce::StringArray&) override { return true; }
    void fileDragEnter(const juce::StringArray&, int, int) override {}
    void fileDragExit(const juce::StringArray&) override {}
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    void mouseDown(const juce::MouseEvent&) override {}

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    void makeThumbnail();
    void sourceChanged();
    void warn(const juce::String& text);
    juce::AudioFormatManager& getFormats();

    NuvraLuaMethodSlot thumbnailChanged, sourceChangedMethod, filesDroppedMethod;
    juce::File currentFile;
    double sampleRate = 44100.0;
    std::unique_ptr<juce::AudioThumbnail> thumbnail;
    juce::AudioBuffer<float> audioBuffer{1, 0};
    double drawStart = 0.0, drawEnd = 1.0, verticalZoom = 1.0;
    juce::StringPairArray writerMetadata{true};
    int qualityOptionIndex = 0;
};
