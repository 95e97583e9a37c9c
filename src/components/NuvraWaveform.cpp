/*
 * Draws an audio waveform and keeps sample data that can be saved. The thumbnail holds the levels
 * that paint draws, audioBuffer the samples that saveToFile writes: a file or reader goes to the
 * thumbnail, while addBlock, reset and clear work on both. The thumbnail reports its changes to
 * changeListenerCallback, which calls the panel's method and repaints. Settings are properties,
 * and valueTreePropertyChanged turns them into the fields used for drawing or into a new
 * thumbnail.
 */
#include "components/NuvraWaveform.h"

#include "components/NuvraDrawingHelpers.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorExpression.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"
#include "shared/NuvraDialogs.h"
#include "shared/NuvraScriptLimits.h"

namespace
{
// getContextMenu gives these ids to its items and handleContextMenu gets the chosen one back. They
// count on from loadItem, so editShapeItem is 4097 and saveItem 4098.
enum MenuItem
{
    loadItem = 4096,
    editShapeItem,
    saveItem
};

// The bytes that saveToFile's output stream collects before it writes them to disk.
constexpr int writeBufferSize = 32768;
} // namespace

NuvraWaveform::NuvraWaveform(NuvraModulator& modulator) : NuvraComponent(modulator)
{
    // Comes before the defaults and the size, as painting and property changes use the thumbnail
    // without a null check.
    makeThumbnail();

    const juce::NamedValueSet::NamedValue defaults[] = {
        {Ids::uiWaveformColour, "0xff000000"},
        {Ids::uiWaveformBackgroundColour1, "0x79ffffff"},
        {Ids::uiWaveformBackgroundColour2, "0x79a0a0a0"},
        {Ids::uiWaveformOutlineColour, "0xff000000"},
        {Ids::uiWaveformOutlineThickness, 1},
        {Ids::uiWaveformSourceSamplesPerThumbnailSample, 1},
        {Ids::uiWaveFormVeritcalZoomFactor, 1.0},
        {Ids::uiWaveFormDrawSecondsStart, 0.0},
        {Ids::uiWaveFormDrawSecondsEnd, 1.0},
        {Ids::uiWaveFormThumbnailChangedCallback, noneChoice},
        {Ids::uiWaveFormSourceChangedCallback, noneChoice},
        {Ids::uiWaveFormFilesDroppedCallback, noneChoice},
    };

    writeDefaults(defaults);

    setSize(256, 128);
}

NuvraWaveform::~NuvraWaveform()
{
    componentTree.removeListener(this);

    if (thumbnail != nullptr)
        thumbnail->removeChangeListener(this);
}

juce::AudioFormatManager& NuvraWaveform::getFormats()
{
    return owner.getOwnerPanel().getManager().getAudioFormatManager();
}

// A thumbnail's resolution is fixed when it is made, so a new setting needs a new object, and the
// levels of the old one are lost. The listener has to move with it, or changeListenerCallback
// would hear nothing of the new one.
void NuvraWaveform::makeThumbnail()
{
    if (thumbnail != nullptr)
        thumbnail->removeChangeListener(this);

    // A setting of 0 or below counts as 1, the finest resolution.
    const int samplesPerThumbnailSample =
        std::max(1, (int) getProperty(Ids::uiWaveformSourceSamplesPerThumbnailSample));
    thumbnail = std::make_unique<juce::AudioThumbnail>(samplesPerThumbnailSample, getFormats(),
                                                       owner.getOwnerPanel().getManager().getAudioThumbnailCache());
    thumbnail->addChangeListener(this);
}

double NuvraWaveform::getComponentMaxValue()
{
    // The peak is a level with 1.0 as full scale, so rounding mostly leaves 0 or 1: a peak of 0.4
    // gives 0, one of 0.7 gives 1.
    return std::round(thumbnail->getApproximatePeak());
}

void NuvraWaveform::paint(juce::Graphics& g)
{
    const auto r = getUsableRect();
    // A control smaller than its margins could give a negative size, which is drawn as empty.
    const int w = std::max(0, r.getWidth()), h = std::max(0, r.getHeight());

    // Both points have the same x, so the gradient runs straight down from the first colour to the
    // second.
    g.setGradientFill({getColourProperty(Ids::uiWaveformBackgroundColour1), (float) (w / 2), 0.0f,
                       getColourProperty(Ids::uiWaveformBackgroundColour2), (float) (w / 2), (float) h, false});
    g.fillRect(r.withSize(w, h));

    g.setColour(getColourProperty(Ids::uiWaveformOutlineColour));
    g.drawRect(r, (int) getProperty(Ids::uiWaveformOutlineThickness));

    g.setColour(getColourProperty(Ids::uiWaveformColour));
    // A negative end stands for the end of the source: with drawEnd at -1 and a source of 3.5
    // seconds, drawing stops at 3.5.
    thumbnail->drawChannels(g, r, drawStart, drawEnd < 0.0 ? thumbnail->getTotalLength() : drawEnd,
                            (float) verticalZoom);
}

bool NuvraWaveform::loadFromFile(const juce::File& file)
{
    // The file dialogs start from this file, and it is set before the source method is called.
    currentFile = file;
    auto* reader = getFormats().createReaderFor(file);

    sourceChanged();

    if (reader == nullptr)
        return false;

    // The thumbnail owns the reader from here on. The random hash keeps it from finding levels
    // stored in the cache under an earlier one, so a file that has changed on disk is read anew.
    thumbnail->setReader(reader, juce::Random::getSystemRandom().nextInt64());
    repaint();
    return true;
}

bool NuvraWaveform::loadFromFile(const juce::String& path)
{
    // The framework's File expects an absolute path, so an empty or relative text is turned away
    // before a File is made of it. A refusal leaves currentFile alone and calls no method.
    if (path.isEmpty() || !juce::File::isAbsolutePath(path) || !juce::File(path).existsAsFile())
        return false;

    return loadFromFile(juce::File(path));
}

// Called by loadFromFile and reset; addBlock and setReader don't report a new source.
void NuvraWaveform::sourceChanged()
{
    if (isCallable(sourceChangedMethod))
        getMethodManager()->call(sourceChangedMethod, this);
}

void NuvraWaveform::reset(int numChannels, double newSampleRate, double totalSamples)
{
    // The buffer and the thumbnail's levels are both sized from these, so they are checked before either changes.
    NuvraScriptLimits::checkAudioSize("NuvraWaveform:reset", std::max(1, numChannels), totalSamples);

    // From now on the content comes from blocks, not from a file.
    currentFile = juce::File();
    // Kept for saveToFile, which passes it to the writer.
    sampleRate = newSampleRate;
    // The buffer has at least one channel and no negative length: 0 channels and -5 samples make
    // one channel of 0 samples.
    audioBuffer.setSize(std::max(1, numChannels), std::max(0, truncateTo<int>(totalSamples)));
    thumbnail->reset(numChannels, newSampleRate, std::max(juce::int64(0), truncateTo<juce::int64>(totalSamples)));
    sourceChanged();
}

bool NuvraWaveform::addBlock(double sampleNumberInSource, const juce::AudioBuffer<float>& block, int startOffset,
                             int numSamples)
{
    // The wanted range must lie within the block: offset 100 with 50 samples needs a block of at
    // least 150. The sum is made in 64 bits, as two large ints could overflow. A negative source
    // position is refused, while NaN passes this test.
    if (startOffset < 0 || numSamples < 0 || juce::int64(startOffset) + numSamples > block.getNumSamples() ||
        !(sampleNumberInSource >= 0.0 || std::isnan(sampleNumberInSource)))
        return false;

    // The thumbnail holds levels up to the block's end in the source, the buffer grows by the whole block.
    const int n = audioBuffer.getNumSamples();
    NuvraScriptLimits::checkSize("NuvraWaveform:addBlock", sampleNumberInSource + numSamples,
                                 NuvraScriptLimits::maxAudioSamplesPerChannel, "samples per channel");
    NuvraScriptLimits::checkAudioSize("NuvraWaveform:addBlock",
                                      std::max(audioBuffer.getNumChannels(), block.getNumChannels()),
                                      n > 0 ? double(n) + block.getNumSamples() : double(block.getNumSamples()));

    int position = n;

    if (n > 0)
    {
        // The last argument keeps the samples already held. With 1000 samples and a block of 512,
        // the buffer grows to 1512 and the new ones start at 1000.
        audioBuffer.setSize(std::max(audioBuffer.getNumChannels(), block.getNumChannels()), n + block.getNumSamples(),
                            true);
    }
    else
    {
        // An empty buffer takes the shape of the block, and the copy starts at its beginning.
        if (audioBuffer.getNumChannels() != block.getNumChannels() || n != block.getNumSamples())
            audioBuffer.setSize(block.getNumChannels(), block.getNumSamples());
        position = 0;
    }

    for (int channel = 0; channel < block.getNumChannels() && numSamples > 0; ++channel)
    {
        // A block flagged as cleared is silence, so its range is zeroed instead of copied, and
        // nothing at all is done when the buffer carries the flag too.
        if (!block.hasBeenCleared())
            audioBuffer.copyFrom(channel, position, block, channel, startOffset, numSamples);
        else if (!audioBuffer.hasBeenCleared())
            audioBuffer.clear(channel, position, numSamples);
    }

    // The position in the source matters to the thumbnail alone; in audioBuffer the block goes
    // after what was there.
    thumbnail->addBlock(truncateTo<juce::int64>(sampleNumberInSource), block, startOffset, numSamples);
    repaint();
    return true;
}

void NuvraWaveform::setReader(juce::AudioFormatReader* reader, double hashCode)
{
    // The thumbnail takes over the reader. A hash used before lets it take its levels from the
    // cache, so different sources need different hashes.
    thumbnail->setReader(reader, truncateTo<juce::int64>(hashCode));
    repaint();
}

void NuvraWaveform::clear()
{
    // Zeroes the samples but keeps the channels and length; reset is what changes the size.
    audioBuffer.clear();
    thumbnail->clear();
}

void NuvraWaveform::getApproximateMinMax(double startTime, double endTime, int channel, float& minValue,
                                         float& maxValue) const
{
    thumbnail->getApproximateMinMax(startTime, endTime, channel, minValue, maxValue);
}

// Like the setters below, this only writes the property. The field follows in
// valueTreePropertyChanged, so a script and a change in the tree take the same way.
void NuvraWaveform::setVerticalZoomFactor(float factor)
{
    setProperty(Ids::uiWaveFormVeritcalZoomFactor, factor);
}

// Costs the content: the change of the property makes a new, empty thumbnail and zeroes the
// buffer.
void NuvraWaveform::setSourceSamplesPerThumbnailSample(int samples)
{
    setProperty(Ids::uiWaveformSourceSamplesPerThumbnailSample, samples);
}

void NuvraWaveform::setStart(double seconds)
{
    setProperty(Ids::uiWaveFormDrawSecondsStart, seconds);
}

void NuvraWaveform::setEnd(double seconds)
{
    setProperty(Ids::uiWaveFormDrawSecondsEnd, seconds);
}

juce::PopupMenu NuvraWaveform::getContextMenu()
{
    // False while the thumbnail is still reading its source. The first item then offers to stop
    // that, under the same id, and the other two are disabled.
    const bool loaded = thumbnail->isFullyLoaded();

    juce::PopupMenu menu;
    menu.addSectionHeader("Waveform");
    menu.addItem(loadItem, loaded ? "Load from file" : "Stop loading");
    menu.addItem(editShapeItem, "Edit shape", loaded);
    menu.addItem(saveItem, "Save to file", loaded);
    return menu;
}

void NuvraWaveform::handleContextMenu(int itemId)
{
    auto& manager = owner.getOwnerPanel().getManager();

    if (itemId == loadItem)
    {
        // Asked again here, since loading may have ended while the menu was open; the choice then
        // opens the file dialog.
        if (!thumbnail->isFullyLoaded())
            return thumbnail->clear();

        NuvraDialogs::get().chooseFileAsync({NuvraDialogs::FileRequest::openFile, "Load a file", currentFile,
                                             getFormats().getWildcardForAllFormats(),
                                             manager.getProperty(Ids::nuvraNativeFileDialogs)},
                                            [self = SafePointer<NuvraWaveform>(this)](const juce::File& file)
                                            {
                                                // The dialog answers later, when the control may be
                                                // gone; the SafePointer is null then. A dialog
                                                // closed without a file fails the second test.
                                                if (self != nullptr && file.existsAsFile())
                                                    self->loadFromFile(file);
                                            });
    }
    else if (itemId == editShapeItem)
    {
        warn("Not implemented yet :(");
    }
    else if (itemId == saveItem)
    {
        NuvraDialogs::get().chooseFileAsync({NuvraDialogs::FileRequest::saveFile, "Save to an audio file", currentFile,
                                             getFormats().getWildcardForAllFormats(), true},
                                            [self = SafePointer<NuvraWaveform>(this)](const juce::File& file)
                                            {
                                                if (self == nullptr || file == juce::File())
                                                    return;

                                                // The text is empty after a successful save. A
                                                // problem is shown only while the panel's
                                                // panelShowDialogs is on.
                                                if (const auto problem = self->saveToFile(file);
                                                    problem.isNotEmpty() &&
                                                    self->owner.getOwnerPanel().getProperty(Ids::panelShowDialogs))
                                                    self->warn(problem);
                                            });
    }
}

// Returns an empty text on success, else the reason for the failure.
juce::String NuvraWaveform::saveToFile(const juce::File& file)
{
    const auto name = file.getFileName();
    const auto dot = name.lastIndexOfChar('.');
    // The extension, dot included, picks the format: "kick.wav" looks for ".wav". A name without a
    // dot has no format.
    auto* format = dot >= 0 ? getFormats().findFormatForFileExtension(name.substring(dot)) : nullptr;

    if (format == nullptr)
        return "Can't find AudioFormat for the file: " + name;

    auto stream = std::make_unique<juce::FileOutputStream>(file, writeBufferSize);
    // The framework opens an existing file at its end, so without going back to 0 and cutting it
    // off there, the new audio would follow the old bytes. A failure here drops the stream, which
    // ends in the writer message below.
    if (!stream->openedOk() || !stream->setPosition(0) || !stream->truncate().wasOk())
        stream.reset();

    std::unique_ptr<juce::AudioFormatWriter> writer(
        stream != nullptr ? format->createWriterFor(stream.get(), sampleRate, (unsigned int) getNumChannels(), 32,
                                                    writerMetadata, qualityOptionIndex)
                          : nullptr);

    // A format that can't write this rate, channel count or 32 bits also gives no writer. It
    // hasn't taken the stream then, so the unique_ptr still deletes it.
    if (writer == nullptr)
        return "Can't create AudioFormatWriter sampleRate=" + juce::String(sampleRate) +
               ", channels=" + juce::String(getNumChannels()) +
               ", bitsPerSample=32, qualityIndex=" + juce::String(qualityOptionIndex);

    stream.release(); // the writer has it now
    // The file is complete once the writer is deleted on return.
    writer->writeFromAudioSampleBuffer(audioBuffer, 0, audioBuffer.getNumSamples());
    return {};
}

void NuvraWaveform::warn(const juce::String& text)
{
    NuvraDialogs::Message message{"WARNING", text};
    message.servedBy = this;
    NuvraDialogs::get().showAlert(message);
}

void NuvraWaveform::filesDropped(const juce::StringArray& files, int x, int y)
{
    // A bound method takes over the drop entirely. Without one, a single file is loaded and a drop
    // of several does nothing.
    if (isCallable(filesDroppedMethod))
        return getMethodManager()->call(filesDroppedMethod, files, x, y);

    if (files.size() == 1)
        loadFromFile(files[0]);
}

void NuvraWaveform::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // The thumbnail also reports while it reads a file, so the picture grows as levels come in.
    if (source == thumbnail.get())
    {
        if (isCallable(thumbnailChanged))
            getMethodManager()->call(thumbnailChanged, this);

        return repaint();
    }

    NuvraComponent::changeListenerCallback(source);
}

void NuvraWaveform::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != componentTree)
        return;

    // Pairs each method property with the slot it binds, so the loop below serves all three.
    const std::pair<const juce::Identifier*, NuvraLuaMethodSlot*> methods[] = {
        {&Ids::uiWaveFormThumbnailChangedCallback, &thumbnailChanged},
        {&Ids::uiWaveFormSourceChangedCallback, &sourceChangedMethod},
        {&Ids::uiWaveFormFilesDroppedCallback, &filesDroppedMethod}};

    for (const auto& [methodProperty, slot] : methods)
        if (property == *methodProperty)
        {
            bindMethod(*slot, getProperty(property));
            const auto name = getProperty(property).toString();

            if (name.isEmpty() || name == noneChoice)
                return;
        }

    if (property == Ids::uiWaveformSourceSamplesPerThumbnailSample)
    {
        // The old levels can't be turned into the new resolution, so drawing starts from nothing
        // and the buffer is zeroed with it.
        makeThumbnail();
        thumbnail->clear();
        audioBuffer.clear();
        repaint();
    }
    else if (property == Ids::uiWaveFormDrawSecondsStart)
    {
        drawStart = getProperty(property);
        repaint();
    }
    else if (property == Ids::uiWaveFormDrawSecondsEnd)
    {
        drawEnd = getProperty(property);
        repaint();
    }
    else if (property == Ids::uiWaveFormVeritcalZoomFactor)
    {
        verticalZoom = getProperty(property);
        repaint();
    }
    else if (property.toString().startsWith("uiWaveform"))
    {
        // paint reads the colours and the outline straight from the properties, so drawing again
        // is enough. The samples setting has the same prefix and therefore has to be tested before
        // this.
        repaint();
    }

    if (!isRestoring())
        resized();

    NuvraComponent::valueTreePropertyChanged(tree, property);
}
