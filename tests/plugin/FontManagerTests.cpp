/*
 * Checks how fonts are named, written as text, read back and listed in a menu. A font's text has
 * eight fields parted by semicolons: name, height, bold, italic, underline, extra kerning,
 * horizontal scale and category. The category tells which list holds the name: 0 for the system's
 * fonts, 1 for fonts from a panel's resources, 2 for built-in ones, 3 for the default names and 4
 * for none of them. Adding resources to the fixture's panel therefore changes both the menu and
 * the category of a font.
 */
#include "panel/NuvraPanelResourceManager.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraResources.h"
#include "support/PanelTest.h"

namespace
{
struct FontManagerTest : PanelTest
{
    // The resource manager takes a file, so the data is first written to the temporary folder
    // under the name that the test wants. An empty result from the manager stands for success.
    void addResource(const juce::String& fileName, const NuvraResources::Resource& content)
    {
        const auto file = tempFolder().getChildFile(fileName);
        ASSERT_TRUE(file.replaceWithData(content.data, static_cast<size_t>(content.size)));
        ASSERT_EQ(panel.getResourceManager().addResource(file), "");
    }

    NuvraFontManager& fonts = manager.getFontManager();
};

// Turns a fixed text into a path, so that fonts can be compared by the shapes they draw and not by
// their names.
juce::Path outlineOf(const juce::Font& font)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, "Ab 0123", 0.0f, 0.0f);

    juce::Path path;
    glyphs.createPath(path);
    return path;
}

/** The items of a font menu by section heading. */
std::map<juce::String, juce::StringArray> sectionsOf(const juce::ComboBox& menu)
{
    std::map<juce::String, juce::StringArray> sections;
    juce::String heading;

    for (juce::PopupMenu::MenuItemIterator items(*menu.getRootMenu()); items.next();)
    {
        // Clearing at a heading also creates its entry, so a section without items is found as an
        // empty list, where at would otherwise throw.
        if (const auto& item = items.getItem(); item.isSectionHeader)
            sections[heading = item.text].clear();
        else if (!item.isSeparator)
            sections[heading].add(item.text);
    }

    return sections;
}

TEST(BuiltInFonts, EachHasItsOwnNameAndShapes)
{
    // The sets start with the default font's name and shapes and with an empty path, so a built-in
    // font that falls back to the default or draws nothing fails, as does one that equals another.
    std::set<juce::String> names{juce::Font().getTypefaceName()};
    std::set<juce::String> outlines{outlineOf(juce::Font()).toString(), juce::Path().toString()};

    for (int index = 0; index < NuvraFontManager::numBuiltInFonts; ++index)
    {
        const auto font = NuvraFontManager::getBuiltInFont(index);
        EXPECT_TRUE(names.insert(font.getTypefaceName()).second) << index;
        EXPECT_TRUE(outlines.insert(outlineOf(font).toString()).second) << index;
    }

    EXPECT_EQ(NuvraFontManager::getBuiltInFont(-1), juce::Font());
    EXPECT_EQ(NuvraFontManager::getBuiltInFont(11), juce::Font());
}

TEST_F(FontManagerTest, WritesTheTextForm)
{
    // Bold and italic are taken from the style name: "Bold Oblique" gives 1;1, while "Semibold"
    // gives 0;0. A height of 1/3 is written as 0.333333.
    const std::pair<juce::Font, const char*> cases[] = {
        {juce::Font(), "<Sans-Serif>;14;0;0;0;0;1;3"},
        {NuvraFontManager::getBuiltInFont(0), "DSEG14 Classic;14;0;0;0;0;1;2"},
        {juce::Font("DejaVu Sans", "Bold Oblique", 14.5f), "DejaVu Sans;14.5;1;1;0;0;1;0"},
        {juce::Font("Nowhere", "Semibold", 1.0f / 3.0f), "Nowhere;0.333333;0;0;0;0;1;4"},
        {juce::Font(9.0f, juce::Font::underlined).withExtraKerningFactor(0.1f).withHorizontalScale(1.25f),
         "<Sans-Serif>;9;0;0;1;0.1;1.25;3"},
    };

    for (const auto& [font, text] : cases)
        EXPECT_EQ(fonts.fontToString(font), text);
}

TEST_F(FontManagerTest, ReadsTheTextForm)
{
    // Fields left out come back as 0, or as 1 for the scale. Heights are held between 0.1 and
    // 10000, so an empty one becomes 0.1 and 20000 becomes 10000. An empty name gives the plain
    // default font and drops the other fields, whereas a name missing from its list is replaced
    // but keeps its height and style.
    const std::pair<const char*, const char*> cases[] = {
        // Without a separator it is the framework's own description.
        {"", "<Sans-Serif>;15;0;0;0;0;1;3"},
        {"Arial", "<Sans-Serif>;10;0;0;0;0;1;3"},
        {"14.0 Bold", "<Sans-Serif>;14;1;0;0;0;1;3"},

        // Without a category the name is taken as it is.
        {"Nowhere;12", "Nowhere;12;0;0;0;0;1;4"},
        {"Nowhere;12;1;0;1;0.5;2;-1", "Nowhere;12;1;0;1;0.5;2;4"},
        {";20;1;1;1", "<Sans-Serif>;14;0;0;0;0;1;3"},
        {"'a;b';12", "'a;b';12;0;0;0;0;1;4"},
        {"It's Mine;12;1", "It's Mine;12;1;0;0;0;1;4"},

        // With one it must be in that list.
        {"DejaVu Sans;12;0;1;0;0;1;0", "DejaVu Sans;12;0;1;0;0;1;0"},
        {"DSEG7 Classic;12;;;;;;2", "DSEG7 Classic;12;0;0;0;0;1;2"},
        {"<Serif>;12;0;0;0;0;1;9", "<Serif>;12;0;0;0;0;1;3"},
        {"DejaVu Sans;12;1;0;1;0;1;2", "<Sans-Serif>;12;1;0;1;0;1;3"},
        {"Nowhere;12;0;0;0;0;1;4", "<Sans-Serif>;12;0;0;0;0;1;3"},

        // A name that the list of its category lacks gives the default font, whatever other list holds it.
        {"DSEG7 Classic;12;0;0;0;0;1;1", "<Sans-Serif>;12;0;0;0;0;1;3"},
        {"<Monospaced>;12;1;0;0;0;1;0", "<Sans-Serif>;12;1;0;0;0;1;3"},
        {"Nowhere;12;0;0;0;0;1;0", "<Sans-Serif>;12;0;0;0;0;1;3"},
        {"Nowhere;12;0;1;0;0;1;1", "<Sans-Serif>;12;0;1;0;0;1;3"},

        {"<Serif>;", "<Serif>;0.1;0;0;0;0;1;3"},
        {"<Serif>;20000", "<Serif>;10000;0;0;0;0;1;3"},
    };

    // Writing the font again makes the whole result comparable as one text and shows the category
    // it really has, which need not be the one given: -1 comes back as 4, and 9 with a default
    // name as 3.
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(fonts.fontToString(fonts.stringToFont(text)), expected) << text;
}

TEST_F(FontManagerTest, ABuiltInFontKeepsItsShapesInEveryStyle)
{
    // The height has to match the 40 in the texts below, or the outlines and widths could not be
    // compared.
    const auto plain = NuvraFontManager::getBuiltInFont(0).withHeight(40.0f);
    EXPECT_EQ(outlineOf(fonts.stringToFont("DSEG14 Classic;40;0;0;0;0;1;2")), outlineOf(plain));

    for (const auto* text :
         {"DSEG14 Classic;40;1;0;0;0;1;2", "DSEG14 Classic;40;0;1;0;0;1;2", "DSEG14 Classic;40;1;1;1;0;1;2"})
    {
        const auto styled = fonts.stringToFont(text);
        EXPECT_EQ(fonts.fontToString(styled), text);
        // The text takes up the same width as in the plain font, while the bold or slanted shapes
        // reach further to the right. Falling back to another typeface would be likely to change
        // the width.
        EXPECT_EQ(styled.getStringWidthFloat("Ab 0123"), plain.getStringWidthFloat("Ab 0123")) << text;
        EXPECT_GT(outlineOf(styled).getBounds().getRight(), outlineOf(plain).getBounds().getRight()) << text;
    }
}

TEST_F(FontManagerTest, APanelsFontResourcesComeBeforeBuiltInFonts)
{
    // Both extension and content count. The first is a font with the same name as built-in font 0,
    // the second has a font's extension but other content, and the third is a font under another
    // extension. The menu below lists only the first.
    addResource("display.ttf", NuvraResources::FONT_LCD_ttf);
    addResource("damaged.ttf", NuvraResources::play_svg);
    addResource("no font.bin", NuvraResources::FONT_ZX81_ttf);

    // The menu takes them from the active panel.
    juce::ComboBox menu;
    fonts.fillFontMenu(menu);
    EXPECT_EQ(sectionsOf(menu).at("Imported fonts (from resources)"), juce::StringArray("DSEG14 Classic"));

    const auto font = NuvraFontManager::getBuiltInFont(0);
    // The font object is the built-in one, yet its category is now 1 and not 2, because its name
    // is looked up among the panel's fonts first.
    EXPECT_EQ(fonts.fontToString(font), "DSEG14 Classic;14;0;0;0;0;1;1");
    EXPECT_EQ(outlineOf(fonts.stringToFont(fonts.fontToString(font))), outlineOf(font));

    // The imported fonts are those of the panel passed in. A new panel has none, so the name is
    // found among the built-in fonts again until the first panel is loaded once more.
    fonts.reloadImportedFonts(&addPanel());
    EXPECT_EQ(fonts.getFontCategory(font), NuvraFontManager::builtInFont);

    fonts.reloadImportedFonts(&panel);
    EXPECT_EQ(fonts.getFontCategory(font), NuvraFontManager::importedFont);
}

TEST_F(FontManagerTest, FillsTheMenuWithFreshIds)
{
    juce::ComboBox menu;
    fonts.fillFontMenu(menu);

    const auto sections = sectionsOf(menu);
    const auto count = menu.getNumItems();
    EXPECT_EQ(sections.at("OS Default fonts"), juce::StringArray("<Monospaced>", "<Sans-Serif>", "<Serif>"));
    EXPECT_EQ(sections.at("Nuvra Built-In fonts").size(), NuvraFontManager::numBuiltInFonts);
    EXPECT_TRUE(sections.at("Imported fonts (from resources)").isEmpty());
    EXPECT_EQ(sections.at("OS Fonts"), juce::Font::findAllTypefaceNames());

    fonts.fillFontMenu(menu);
    EXPECT_EQ(sectionsOf(menu), sections);

    // The second filling goes on counting where the first stopped: with 50 items it has the ids 51
    // to 100, so an id kept from the first filling does not match an item of the second.
    for (int index = 0; index < count; ++index)
        EXPECT_EQ(menu.getItemId(index), count + index + 1);
}
} // namespace
