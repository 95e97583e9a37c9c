/*
 * Writes a seed corpus with the project's own savers and runs it, then the kept regression inputs,
 * through the fuzz targets inside the ordinary test suite. The fixture is itself the rig that the
 * targets use, registered for as long as a test lives. Seeds go to disk under the target's name,
 * with the option bytes that the target takes off the front put before the payload. A change to
 * the bytes a target reads first therefore needs the same change to the prefixes here. Running an
 * input checks only that the target returns.
 */
#include "fuzz/FuzzTargets.h"
#include "shared/BinaryTree.h"
#include "support/PanelTest.h"
#include "support/SavedPanels.h"

namespace
{
/** The seed corpus, made from what the project itself writes. scripts/fuzz.sh starts each fuzz target from it. */
struct FuzzSeeds : PanelTest
{
    FuzzSeeds() { setFuzzRig(this); }
    // Runs before the base class is torn down, so the targets' pointer is cleared while the rig
    // still exists.
    ~FuzzSeeds() override { setFuzzRig(nullptr); }

    static juce::File folder(const juce::String& target) { return juce::File(NUVRA_FUZZ_SEEDS).getChildFile(target); }

    static void seed(const juce::String& target, const juce::String& name, const juce::MemoryBlock& data)
    {
        // A failed assertion returns from this function only; the test is marked failed but goes
        // on to the next seed.
        ASSERT_NE(findFuzzTarget(target), nullptr) << target;
        folder(target).createDirectory();
        ASSERT_TRUE(folder(target).getChildFile(name).replaceWithData(data.getData(), data.getSize()));
    }

    static void seed(const juce::String& target, const juce::String& name, const juce::String& text,
                     const juce::String& prefixBytes = {})
    {
        auto data = memoryBlockFromHex(prefixBytes);
        // The byte count leaves out the terminating null, so the seed ends with the text itself.
        data.append(text.toRawUTF8(), text.getNumBytesAsUTF8());
        seed(target, name, data);
    }

    static juce::MemoryBlock memoryBlockFromHex(const juce::String& hexText)
    {
        juce::MemoryBlock data;
        data.loadFromHexString(hexText);
        return data;
    }

    /** A panel with what the forms must carry: modulators, a script, binary data. */
    NuvraPanel& savedPanel()
    {
        auto saved = makeSavedPanel("Seed", 3);
        addSavedMethod(saved, Ids::luaPanelLoaded, "", "x = 1");
        // Five raw bytes, so that the forms have to carry a property that is not text.
        saved.setProperty("picture", juce::MemoryBlock("\x01\x02\x03\x04\x05", 5), nullptr);
        return *manager.addPanel(saved);
    }
};
} // namespace

TEST_F(FuzzSeeds, AreWrittenByTheProjectAndReadBackByTheirTargets)
{
    auto& saved = savedPanel();
    // Target, file extension, saver and whether to compress: two savers, each with and without
    // compression, give the four forms.
    const std::tuple<const char*, const char*, juce::String (*)(const juce::File&, NuvraPanel*, bool), bool> forms[] = {
        {"panel", "panel", NuvraPanel::savePanelXml, false},
        {"panelz", "panelz", NuvraPanel::savePanelXml, true},
        {"bpanel", "bpanel", NuvraPanel::savePanelBin, false},
        {"bpanelz", "bpanelz", NuvraPanel::savePanelBin, true},
    };
    for (const auto& [target, extension, save, compressed] : forms)
    {
        const auto file = tempFolder().getChildFile("seed").withFileExtension(extension);
        // The savers return an error text, which is empty on success.
        ASSERT_EQ(save(file, &saved, compressed), "") << target;
        juce::MemoryBlock data;
        ASSERT_TRUE(file.loadFileAsData(data));
        seed(target, "saved", data);
    }

    seed("host-state", "two-panels", getChunk(processor));
    seed("overrides", "readme", "<nuvraOverrides nuvraMaxExportedVstParameters=\"256\" nuvraLogToFile=\"1\"/>");

    // The prefix fills the three bytes that sysExFormula takes: two for the value, then 03 for
    // channel 3 % 17 = 3. Files are named by the formula's hash, so a changed formula gets a new
    // file and the old one stays in the folder.
    for (const auto* formula :
         {"F0 41 10 42 12 40 00 7F xx z5 F7", "F0 tp tb k3 xx F7", "F0 43 10 ms ls F7", "F0 00 20 29 i4 j4 z0 z1 F7"})
        seed("sysex-formula", juce::String::toHexString(juce::String(formula).hashCode()), formula, "01 02 03");

    // Byte 00 has its lowest bit clear, so these are evaluated forward, and 40 is the value 64.
    // Flipping that one bit takes the fuzzer to the reverse direction.
    for (const auto* expression : {"modulatorValue * 2", "min(modulatorValue, 100)", "setGlobal(1, modulatorValue)",
                                   "modulatorMappedValue + modulatorMappedMin + 0 * panel.fuzz", "127 - midiValue"})
        seed("modulator-expression", juce::String::toHexString(juce::String(expression).hashCode()), expression,
             "00 40");

    // The prefix is the pick, here 1, with which the map is then queried.
    seed("value-map", "pairs", "off=0\non=127\nhalf=64", "01");
    seed("value-map", "sections", "__SECTION Filters\nlow\nhigh\n__SEPARATOR\n\"quoted=5\"=5", "02");
    seed("hex-text", "sysex", "f0 41 10 42 12 f7");
    seed("hex-text", "controller", "b0 07 64");
    seed("multi-message", "two-controllers", "CC,ByteValue,ByteValue,1,-1:CC,ByteValue,ByteValue,2,-1", "00 40");
    seed("multi-message", "sysex", "SysEx,ByteValue,ByteValue,-1,-1,F0 41 xx F7", "01 00");
    seed("modulator-text", "all", "%n %N %s %v %h %x %g", "40");
    // The flag byte 7f sets bits 0 to 6 and leaves bit 7 clear, so most of the formatting options
    // are on. The message bytes follow it raw, not as hex text.
    for (const auto* message : {"b0 07 64", "90 3c 64", "f0 41 10 42 12 f7", "e0 00 40", "f8"})
        seed("message-text", juce::String(message).removeCharacters(" "),
             memoryBlockFromHex("7f " + juce::String(message)));

    const auto tree = saved.getObjectTree();
    auto plain = memoryBlockFromHex("00");
    // The leading 00 tells the target that the tree is not compressed; the packed seed below
    // starts with 01 for the opposite. The blocks are temporaries, but they live until append has
    // copied from them.
    plain.append(treeToBinary(tree, false).getData(), treeToBinary(tree, false).getSize());
    seed("binary-tree", "plain", plain);
    auto packed = memoryBlockFromHex("01");
    packed.append(treeToBinary(tree, true).getData(), treeToBinary(tree, true).getSize());
    seed("binary-tree", "compressed", packed);

    juce::MemoryBlock instancePanel, instanceResources;
    ASSERT_EQ(NuvraPanel::exportPanel(&saved, tempFolder().getChildFile("seed.vst3"), &instancePanel,
                                      &instanceResources, false),
              "");
    // The exported panel is compressed already, so 00 has the target pass it on as it is.
    auto exported = memoryBlockFromHex("00");
    exported.append(instancePanel.getData(), instancePanel.getSize());
    seed("module-identity", "exported", exported);
    auto exportedPlain = memoryBlockFromHex("01");
    // Unpacked here because the prefix 01 makes the target compress the rest itself. The fuzzer
    // can then alter plain tree bytes and still get a valid zlib stream to the reader.
    const auto plainPanel = treeToBinary(treeFromBinary(instancePanel, true), false);
    exportedPlain.append(plainPanel.getData(), plainPanel.getSize());
    seed("module-identity", "exported-plain", exportedPlain);

    // Every target has seeds, and they pass through it.
    for (const auto& target : fuzzTargets())
    {
        // Lists what is on disk, not just what was written above, so seeds left in the folder by
        // earlier runs go through the target too.
        const auto seeds = folder(target.name).findChildFiles(juce::File::findFiles, false);
        EXPECT_FALSE(seeds.isEmpty()) << target.name;
        for (const auto& file : seeds)
        {
            juce::MemoryBlock data;
            file.loadFileAsData(data);
            target.run(static_cast<const juce::uint8*>(data.getData()), data.getSize());
        }
    }
}

TEST_F(FuzzSeeds, WhatTheFuzzersFoundStaysMended)
{
    // The inputs that once crashed or hung a target, kept under its name.
    for (const auto& folder : fuzzRegressionFolder().findChildFiles(juce::File::findDirectories, false))
    {
        // The folder's name picks the target, so a folder left behind by a renamed or removed
        // target fails the test instead of being skipped.
        const auto* target = findFuzzTarget(folder.getFileName());
        ASSERT_NE(target, nullptr) << "no target for " << folder.getFullPathName();

        for (const auto& file : folder.findChildFiles(juce::File::findFiles, false))
        {
            // Adds the input's path to assertion failures reported during this pass of the loop.
            SCOPED_TRACE(file.getFullPathName());
            juce::MemoryBlock data;
            file.loadFileAsData(data);
            target->run(static_cast<const juce::uint8*>(data.getData()), data.getSize());
        }
    }
}
