/*
 * Pins the data that NuvraIDManager serves: definitions found by name or position, choice lists
 * split from their "defaults" text, and vendors with their SysEx ids. The expected positions,
 * counts and hash describe the stored tables themselves, so a change to that data shows up here
 * even when the lookup code is untouched.
 */
#include "ids/NuvraIDManager.h"
#include "plugin/NuvraResources.h"
#include "support/TestSupport.h"

namespace
{
struct IDManagerTest : testing::Test
{
    NuvraIDManager ids;
};

TEST_F(IDManagerTest, FindsDefinitionsByNameAndPosition)
{
    const std::pair<const char*, int> positions[] = {
        {"modulatorValue", 0}, {"uiSliderLookAndFeel", 206}, {"vstIndex", 650}, {"transReqNameOffset", 781}};

    for (const auto& [name, index] : positions)
    {
        EXPECT_EQ(ids.getDefinitionIndex(name), index) << name;
        EXPECT_EQ(ids.getDefinitionName(index), name);
    }

    const auto zoom = ids.getDefinition(Ids::uiPanelZoom);
    EXPECT_EQ(zoom["text"], juce::var("Canvas zoom ratio"));
    EXPECT_EQ(zoom["type"], juce::var("Numeric"));
    EXPECT_EQ(zoom["max"].toString(), "10.00");

    // Names are case-sensitive, so "ModulatorValue" is not "modulatorValue"; the null identifier
    // finds nothing either.
    for (const auto& name :
         {Ids::panel, juce::Identifier("ModulatorValue"), juce::Identifier("constants"), juce::Identifier()})
    {
        EXPECT_FALSE(ids.getDefinition(name).isValid()) << name.toString();
        EXPECT_EQ(ids.getDefinitionIndex(name), -1) << name.toString();
    }

    // 781 is the last position with a name. Appending a definition moves this limit.
    for (const int index : {-1, 782, 783})
        EXPECT_EQ(ids.getDefinitionName(index), "") << index;
}

TEST_F(IDManagerTest, ANameDefinedTwiceFindsItsFirstDefinition)
{
    // Both positions give the name, but the name leads back only to the lower one.
    EXPECT_EQ(ids.getDefinitionName(637), "nuvraLogToFile");
    EXPECT_EQ(ids.getDefinitionName(670), "nuvraLogToFile");
    EXPECT_EQ(ids.getDefinitionIndex(Ids::nuvraLogToFile), 637);
    EXPECT_EQ(ids.getDefinition(Ids::nuvraLogToFile)["text"].toString(), "Log everything to file (for debugging)");
}

// Saved panels name modulator list columns by position, so definitions may only ever be appended.
TEST_F(IDManagerTest, DefinitionsKeepTheirStoredOrder)
{
    juce::String names;

    for (int index = 0; index < 782; ++index)
        names << ids.getDefinitionName(index) << ",";

    // One hash stands for all 782 names in order: a swap, a rename or an insertion changes it,
    // though it does not tell which name moved. The commas keep "ab,c" apart from "a,bc".
    EXPECT_EQ(NuvraResources::hashResourceName(names.toRawUTF8()), 0x52df5768u);
}

TEST_F(IDManagerTest, EveryDefinitionCanMakeARow)
{
    for (const auto& definition : ids.getIdsTree())
    {
        // The constants sit in the same tree as the definitions but are not one of them.
        if (definition == ids.getConstantsTree())
            continue;

        SCOPED_TRACE(definition["name"].toString());
        EXPECT_NE(definition["text"].toString(), "");
        EXPECT_NE(definition["type"].toString(), "");
        // A limit that is left out counts as 0 or 127, so a definition giving only a min of 127 or
        // more would fail.
        EXPECT_LT(static_cast<double>(definition.getProperty("min", 0)),
                  static_cast<double>(definition.getProperty("max", 127)));
        // Choices exist exactly when there is a "defaults" property, so one that splits into
        // nothing fails as well.
        EXPECT_EQ(ids.getChoiceTexts(definition).isEmpty(), !definition.hasProperty("defaults"));
    }
}

TEST_F(IDManagerTest, SplitsChoiceLists)
{
    struct Case
    {
        const char* defaults;
        juce::StringArray texts, values;
    };

    // Commas part the entries and a single "=" parts text from value; an entry without one, or
    // with two as in "a=b=c", is its own value. Quotes shield both signs and stay in the text.
    // Empty entries and leading spaces are kept. A leading "@" names a built-in list, and an
    // unknown one gives no choices.
    const Case cases[] = {
        {"Modulator=0,MIDI Message=2", {"Modulator", "MIDI Message"}, {"0", "2"}},
        {"@dynamicContent", {"None", "Modulator List", "Filesystem", "Bank", "Program"}, {"0", "1", "2", "Bank", "3"}},
        {"@lookandfeel", {"V4", "V3", "V2", "V1"}, {"V4", "V3", "V2", "V1"}},
        {"@Gradient", {}, {}},
        {"@", {}, {}},
        {"", {}, {}},
        {"a=b=c,, d", {"a=b=c", "", " d"}, {"a=b=c", "", " d"}},
        {"'x,y'=1,\"p=q\"=2", {"'x,y'", "\"p=q\""}, {"1", "2"}},
    };

    for (const auto& [defaults, texts, values] : cases)
    {
        const juce::ValueTree definition(Ids::id, {{"defaults", defaults}});
        EXPECT_EQ(ids.getChoiceTexts(definition), texts) << defaults;
        EXPECT_EQ(ids.getChoiceValues(definition), values) << defaults;
    }

    EXPECT_TRUE(ids.getChoiceTexts({}).isEmpty());
}

TEST_F(IDManagerTest, VendorsAreSortedByCharacterCode)
{
    juce::StringArray names;

    for (const auto& vendor : ids.getVendorsTree())
        names.add(vendor[Ids::name]);

    ASSERT_EQ(names.size(), 304);
    // By character code a space comes before digits, and capitals before small letters, which puts
    // "e-Tek" after "Zoom".
    EXPECT_EQ(names[0], " Custom Solutions Software");
    EXPECT_EQ(names[1], "1 Come Tech");
    EXPECT_THAT(
        std::vector(names.end() - 4, names.end()),
        testing::ElementsAre("Zoom Corporation", "e-Tek Labs (Forte Tech)", "genoQs Machines GmbH", "iConnectivity"));
    // Looks for a name that is not smaller than the next; finding none proves strict order and so
    // no duplicates.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end(), std::greater_equal<>()), names.end());
}

TEST_F(IDManagerTest, VendorIdsAreSysExManufacturerBytes)
{
    const auto vendors = ids.getVendorsTree();
    int threeByteIds = 0;

    for (const auto& vendor : vendors)
    {
        const auto id = vendor[Ids::id].toString().toStdString();
        // Either one byte, such as "41", or three that begin with 00, such as "00207F". The first
        // digit of a byte stops at 7 because SysEx data bytes have seven bits.
        EXPECT_THAT(id, testing::MatchesRegex("(00[0-7][0-9A-F])?[0-7][0-9A-F]"));
        threeByteIds += id.size() == 6 ? 1 : 0;
    }

    // The other 64 of the 304 vendors have one-byte ids.
    EXPECT_EQ(threeByteIds, 240);

    // Two vendors may share an id, so an id does not lead back to one name.
    for (const auto* name : {"Roland", "Roland Corporation"})
        EXPECT_EQ(vendors.getChildWithProperty(Ids::name, name)[Ids::id].toString(), "41");
}
} // namespace
