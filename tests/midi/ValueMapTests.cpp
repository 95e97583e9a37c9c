/*
 * Parses small texts into a value map and compares it with expected strings. pairsOf flattens the
 * pairs to text and menuOf does the same for the rows of a combo box filled from the map, so one
 * table row can pin both views. The later tests start from a parsed map and look values up, move
 * its current position, or edit and copy it.
 */
#include "midi/NuvraValueMap.h"
#include "support/TestSupport.h"

namespace
{
NuvraValueMap parsed(const juce::String& text)
{
    NuvraValueMap map;
    map.parseString(text);
    return map;
}

juce::String pairsOf(const NuvraValueMap& map)
{
    juce::String text;

    for (const auto& pair : map.getMap())
        text << "(" << pair.textRepresentation << " " << pair.numericValue << ")";

    return text;
}

juce::String menuOf(const NuvraValueMap& map)
{
    juce::ComboBox combo;
    // This item would show up as stale#99 if fillCombo kept what the box held before.
    combo.addItem("stale", 99);
    map.fillCombo(combo, true);
    juce::StringArray rows;

    for (juce::PopupMenu::MenuItemIterator row(*combo.getRootMenu()); row.next();)
    {
        const auto& item = row.getItem();
        rows.add(item.isSeparator       ? "-"
                 : item.isSectionHeader ? "[" + item.text + "]"
                                        : item.text + "#" + juce::String(item.itemID));
    }

    return rows.joinIntoString(" ");
}
} // namespace

TEST(ValueMap, ParsesLinesIntoPairsAndComboItems)
{
    // A line without a value takes its line index, counting section and separator lines: Saw is
    // the third line and gets 2. An empty text repeats the value before it, or 0 at the start, and
    // is left out of the menu. Item ids are pair index plus one, so High at index 3 is #4.
    const struct
    {
        const char *text, *pairs, *menu;
    } cases[] = {
        {"", "", ""},
        {"Off\nOn\n", "(Off 0)(On 1)( 1)", "Off#1 On#2"},
        {"\nLow=10\na=b=c\nHigh=-5x", "( 0)(Low 10)( 10)(High -5)", "Low#2 High#4"},
        {"'a=b'=3\n\"two\nlines\"", "('a=b' 3)(\"two\nlines\" 1)", "'a=b'#1 \"two\nlines\"#2"},
        {"__SECTION Waves\nSine=0\nSaw", "(Sine 0)(Saw 2)", "[Waves] Sine#1 Saw#2"},
        {"A\n__SEPARATOR\n__other\nB", "(A 0)(B 3)", "A#1 - B#2"},
    };

    NuvraValueMap map;

    for (const auto& c : cases)
    {
        // The map is reused, so each parse has to drop the pairs of the case before.
        map.parseString(c.text);
        EXPECT_EQ(pairsOf(map), c.pairs);
        EXPECT_EQ(menuOf(map), c.menu);
    }
}

TEST(ValueMap, LooksUpInBothDirectionsAndAnswersForWhatIsMissing)
{
    const auto map = parsed("Low=10\nHigh=5\nAgain=5");

    EXPECT_EQ(map.getMappedMin(), 5);
    EXPECT_EQ(map.getMappedMax(), 10);
    EXPECT_EQ(map.getIndexForValue(5), 1);
    EXPECT_EQ(map.getIndexForValue(6), -1);
    EXPECT_EQ(map.getMappedValue("Low"), 10);
    EXPECT_EQ(map.getMappedValue("low"), -1);
    EXPECT_EQ(map.getMappedValue(3), 0);
    EXPECT_EQ(map.getNonMappedValue("Again"), 2);
    EXPECT_EQ(map.getTextForIndex(-1), "");
    EXPECT_EQ(NuvraValueMap().getMappedMax(), 0);
    EXPECT_EQ(NuvraValueMap().getNonMappedMax(), -1);
    EXPECT_EQ(parsed("Off\nOn").toString(),
              "MAP:  mappedMax=1, mappedMin=0, values:\n{0}: ( \"Off\" [0] )\n{1}: ( \"On\" [1] )\n");
}

TEST(ValueMap, TheCurrentPositionWrapsAround)
{
    auto map = parsed("a=10\nb=20\nc=30");

    // From index 0 the step back wraps to c; two steps forward then reach a and b.
    map.decrement();
    EXPECT_EQ(map.getCurrentText(), "c");
    map.increment();
    map.increment();
    EXPECT_EQ(map.getCurrentMappedValue(), 20);
    // No pair has the value 25, so the position becomes -1 and the text empty.
    map.setCurrentMappedValue(25);
    EXPECT_EQ(map.getCurrentNonMappedValue(), -1);
    EXPECT_EQ(map.getCurrentText(), "");
}

TEST(ValueMap, EditsAndCopies)
{
    auto map = parsed("__SECTION S\na=10\nb=20");
    map.setPair(10, 5, "appended");
    map.setPair(1, 15, "replaced");
    map.setPair(-1, 12, "nowhere");
    map.setCurrentNonMappedValue(2);
    // Copying a map onto itself must not lose its pairs.
    map.copyFrom(map);

    NuvraValueMap copy;
    copy.copyFrom(map);
    map.clear();

    EXPECT_EQ(menuOf(copy), "[S] a#1 replaced#2 appended#3");
    EXPECT_EQ(copy.getNumericValues(), juce::Array<int>(5, 10, 12, 15, 20));
    EXPECT_EQ(copy.getCurrentMappedValue(), 5);
    EXPECT_EQ(map.getCurrentNonMappedValue(), 0);
    EXPECT_EQ(pairsOf(map), "");
}
