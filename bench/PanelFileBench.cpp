#include "Floor.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "support/SavedPanels.h"
#include "support/TestSupport.h"

namespace
{
const char* const extensions[] = {"panel", "panelz", "bpanel", "bpanelz"};

/** One panel of 1,000 modulators, saved once in the form that the argument names. */
struct PanelFile
{
    explicit PanelFile(std::int64_t form)
        : file(tempFolder().getChildFile("bench").withFileExtension(extensions[form])), isXml(form < 2),
          compressed(form % 2 == 1)
    {
        panel = processor.getManager().addPanel(makeSavedPanel("Synth", 1000));
        save();
    }

    juce::String save() const
    {
        return isXml ? NuvraPanel::savePanelXml(file, panel, compressed)
                     : NuvraPanel::savePanelBin(file, panel, compressed);
    }

    /** What the framework alone does to read the same file. */
    juce::ValueTree readBare() const
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData(bytes);
        if (compressed)
        {
            juce::MemoryInputStream packed(bytes, false);
            juce::GZIPDecompressorInputStream unzip(packed);
            juce::MemoryBlock unpacked;
            unzip.readIntoMemoryBlock(unpacked);
            bytes = std::move(unpacked);
        }

        if (!isXml)
            return juce::ValueTree::readFromData(bytes.getData(), bytes.getSize());
        return juce::ValueTree::fromXml(*juce::parseXML(bytes.toString()));
    }

    /** What the framework alone does to write the same bytes. */
    void writeBare() const
    {
        juce::MemoryOutputStream data;
        const auto write = [&](juce::OutputStream& out)
        {
            if (isXml)
                out.writeString(panel->getObjectTree().createXml()->toString());
            else
                panel->getObjectTree().writeToStream(out);
        };

        if (compressed)
        {
            juce::GZIPCompressorOutputStream zip(data, isXml ? 9 : -1);
            write(zip);
        }
        else
            write(data);
        file.replaceWithData(data.getData(), data.getDataSize());
    }

    NuvraProcessor processor;
    NuvraPanel* panel = nullptr;
    const juce::File file;
    const bool isXml, compressed;
};

/** Floor: decompressing and parsing the file, or reading its binary tree, with the framework alone. */
void PanelFileOpen(benchmark::State& state)
{
    const PanelFile panelFile(state.range(0));
    measureAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(NuvraPanel::openPanel(panelFile.file)); },
        [&] { benchmark::DoNotOptimize(panelFile.readBare()); });
}

/** Floor: writing the same tree as XML or binary, compressed when the form is, with the framework alone. */
void PanelFileSave(benchmark::State& state)
{
    const PanelFile panelFile(state.range(0));
    measureAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(panelFile.save()); }, [&] { panelFile.writeBare(); });
}
} // namespace

// 0 .panel, 1 .panelz, 2 .bpanel, 3 .bpanelz
BENCHMARK(PanelFileOpen)->ArgName("form")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(PanelFileSave)->ArgName("form")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
