/*
 * Tests the embedded resources: lookup by hashed name, the zero behind the data, and whether icons
 * and MIDI templates are usable. Two tests walk the table itself, so a new entry is covered
 * without a change here.
 */
#include "plugin/NuvraResources.h"
#include "support/TestSupport.h"

namespace
{
using namespace NuvraResources;

TEST(Resources, HashTakesBytesAsSigned)
{
    // Each step multiplies by 31 and adds the byte: (97 * 31 + 98) * 31 + 99 = 96354.
    EXPECT_EQ(hashResourceName("abc"), 96354u);
    // As a signed byte 0x80 is -128, which wraps to 0xffffff80.
    EXPECT_EQ(hashResourceName("\x80"), 0xffffff80u);
}

TEST(Resources, EveryResourceIsFoundByNameAndZeroTerminated)
{
    for (const auto& entry : table)
    {
        int size = 0;
        const auto* data = getNamedResource(entry.name, size);

        ASSERT_EQ(data, entry.resource->data) << entry.name;
        ASSERT_GT(size, 0) << entry.name;
        // The zero lies outside the size and lets a text be used as a C string, as parseXML does
        // below.
        EXPECT_EQ(data[size], 0) << entry.name;
    }
}

TEST(Resources, OnlyTheExactNameIsFound)
{
    // "G" is one above "F", worth 31 in the hash, and "0" is 31 below "O", so the sums agree and
    // only comparing names tells them apart.
    const auto* sameHash = "G0NT_LCD_ttf";
    ASSERT_EQ(hashResourceName(sameHash), hashResourceName("FONT_LCD_ttf"));

    for (const auto* name : std::initializer_list<const char*>{sameHash, "font_lcd_ttf", "FONT_LCD.ttf", "", nullptr})
    {
        int size = -1;
        EXPECT_EQ(getNamedResource(name, size), nullptr) << testing::PrintToString(name);
        EXPECT_EQ(size, 0);
    }
}

TEST(Resources, EveryIconCanBeDrawn)
{
    for (const auto& entry : table)
    {
        if (const juce::String name(entry.name); !name.endsWith("_svg") && !name.endsWith("_png"))
            continue;

        const auto icon =
            juce::Drawable::createFromImageData(entry.resource->data, static_cast<size_t>(entry.resource->size));
        ASSERT_NE(icon, nullptr) << entry.name;
        EXPECT_FALSE(icon->getDrawableBounds().isEmpty()) << entry.name;
    }
}

TEST(Resources, MultiMessageTemplatesSelectTheirParameterBeforeSendingTheValue)
{
    const auto templates = juce::parseXML(NuvraMidiMultiTemplate_xml.data);
    ASSERT_NE(templates, nullptr);

    juce::StringArray controllers;

    for (const auto* element : templates->getChildWithTagNameIterator("template"))
    {
        auto line = element->getStringAttribute("name") + ":";

        for (const auto& message : juce::StringArray::fromTokens(element->getAllSubText().trim(), ":", ""))
            line << " " << juce::StringArray::fromTokens(message, ",", "")[3];

        controllers.add(line);
    }

    // 101 and 100, or 99 and 98, select the parameter; 6 and 38 carry the value. A value sent
    // first would reach the parameter selected before.
    EXPECT_EQ(controllers, juce::StringArray("RPN: 101 100 6 38", "NRPN: 99 98 6 38", "NRPN Korg: 99 98 6"));
}
} // namespace
