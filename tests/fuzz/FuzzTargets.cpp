/*
 * Feeds arbitrary bytes to the decoders of panels, host state, formulas, expressions and MIDI
 * text, and keeps the table that finds a target by name. Many targets first take one or more
 * leading bytes as options or numbers through takeByte, then hand the rest to the decoder as text
 * or raw data. Results are dropped, because a run counts as passed when it returns. The modulator
 * targets share one modulator in the panel of the rig given to setFuzzRig, so that call must come
 * before them and the rig must outlive their runs.
 */
#include "fuzz/FuzzTargets.h"

#include "midi/NuvraMidiMessage.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorProcessor.h"
#include "midi/NuvraSysexProcessor.h"
#include "midi/NuvraValueMap.h"
#include "plugin/HostStateChunk.h"
#include "plugin/NuvraModuleIdentity.h"
#include "shared/BinaryTree.h"
#include "shared/MidiMessageText.h"
#include "shared/MidiUtilities.h"
#include "shared/ModulatorText.h"
#include "shared/ReadableXml.h"
#include "shared/Utilities.h"
#include "support/PanelTest.h"

namespace
{
// Not owned; null until setFuzzRig is called and again after it is given null.
PanelRig* fuzzRig = nullptr;

/** Text reaches these decoders from files, read as the framework reads them, or from binary trees, whose text is
    checked; JUCE's strings must not be given bytes that are not UTF-8.
*/
juce::String asText(const juce::uint8* data, size_t size)
{
    // The false makes the stream read the caller's bytes in place, without a copy, which is enough
    // as the string is built before the return.
    return juce::MemoryInputStream(data, size, false).readEntireStreamAsString();
}

/** The panel forms are told apart by their extension, so the bytes go through a file as a user's would. */
void openPanelFile(const char* extension, const juce::uint8* data, size_t size)
{
    // One file per extension, overwritten by each input, so a long run does not fill the temp
    // folder. If the write fails, nothing is opened, and a stale file from the run before is not
    // read in its place.
    const auto file = tempFolder().getChildFile("fuzz").withFileExtension(extension);
    if (file.replaceWithData(data, size))
        NuvraPanel::openPanel(file);
}

/** The first byte picks what the rest is read with. */
int takeByte(const juce::uint8*& data, size_t& size)
{
    // An exhausted input gives 0 and leaves the pointer alone, so a target still runs on inputs
    // shorter than its options. Otherwise both arguments move on: after one call on the bytes 01
    // 41 42 the caller is left with 41 42 and size 2.
    if (size == 0)
        return 0;
    --size;
    return *data++;
}

NuvraModulator& fuzzModulator()
{
    jassert(fuzzRig != nullptr);
    auto& panel = fuzzRig->panel;
    // Only the first call adds the modulator; later ones find it by name, so the panel does not
    // grow with the number of runs. Whatever a target sets on it is therefore still there for the
    // next input.
    if (auto* modulator = panel.getModulatorByName("fuzz"))
        return *modulator;
    return fuzzRig->addModulator("fuzz");
}

void hostState(const juce::uint8* data, size_t size)
{
    // The reader takes an int length, so the size is capped before the cast; a larger one could
    // turn negative.
    if (const auto state = readStateChunk(data, (int) juce::jmin(size, (size_t) std::numeric_limits<int>::max())))
        juce::ValueTree::fromXml(*state);
}

/** The panel that a module carries, read when a host asks the module who it is. The first byte's lowest bit has the
    rest compressed first, so that the fuzzer reaches the reader without having to write zlib streams. */
void moduleIdentity(const juce::uint8* data, size_t size)
{
    const bool compress = takeByte(data, size) & 1;
    juce::MemoryOutputStream panel;
    // The compressor is a temporary: its destructor at the end of this statement writes the end of
    // the zlib stream. A named one still alive below would leave the panel data incomplete when it
    // is read.
    if (compress)
        juce::GZIPCompressorOutputStream(panel).write(data, size);
    else
        panel.write(data, size);

    juce::MemoryInputStream stream(panel.getData(), panel.getDataSize(), false);
    NuvraModuleIdentity::fromPanelData(stream);
}

void overrides(const juce::uint8* data, size_t size)
{
    // Attributes come out of XML as text, so the cast to int is the step that parses the number.
    // Text that is not whole XML stops before it.
    if (const auto xml = parseWholeXml(asText(data, size)))
        (void) (int) juce::ValueTree::fromXml(*xml)[Ids::nuvraMaxExportedVstParameters];
}

void sysExFormula(const juce::uint8* data, size_t size)
{
    // The two bytes are not masked to seven bits, so the value runs from 0 to 32767, beyond the
    // 16383 of a 14-bit MIDI value.
    const int value = takeByte(data, size) << 7 | takeByte(data, size);
    // Gives 0 to 16, so a channel of 0 is tried too; byte 18 gives 1.
    const int channel = takeByte(data, size) % 17;
    const auto formula = asText(data, size);

    auto element = tokeniseSysExFormula(formula);
    NuvraSysexProcessor().processTokens(element.tokens, element.message, value, channel);
    NuvraSysexProcessor::getValueFromData(element.tokens, element);

    // The same formula again, this time by way of a message's properties, so both routes to it are
    // covered by one input.
    NuvraMidiMessage message;
    message.setProperty(Ids::midiMessageType, SysEx);
    message.setProperty(Ids::midiMessageSysExFormula, formula);
    message.setValue(value);
    message.getData();
}

void modulatorExpression(const juce::uint8* data, size_t size)
{
    const bool reverse = takeByte(data, size) & 1;
    const int value = takeByte(data, size);
    auto& modulator = fuzzModulator();
    auto& processor = modulator.getProcessor();

    // The lowest bit of the first byte chooses the direction, and the expression is stored under
    // the property that the evaluation below belongs to.
    modulator.setProperty(reverse ? Ids::modulatorValueExpressionReverse : Ids::modulatorValueExpression,
                          asText(data, size));
    reverse ? processor.evaluateReverse(value) : processor.evaluateForward(value);
    // The modulator outlives this run. Both expressions are emptied so that an input's outcome
    // does not hang on the one before it, which would make a crash hard to repeat from its file
    // alone.
    modulator.setProperty(Ids::modulatorValueExpression, "");
    modulator.setProperty(Ids::modulatorValueExpressionReverse, "");
}

void valueMap(const juce::uint8* data, size_t size)
{
    const int pick = takeByte(data, size);
    NuvraValueMap map;
    map.parseString(asText(data, size));

    // The pick is 0 to 255 whatever the map holds, so these lookups also get values and indexes
    // that it lacks.
    map.getMappedValue(pick);
    map.getIndexForValue(pick);
    map.getTextForIndex(pick);
    // The maximum is asked for only when there are numeric values to take it from.
    if (!map.getNumericValues().isEmpty())
        map.getMappedMax();
    // The added one keeps the divisor above zero for an empty map and lets the index reach one
    // past the last entry: with three entries, pick 7 gives 7 % 4 = 3.
    map.setCurrentNonMappedValue(pick % (map.getMap().size() + 1));
    map.increment();
    map.decrement();
    map.getCurrentText();
}

void hexText(const juce::uint8* data, size_t size)
{
    const auto text = asText(data, size);
    // The answer does not gate what follows, so the converters get text that is not hex as well.
    isHexString(text);
    memoryBlockToHexString(memoryBlockFromHexString(text));
    midiMessageFromHexString(text);
    NuvraMidiMessage(text).getData();
}

void multiMessage(const juce::uint8* data, size_t size)
{
    const int value = takeByte(data, size) << 7 | takeByte(data, size);
    NuvraMidiMessage message;
    // The type is set before the text is parsed, and the value before the data is built from both.
    message.setProperty(Ids::midiMessageType, Multi);
    message.setMultiMessageFromString(asText(data, size));
    message.setValue(value);
    message.updateMessageData();
    message.getData();
    message.getMidiBuffer();
}

void modulatorText(const juce::uint8* data, size_t size)
{
    const int value = takeByte(data, size);
    auto& modulator = fuzzModulator();
    // Set anew on each run, from 0 to 255, so the text is formatted with a value that comes from
    // this input.
    modulator.setProperty(Ids::modulatorValue, value);
    formatModulatorText(&modulator, asText(data, size));
}

void messageText(const juce::uint8* data, size_t size)
{
    const int flags = takeByte(data, size);
    // Caps a message at 65536 bytes, which also keeps the length well within an int.
    const auto message = midiMessageFromBytes(data, (int) juce::jmin(size, (size_t) 65536));
    // One byte drives all the options. For 7f, bits 0 to 6 are set: the second argument is -1.0,
    // the next six flags are true, the one for bit 7 is false and so is the last. For 00 it is
    // 1.5, seven times false, then true.
    const auto flag = [&](int bit) { return (flags & (1 << bit)) != 0; };
    formatMidiMessage(message, flag(0) ? -1.0 : 1.5, flag(1), flag(2), flag(3), flag(4), flag(5), flag(6), flag(7),
                      flags == 0);
    midiMessageLabel(message);
}

void binaryTree(const juce::uint8* data, size_t size)
{
    const bool compressed = takeByte(data, size) & 1;
    treeFromBinary(juce::MemoryBlock(data, size), compressed);
}
} // namespace

const std::vector<FuzzTarget>& fuzzTargets()
{
    // Built on the first call and kept until the program ends, so pointers from findFuzzTarget
    // stay valid. Each name is also the value of NUVRA_FUZZ_TARGET and the name of the target's
    // seed and regression folders, so renaming a target means renaming those too.
    static const std::vector<FuzzTarget> targets = {
        {"panel", [](const juce::uint8* data, size_t size) { openPanelFile("panel", data, size); }},
        {"panelz", [](const juce::uint8* data, size_t size) { openPanelFile("panelz", data, size); }},
        {"bpanel", [](const juce::uint8* data, size_t size) { openPanelFile("bpanel", data, size); }},
        {"bpanelz", [](const juce::uint8* data, size_t size) { openPanelFile("bpanelz", data, size); }},
        {"host-state", hostState},
        {"overrides", overrides},
        {"sysex-formula", sysExFormula},
        {"modulator-expression", modulatorExpression},
        {"value-map", valueMap},
        {"hex-text", hexText},
        {"multi-message", multiMessage},
        {"modulator-text", modulatorText},
        {"message-text", messageText},
        {"binary-tree", binaryTree},
        {"module-identity", moduleIdentity},
    };
    return targets;
}

const FuzzTarget* findFuzzTarget(const juce::String& name)
{
    // The match is exact, case included; an unknown or empty name gives null, which callers must
    // check.
    for (const auto& target : fuzzTargets())
        if (name == target.name)
            return &target;
    return nullptr;
}

void setFuzzRig(PanelRig* rig)
{
    fuzzRig = rig;
}

juce::File fuzzRegressionFolder()
{
    return juce::File(NUVRA_FUZZ_REGRESSIONS);
}
