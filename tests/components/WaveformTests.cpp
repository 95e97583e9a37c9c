/*
 * Feeds a waveform control from memory blocks, files and drops, then checks what it holds, saves,
 * reports to Lua and draws. Audio files are written to a temporary folder from a generated sine,
 * and loading them has to be waited for before length or picture are checked. Two Lua methods
 * append to one global string, so its text shows which callbacks ran and in which order. File
 * choosers are answered by files queued before the menu command that asks for them.
 */
#include "components/NuvraWaveform.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/LuaSupport.h"
#include "support/ModulatorRig.h"
#include "support/Pictures.h"

namespace
{
/** A sine of one channel, of the length and rate given. */
juce::AudioBuffer<float> sine(int numSamples, double frequency = 220.0, double sampleRate = 44100.0)
{
    // The peak of 0.8 stays below full scale, so writing to 16 bits does not clip. At 44100
    // samples a second 220 Hz takes about 200 samples a cycle, and 3 Hz takes 14700.
    juce::AudioBuffer<float> buffer(1, numSamples);
    for (int i = 0; i < numSamples; ++i)
        buffer.setSample(0, i,
                         0.8f * (float) std::sin(juce::MathConstants<double>::twoPi * frequency * i / sampleRate));
    return buffer;
}

juce::File writeWave(const juce::File& file, const juce::AudioBuffer<float>& samples)
{
    // A JUCE FileOutputStream opens an existing file at its end, so an old file would be added to
    // instead of replaced.
    file.deleteFile();
    // The writer takes over the stream and deletes it. Both go when the function ends, which
    // completes the file before the caller opens it. The rate is fixed at 44100, the default of
    // sine().
    std::unique_ptr<juce::AudioFormatWriter> writer(juce::WavAudioFormat().createWriterFor(
        new juce::FileOutputStream(file), 44100.0, (unsigned int) samples.getNumChannels(), 16, {}, 0));
    writer->writeFromAudioSampleBuffer(samples, 0, samples.getNumSamples());
    return file;
}

// The constructor registers both Lua methods but binds neither: a test names one in a callback
// property to have it called.
struct Waveform : testing::Test, ModulatorRig
{
    // Unlike a control built from a saved tree, this one is first added with its defaults and then
    // given the attributes one by one, so each goes through setProperty() as a live change.
    NuvraWaveform& create(const juce::String& attributes = {})
    {
        auto& canvas = *panel.getEditor(true)->getCanvas();
        auto& waveform = dynamic_cast<NuvraWaveform&>(*canvas.addComponentOfType(Ids::uiWaveform, {0, 0}));

        // This tree is just a list of names and values; it does not become the control's own.
        const auto saved = juce::ValueTree::fromXml("<component " + attributes + "/>");
        for (int i = 0; i < saved.getNumProperties(); ++i)
            waveform.setProperty(saved.getPropertyName(i), saved[saved.getPropertyName(i)]);

        return waveform;
    }

    // Gives "nil" until a method has run, since the global does not exist before that.
    juce::String calls() { return evalLua(panel, "calls"); }

    Waveform()
    {
        addLuaMethod(panel, "changed", "function changed(w) calls = (calls or '') .. 'source ' end");
        addLuaMethod(
            panel, "dropped",
            "function dropped(files, x, y) calls = (calls or '') .. files:size() .. '@' .. x .. ',' .. y .. ' ' end");
    }
};
} // namespace

TEST_F(Waveform, StartsEmptyWithItsMenu)
{
    auto& waveform = create();
    EXPECT_EQ(waveform.getWidth(), 256);
    EXPECT_EQ(waveform.getHeight(), 128);
    EXPECT_EQ(waveform.getProperty(Ids::uiWaveFormDrawSecondsStart), juce::var(0.0));
    EXPECT_EQ(waveform.getProperty(Ids::uiWaveFormDrawSecondsEnd), juce::var(1.0));
    EXPECT_EQ(waveform.getComponentValue(), 1.0);
    EXPECT_EQ(waveform.getComponentMidiValue(), 1);
    EXPECT_EQ(waveform.getComponentText(), "");

    juce::StringArray items;
    const auto menu = waveform.getContextMenu();
    // Each entry becomes its text, a "-" if disabled, and its id. The heading has id 0, which JUCE
    // keeps for items that cannot be chosen.
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        items.add(item.getItem().text + (item.getItem().isEnabled ? "" : "-") + "=" +
                  juce::String(item.getItem().itemID));
    EXPECT_EQ(items, juce::StringArray({"Waveform=0", "Load from file=4096", "Edit shape=4097", "Save to file=4098"}));

    waveform.handleContextMenu(4097);
    ASSERT_EQ(dialogs().getAlerts().size(), 1u);
    EXPECT_EQ(dialogs().getAlerts()[0].text, "Not implemented yet :(");
    dialogs().closeAlerts();
}

TEST_F(Waveform, KeepsFedBlocksInOrderAndSavesThem)
{
    auto& waveform = create("uiWaveFormSourceChangedCallback='changed'");
    // Starting a new source counts as a change of source, so the callback runs once even with no
    // samples yet.
    waveform.reset(2, 44100.0, 0);
    EXPECT_EQ(calls(), "source ");

    // The first block runs from 0 to about 0.5 and is negated on the second channel; the second
    // block starts at 0.5 and rises or falls by up to 0.25. Swapped blocks or channels would
    // therefore give other values, and all stay inside full scale.
    juce::AudioBuffer<float> first(2, 512), second(2, 512);
    for (int i = 0; i < 512; ++i)
        for (int channel = 0; channel < 2; ++channel)
        {
            first.setSample(channel, i, (float) i / 1024.0f * (channel == 0 ? 1.0f : -1.0f));
            second.setSample(channel, i, 0.5f + (float) i / 2048.0f * (channel == 0 ? 1.0f : -1.0f));
        }

    EXPECT_TRUE(waveform.addBlock(0, first, 0, 512));
    EXPECT_TRUE(waveform.addBlock(512, second, 0, 512));
    // Samples 100 to 611 are asked of a block of 512, so the call is refused, and the length
    // checked below stays at 1024.
    EXPECT_FALSE(waveform.addBlock(1024, second, 100, 512)) << "beyond the block";

    const auto& fed = waveform.getCurrentAudioBuffer();
    ASSERT_EQ(fed.getNumChannels(), 2);
    ASSERT_EQ(fed.getNumSamples(), 1024);
    EXPECT_EQ(fed.getSample(0, 100), first.getSample(0, 100));
    // Sample 612 is sample 100 of the second block, as that block was added at 512.
    EXPECT_EQ(fed.getSample(1, 612), second.getSample(1, 100));

    const auto file = tempFolder().getChildFile("fed.wav");
    // Queued before the menu command, which takes it as the user's choice.
    dialogs().files.push_back(file);
    waveform.handleContextMenu(4098);
    ASSERT_EQ(dialogs().fileRequests.size(), 1u);
    EXPECT_EQ(dialogs().fileRequests[0].title, "Save to an audio file");
    EXPECT_EQ(dialogs().getAlerts().size(), 0u);

    // The reader takes over the released stream, and the true has it deleted if no reader can be
    // made.
    std::unique_ptr<juce::AudioFormatReader> reader(
        juce::WavAudioFormat().createReaderFor(file.createInputStream().release(), true));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->sampleRate, 44100.0);
    EXPECT_EQ(reader->numChannels, 2u);
    EXPECT_EQ(reader->lengthInSamples, 1024);

    juce::AudioBuffer<float> readBack(2, 1024);
    reader->read(&readBack, 0, 1024, 0, true, true);
    EXPECT_FLOAT_EQ(readBack.getSample(0, 100), first.getSample(0, 100));
    EXPECT_FLOAT_EQ(readBack.getSample(1, 612), second.getSample(1, 100));
}

TEST_F(Waveform, RefusesToSaveWithoutAFormatForTheName)
{
    auto& waveform = create();
    dialogs().files.push_back(tempFolder().getChildFile("take.xyz"));
    waveform.handleContextMenu(4098);

    ASSERT_EQ(dialogs().getAlerts().size(), 1u);
    EXPECT_EQ(dialogs().getAlerts()[0].title, "WARNING");
    EXPECT_EQ(dialogs().getAlerts()[0].text, "Can't find AudioFormat for the file: take.xyz");
    EXPECT_FALSE(tempFolder().getChildFile("take.xyz").exists());
    dialogs().closeAlerts();

    // The alert closed above still counts in the list, so a size of 1 after this second refusal
    // means that no new one was opened.
    panel.setProperty(Ids::panelShowDialogs, false);
    dialogs().files.push_back(tempFolder().getChildFile("take"));
    waveform.handleContextMenu(4098);
    EXPECT_EQ(dialogs().getAlerts().size(), 1u) << "no second box when the panel shows none";
}

TEST_F(Waveform, LoadsFilesByNameOrDropAndTellsItsMethods)
{
    auto& waveform = create("uiWaveFormSourceChangedCallback='changed'");
    const auto file = writeWave(tempFolder().getChildFile("tone.wav"), sine(44100 * 2));
    const auto text = tempFolder().getChildFile("notes.txt");
    text.replaceWithText("not audio");

    // A folder and an empty name are turned away before anything changes, so the callback does not
    // run and the global is still nil.
    EXPECT_FALSE(waveform.loadFromFile(tempFolder().getFullPathName())) << "a folder";
    EXPECT_FALSE(waveform.loadFromFile(juce::String()));
    EXPECT_EQ(calls(), "nil");

    // An existing file without a reader also returns false, but by then it has become the current
    // file and the callback has run.
    EXPECT_FALSE(waveform.loadFromFile(text)) << "no reader";
    EXPECT_EQ(waveform.getCurrentFile(), text) << "the file changes all the same";
    EXPECT_EQ(calls(), "source ");

    waveform.filesDropped({file.getFullPathName()}, 3, 4);
    // Loading goes on after the drop. The length is checked as well, so that the wait ends with
    // the two-second tone and not with the empty state before it.
    EXPECT_TRUE(waitUntil([&] { return waveform.isFullyLoaded() && waveform.getTotalLength() > 1.9; }));
    EXPECT_EQ(waveform.getComponentText(), file.getFullPathName());
    EXPECT_EQ(waveform.getNumChannels(), 1);
    // The sine's peak of 0.8 rounds to 1.
    EXPECT_EQ(waveform.getComponentMaxValue(), 1.0) << "the peak, rounded";
    EXPECT_EQ(calls(), "source source ");

    waveform.filesDropped({file.getFullPathName(), text.getFullPathName()}, 3, 4);
    EXPECT_EQ(calls(), "source source ") << "two files and no drop method: nothing";

    waveform.setProperty(Ids::uiWaveFormFilesDroppedCallback, "dropped");
    // The bound method gets the list and the position, which gives "2@3,4 ". No further "source"
    // follows, so neither file was loaded.
    waveform.filesDropped({file.getFullPathName(), text.getFullPathName()}, 3, 4);
    EXPECT_EQ(calls(), "source source 2@3,4 ");

    waveform.setProperty(Ids::uiWaveFormSourceChangedCallback, noneChoice);
    waveform.reset(1, 44100.0, 10);
    EXPECT_EQ(calls(), "source source 2@3,4 ") << "unbound at once";
}

TEST_F(Waveform, DrawsTheChosenSecondsInTheLightAndDarkSchemes)
{
    // At 3 Hz the single waves are wide enough to tell apart: three in the first second, six in
    // the whole file.
    const auto file = writeWave(tempFolder().getChildFile("two-seconds.wav"), sine(44100 * 2, 3.0));

    for (const auto& scheme : Pictures::schemes)
    {
        SCOPED_TRACE(scheme);
        // Set before the control is made, so that it starts with this scheme's look.
        panel.getEditor(true)->setProperty(Ids::uiPanelLookAndFeel, "V4 " + scheme);
        auto& waveform = create("uiWaveformColour='0xff2050e0' componentVisibleName='Scope'");
        ASSERT_TRUE(waveform.loadFromFile(file));
        // A picture taken earlier could lack part of the wave.
        ASSERT_TRUE(waitUntil([&] { return waveform.isFullyLoaded(); }));

        const auto background = Pictures::backgroundOf(scheme);
        const auto blue = juce::Colour(0xff2050e0);
        const auto countBlue = [&](const juce::Image& image, juce::Rectangle<int> area)
        { return Pictures::countNear(image, area, blue, 40); };

        // The first second of a 3 Hz sine fills the width; all of the file shows both seconds squeezed in.
        const auto firstSecond = Pictures::render(waveform, "waveform-first-second-" + scheme, background);
        waveform.setEnd(-1);
        const auto whole = Pictures::render(waveform, "waveform-whole-" + scheme, background);

        // The area leaves out the 14 rows of the name and 10 columns at each side of the 256 by
        // 128 control.
        EXPECT_GT(countBlue(firstSecond, {10, 14, 236, 114}), 500);
        EXPECT_GT(countBlue(whole, {10, 14, 236, 114}), 500);
        EXPECT_GT(Pictures::countChanged(firstSecond, whole, {0, 14, 256, 114}, 30), 300) << "another stretch";

        // The background gradient and its outline.
        EXPECT_THAT(firstSecond.getPixelAt(0, 60), IsNearColour(juce::Colours::black));
        // One column is compared near its top and near its bottom, so the gradient must get darker
        // downwards in both schemes.
        EXPECT_GT(firstSecond.getPixelAt(128, 16).getBrightness(), firstSecond.getPixelAt(128, 126).getBrightness());

        // With the source gone no blue may remain, which also shows that the blue counted before
        // came from the wave.
        waveform.clear();
        const auto cleared = Pictures::render(waveform, "waveform-cleared-" + scheme, background);
        EXPECT_EQ(countBlue(cleared, {10, 14, 236, 114}), 0);
    }
}
