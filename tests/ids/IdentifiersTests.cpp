/*
 * Includes the identifier list with NUVRA_ID turned into an insertion into a set, then checks the
 * set's size and some spellings that must stay as they are, odd or not.
 */
#include "support/TestSupport.h"

TEST(Identifiers, AllAreDistinctAndKeepTheirStoredSpelling)
{
    std::set<juce::String> names;
#define NUVRA_ID(identifier) names.insert(Ids::identifier.toString());
#include "ids/NuvraIdentifiers.def"
#undef NUVRA_ID

    // A set keeps equal spellings once, so a duplicate in the list lowers this count.
    EXPECT_EQ(names.size(), 817u);
    for (const char* stored :
         {"nuvraRecenetOpenedPanelFiles", "uiCostomGetText", "uiXYSuraceXFlip", "componentGroupped",
          "uiPanelColorScheme", "uiPanelColourScheme", "uiWaveFormVeritcalZoomFactor", "null"})
        EXPECT_EQ(names.count(stored), 1u) << stored;

    EXPECT_TRUE(juce::Identifier(juce::String("modulator") + "Value") == Ids::modulatorValue);
}
