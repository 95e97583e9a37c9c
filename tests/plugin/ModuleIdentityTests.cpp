/*
 * Tests the identity that Identity::fromPanelData reads from compressed panel data: class ids,
 * name, vendor and version. Whole trees pass through treeToBinary, while malformed roots are
 * written by hand and packed by rootWith and compressed; both then enter the reader through the
 * same read helpers. The last test takes its data from a real export and ties the ids to the codes
 * left in the panel.
 */
#include "plugin/NuvraModuleIdentity.h"
#include "shared/BinaryTree.h"
#include "support/PanelTest.h"

namespace
{
using Identity = NuvraModuleIdentity;

juce::String hex(const Identity::ClassId& id)
{
    return juce::String::toHexString(id.data(), (int) id.size(), 0).toUpperCase();
}

// Only the two codes can be varied, so a test that compares ids changes nothing else in the tree.
juce::ValueTree panelRoot(const juce::String& manufacturer = "nUvM", const juce::String& code = "Ld01")
{
    return {Ids::panel,
            {{Ids::panelOSCPort, -1},
             {Ids::name, "Synth Editor"},
             {Ids::panelAuthorName, "Ann Author"},
             {Ids::panelVersionMajor, 2},
             {Ids::panelVersionMinor, 3},
             {Ids::panelInstanceUID, code},
             {Ids::panelInstanceManufacturerID, manufacturer}},
            {{Ids::uiPanelEditor, {}}}};
}

Identity read(const juce::MemoryBlock& data)
{
    // The stream reads the caller's block in place, without a copy. The block has to live until
    // fromPanelData returns, which the temporary made by the overload below does.
    juce::MemoryInputStream stream(data, false);
    return Identity::fromPanelData(stream);
}

Identity read(const juce::ValueTree& tree)
{
    return read(treeToBinary(tree, true));
}

juce::MemoryBlock compressed(const juce::MemoryBlock& plain)
{
    juce::MemoryOutputStream packed;
    // The compressor is a temporary: its destructor, at the end of this statement, writes the rest
    // of the zlib stream. If it were still alive when the block is taken, the data could lack its
    // end.
    juce::GZIPCompressorOutputStream(packed).write(plain.getData(), plain.getSize());
    return packed.getMemoryBlock();
}

/** The plain binary form of a root of type "panel", its property count and what follows, as written by hand. */
juce::MemoryBlock rootWith(int count, const juce::MemoryBlock& properties)
{
    juce::MemoryOutputStream plain;
    plain.writeString("panel");
    // Written as given and not compared with the properties, so that a case can claim more than it
    // holds.
    plain.writeCompressedInt(count);
    plain.write(properties.getData(), properties.getSize());
    return compressed(plain.getMemoryBlock());
}
} // namespace

TEST(ModuleIdentity, AnExportedPanelNamesItsOwnClassesFromItsCodes)
{
    const auto identity = read(panelRoot());
    ASSERT_TRUE(identity.isExportedInstance);
    EXPECT_EQ(identity.name, "Synth Editor");
    EXPECT_EQ(identity.vendor, "Ann Author");
    EXPECT_EQ(identity.version, "2.3");

    // Hosts keep these in their sessions: a change of the derivation loses every user's instances. They are the
    // name-based UUIDs of MD5("Nuvra exported instance\0nUvM\0Ld01\0component\0"), and of "controller".
    EXPECT_EQ(hex(identity.componentId), "18640F74566733FEBD4A65859F74CC43");
    EXPECT_EQ(hex(identity.controllerId), "78882F67C75A3C32B7B070F6C5584485");
    // The ids rest on the two codes and the role alone, so data and direct call have to agree.
    EXPECT_EQ(identity.componentId, Identity::deriveClassId("nUvM", "Ld01", Identity::Role::component));
    EXPECT_NE(hex(identity.componentId), "ABCDEF019182FAEB6E55764B6E557652") << "the plug-in's own";

    // Any other pair of codes is another plug-in, the codes' boundary included.
    const std::pair<const char*, const char*> others[] = {
        {"nUvK", "Ld01"}, {"nUvM", "Ld02"}, {"Ld01", "nUvM"}, {"nUv", "MLd01"}, {"", ""}};
    // "nUv" with "MLd01" joins to the same letters as "nUvM" with "Ld01"; the zero after each code
    // in the hashed text keeps the two apart.
    for (const auto& [manufacturer, code] : others)
    {
        const auto other = read(panelRoot(manufacturer, code));
        EXPECT_NE(other.componentId, identity.componentId) << manufacturer << "/" << code;
        EXPECT_NE(other.controllerId, identity.controllerId) << manufacturer << "/" << code;
        EXPECT_NE(other.componentId, other.controllerId);
    }
}

TEST(ModuleIdentity, TextsAreWhatAHostCanShow)
{
    auto tree = panelRoot();
    tree.removeProperty(Ids::panelAuthorName, nullptr);
    // The line break becomes one space, and the tab at the end goes altogether. The minor version
    // is a text here and a number in panelRoot, and both have to be accepted.
    tree.setProperty(Ids::name, "Two\nLines\t", nullptr).setProperty(Ids::panelVersionMinor, "10", nullptr);
    auto identity = read(tree);
    EXPECT_EQ(identity.vendor, "") << "the plug-in's vendor stays";
    EXPECT_EQ(identity.name, "Two Lines");
    EXPECT_EQ(identity.version, "2.10");

    // A long name keeps its beginning, in whole characters.
    tree.setProperty(Ids::name, "a" + juce::String::repeatedString(juce::String::fromUTF8("\xc3\xa9"), 3000), nullptr);
    // The expected name takes 1 + 2047 * 2 = 4095 bytes of UTF-8. The single-byte "a" shifts the
    // two-byte characters, so a plain cut after 4096 bytes would split one.
    identity = read(tree);
    EXPECT_EQ(identity.name, "a" + juce::String::repeatedString(juce::String::fromUTF8("\xc3\xa9"), 2047));
}

TEST(ModuleIdentity, DataThatIsNoPanelGivesThePlugInsOwnIdentity)
{
    juce::MemoryOutputStream bigName;
    // The terminating zero comes only after 5000 bytes, and no value follows it.
    bigName.writeString(juce::String::repeatedString("n", 5000));

    juce::MemoryOutputStream oversized;
    oversized.writeString("name");
    oversized.writeCompressedInt(1000); // a text of 999 bytes, of which 3 follow
    // 5 marks a text in the stream form of juce::var. The marker counts toward the length before
    // it, which leaves 999 bytes.
    oversized.writeByte(5);
    oversized.write("abc", 3);

    juce::MemoryOutputStream wrongNumber;
    wrongNumber.writeString("panelVersionMajor");
    wrongNumber.writeCompressedInt(3); // an integer takes five
    // 1 marks an integer. The length of 3 is true to what follows, this marker and a two-byte
    // short, so only the size for the type is wrong.
    wrongNumber.writeByte(1);
    wrongNumber.writeShort(1);

    const auto whole = treeToBinary(panelRoot(), true);
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        {"nothing", {}},
        {"no zlib stream", juce::MemoryBlock("panel\0\0\0", 8)},
        {"another tree", treeToBinary(juce::ValueTree(Ids::manager, {{Ids::name, "x"}}), true)},
        {"broken off", juce::MemoryBlock(whole.getData(), whole.getSize() / 2)},
        {"a count beyond any panel", rootWith(1 << 30, {})},
        {"a name without its end", rootWith(1, bigName.getMemoryBlock())},
        {"a value larger than the data", rootWith(1, oversized.getMemoryBlock())},
        {"a number of the wrong size", rootWith(1, wrongNumber.getMemoryBlock())},
    };
    for (const auto& [what, data] : cases)
        EXPECT_FALSE(read(data).isExportedInstance) << what;

    // What would take long to step over is not read at all.
    auto tree = panelRoot();
    juce::ValueTree huge(Ids::panel);
    // A repeated letter packs down to very little, so a limit on the compressed size would not
    // catch this; the 17 MiB appear only on unpacking. They are set first and so lie ahead of the
    // properties that the reader looks for.
    huge.setProperty("padding", juce::String::repeatedString("x", 17 << 20), nullptr);
    for (int i = 0; i < tree.getNumProperties(); ++i)
        huge.setProperty(tree.getPropertyName(i), tree.getProperty(tree.getPropertyName(i)), nullptr);
    EXPECT_FALSE(read(huge).isExportedInstance);
}

TEST(ModuleIdentity, AnInstanceExportCarriesTheCodesThatThePanelKeeps)
{
    PanelRig rig;
    rig.panel.setProperty(Ids::name, "Synth Editor");
    // Neither code has four characters yet. The export has to complete both and write them back
    // into the panel.
    rig.panel.setProperty(Ids::panelInstanceUID, "");
    rig.panel.setProperty(Ids::panelInstanceManufacturerID, "ab");

    const auto exportIdentity = [&rig]
    {
        juce::MemoryBlock panelData, resourcesData;
        EXPECT_EQ(
            NuvraPanel::exportPanel(&rig.panel, tempFolder().getChildFile("x.vst3"), &panelData, &resourcesData, false),
            "");
        return read(panelData);
    };

    const auto first = exportIdentity();
    // Read after the export, as before it the panel still holds the empty and the short code.
    const auto code = rig.panel.getProperty(Ids::panelInstanceUID).toString();
    const auto manufacturer = rig.panel.getProperty(Ids::panelInstanceManufacturerID).toString();
    EXPECT_EQ(code.length(), 4);
    EXPECT_EQ(manufacturer.length(), 4);
    EXPECT_TRUE(first.isExportedInstance);
    EXPECT_EQ(first.name, "Synth Editor");
    EXPECT_EQ(first.componentId, Identity::deriveClassId(manufacturer, code, Identity::Role::component));

    // The codes are complete now, so this export has to keep them; new ones would give other class
    // ids.
    const auto second = exportIdentity();
    EXPECT_EQ(second.componentId, first.componentId) << "the same panel, the same plug-in";
    EXPECT_EQ(rig.panel.getProperty(Ids::panelInstanceUID).toString(), code);
}
