#include "Floor.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "support/SavedPanels.h"

namespace
{
/** Two panels with 1,000 modulators between them. */
struct Session
{
    Session()
    {
        processor.getManager().addPanel(makeSavedPanel("Synth", 500));
        processor.getManager().addPanel(makeSavedPanel("Drums", 500, 500));
    }

    juce::String writeTree()
    {
        return processor.getManager().getManagerTree().toXmlString(
            juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    NuvraProcessor processor;
};

/** Floor: writing the same tree as XML. With the argument 1, nothing has changed since a restore. */
void HostStateSave(benchmark::State& state)
{
    Session session;
    if (state.range(0) != 0)
        setChunk(session.processor, getChunk(session.processor));

    measureAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(getChunk(session.processor)); },
        [&] { benchmark::DoNotOptimize(session.writeTree()); });
}

/** Includes closing the two panels that are open. Floor: parsing the same XML into a tree. */
void HostStateRestore(benchmark::State& state)
{
    Session session;
    const auto chunk = getChunk(session.processor);
    const auto xml = session.writeTree();

    measureAgainstFloor(
        state, [&] { setChunk(session.processor, chunk); },
        [&] { benchmark::DoNotOptimize(juce::ValueTree::fromXml(xml)); });
}
} // namespace

BENCHMARK(HostStateSave)->ArgName("asRestored")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(HostStateRestore)->Unit(benchmark::kMillisecond);
