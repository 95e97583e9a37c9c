/*
 * Keeps the fonts that panels can use in four lists (OS defaults, built-in, imported and OS fonts)
 * and converts fonts to and from the text in which they are stored. The built-in and OS lists are
 * filled when first asked for, while the imported list is replaced by reloadImportedFonts and so
 * belongs to one panel at a time. fillFontMenu and getMenuFont go through the lists in the same
 * order, which must stay so. Looking up a stored imported font works only while its panel's fonts
 * are loaded.
 */
#include "plugin/NuvraFontManager.h"

#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResource.h"
#include "panel/NuvraPanelResourceManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraDocumentPanel.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraResources.h"
#include "plugin/NuvraStyledTypeface.h"

namespace
{
// Panels store positions in this list.
constexpr const char* builtInFontResources[NuvraFontManager::numBuiltInFonts] = {"FONT_LCD_ttf",
                                                                                 "FONT_Digital7_ttf",
                                                                                 "FONT_DottyShadow_ttf",
                                                                                 "FONT_ZX81_ttf",
                                                                                 "FONT_Invasion2000_ttf",
                                                                                 "FONT_Digit_ttf",
                                                                                 "FONT_Computerfont_ttf",
                                                                                 "FONT_Electronic_Highway_Sign_ttf",
                                                                                 "FONT_Karmatic_Arcade_ttf",
                                                                                 "FONT_60sekuntia_ttf",
                                                                                 "FONT_WarenhausStandard_ttf"};

constexpr float osDefaultFontHeight = 14.0f;
constexpr float emptyTextFontHeight = 15.0f;

// Positions in the stored text. fontToString writes the fields in this order, so moving one would
// misread fonts that are already saved.
enum Field
{
    nameField,
    heightField,
    boldField,
    italicField,
    underlineField,
    kerningField,
    scaleField,
    categoryField
};

// Splits on semicolons, at first keeping quoted ones together. For example, O'Font;12;1 comes out
// of the first split as one piece and out of the second as three.
juce::StringArray splitFields(const juce::String& text)
{
    const auto fields = juce::StringArray::fromTokens(text, ";", "\"'");

    // An apostrophe in the typeface name opens a quote that swallows all the other fields.
    return fields.size() > 1 ? fields : juce::StringArray::fromTokens(text, ";", "");
}

juce::String flagText(bool flag)
{
    return flag ? "1" : "0";
}
} // namespace

NuvraFontManager::NuvraFontManager(NuvraManager& ownerToUse) : owner(ownerToUse)
{
    // The order decides the first three positions that getMenuFont counts.
    for (const auto& name : {juce::Font::getDefaultMonospacedFontName(), juce::Font::getDefaultSansSerifFontName(),
                             juce::Font::getDefaultSerifFontName()})
        osDefaultFonts.add(juce::Font(name, osDefaultFontHeight, juce::Font::plain));
}

juce::Font NuvraFontManager::getBuiltInFont(int index)
{
    if (!juce::isPositiveAndBelow(index, numBuiltInFonts))
        return {};

    int size = 0;
    const auto* data = NuvraResources::getNamedResource(builtInFontResources[index], size);

    // A missing resource gives the default font instead. getFonts still adds it, so the fonts
    // after it keep their positions.
    if (size == 0)
        return {};

    return juce::Font(juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size)));
}

const NuvraFontManager::FontList& NuvraFontManager::getFonts(FontCategory category) const
{
    if (category == osFont)
    {
        // The search through the system's fonts is slow, so it runs once; the optional tells "not
        // searched yet" from "nothing found".
        if (!osFonts)
            juce::Font::findFonts(osFonts.emplace());

        return *osFonts;
    }

    if (category == builtInFont)
    {
        // Starts at the current size: the first call loads everything and later calls add nothing.
        for (int index = builtInFonts.size(); index < numBuiltInFonts; ++index)
            builtInFonts.add(getBuiltInFont(index));

        return builtInFonts;
    }

    return category == importedFont ? importedFonts : osDefaultFonts;
}

juce::Font NuvraFontManager::getMenuFont(int index) const
{
    for (const auto category : {osDefaultFont, builtInFont, importedFont, osFont})
    {
        const auto& fonts = getFonts(category);
        if (juce::isPositiveAndBelow(index, fonts.size()))
            return fonts[index];
        // Makes the index relative to the next list. With three OS defaults, index 4 becomes 1 and
        // gives the second built-in font. A negative index is left alone, matches no list and ends
        // at the fallback below.
        if (index >= 0)
            index -= fonts.size();
    }

    const auto& builtIn = getFonts(builtInFont);
    return builtIn.isEmpty() ? juce::Font() : builtIn.getFirst();
}

// Compares typeface names exactly. The first category in the search order that has the name wins.
std::optional<NuvraFontManager::ListedFont>
NuvraFontManager::findFont(const juce::String& typefaceName, std::initializer_list<FontCategory> searchOrder) const
{
    for (const auto category : searchOrder)
        for (const auto& font : getFonts(category))
            if (font.getTypefaceName() == typefaceName)
                return ListedFont{font, category};

    return {};
}

NuvraFontManager::FontCategory NuvraFontManager::getFontCategory(const juce::Font& font) const
{
    // A typeface that is both imported and installed counts as imported. With the OS fonts this
    // late, a match in the first two lists avoids the system search.
    const auto found = findFont(font.getTypefaceName(), {importedFont, builtInFont, osFont, osDefaultFont});
    return found ? found->category : unknownFont;
}

juce::String NuvraFontManager::fontToString(const juce::Font& font) const
{
    return juce::StringArray(font.getTypefaceName(), juce::String(font.getHeight()), flagText(font.isBold()),
                             flagText(font.isItalic()), flagText(font.isUnderlined()),
                             juce::String(font.getExtraKerningFactor()), juce::String(font.getHorizontalScale()),
                             juce::String(static_cast<int>(getFontCategory(font))))
        .joinIntoString(";");
}

std::optional<NuvraFontManager::ListedFont> NuvraFontManager::findStoredFont(const juce::String& typefaceName,
                                                                             int category) const
{
    // Only the list of its category: a name missing there gives the default font.
    switch (category)
    {
    case osFont:
    case importedFont:
    case builtInFont: return findFont(typefaceName, {static_cast<FontCategory>(category)});
    // Takes in any other number found in the text, even one that is no category, so only the
    // values above are ever cast.
    default: return findFont(typefaceName, {osDefaultFont});
    }
}

juce::Font NuvraFontManager::makeStyledFont(const juce::String& typefaceName, int category, bool bold,
                                            bool italic) const
{
    juce::Font font;

    // A negative category means that the text named none, so the typeface name is used without a
    // look at the lists.
    if (category < 0)
    {
        font.setTypefaceName(typefaceName);
    }
    else if (const auto found = findStoredFont(typefaceName, category))
    {
        // These fonts come from font data rather than from the system, so bold and italic are left
        // to NuvraStyledTypeface and the style flags below are skipped.
        if (found->category == importedFont || found->category == builtInFont)
            return NuvraStyledTypeface::restyle(found->font, bold, italic);

        font = found->font;
    }

    // If the name was not found, this is still the default font, but with the requested style.
    return font.withStyle((bold ? juce::Font::bold : 0) | (italic ? juce::Font::italic : 0));
}

juce::Font NuvraFontManager::stringToFont(const juce::String& text) const
{
    // Text without a semicolon is taken to be in JUCE's own Font::toString form.
    if (!text.containsChar(';'))
        return text.isEmpty() ? juce::Font(emptyTextFontHeight) : juce::Font::fromString(text);

    const auto fields = splitFields(text);

    if (fields[nameField].isEmpty())
        return {};

    // A field beyond the end of the array reads as an empty string, so a missing flag counts as
    // off.
    const auto isSet = [&](Field field) { return fields[field].getIntValue() != 0; };
    // Arial;12;1 has no category field and gives -1, which must differ from a stored 0.
    const auto category = fields[categoryField].isEmpty() ? -1 : fields[categoryField].getIntValue();

    auto font = makeStyledFont(fields[nameField], category, isSet(boldField), isSet(italicField));
    // Size and underline are set only now, because makeStyledFont may return a different font from
    // the list or a restyled one.
    font.setHeight(fields[heightField].getFloatValue());
    font.setUnderline(isSet(underlineField));

    if (fields[kerningField].isNotEmpty())
        font.setExtraKerningFactor(fields[kerningField].getFloatValue());

    // A missing scale must be skipped, not read: empty text would give 0 and squash the glyphs to
    // no width.
    if (fields[scaleField].isNotEmpty())
        font.setHorizontalScale(fields[scaleField].getFloatValue());

    return font;
}

void NuvraFontManager::fillFontMenu(juce::ComboBox& menu)
{
    menu.clear();
    // Must run before the sections are added, so that the imported section shows the active
    // panel's fonts.
    reloadImportedFonts();

    addMenuSection(menu, "OS Default fonts", osDefaultFont);
    addMenuSection(menu, "Nuvra Built-In fonts", builtInFont);
    addMenuSection(menu, "Imported fonts (from resources)", importedFont);
    addMenuSection(menu, "OS Fonts", osFont);
}

void NuvraFontManager::addMenuSection(juce::ComboBox& menu, const juce::String& heading, FontCategory category)
{
    menu.addSectionHeading(heading);

    for (const auto& font : getFonts(category))
    {
        // Counts a nameless font too, although it gets no item, so that IDs keep in step with
        // positions in the lists.
        ++lastMenuItemId;

        if (font.getTypefaceName().isNotEmpty())
            menu.addItem(font.getTypefaceName(), lastMenuItemId);
    }
}

void NuvraFontManager::reloadImportedFonts(NuvraPanel* panel)
{
    // Cleared before the panel is looked up: with no active panel the list ends up empty instead
    // of keeping another panel's fonts.
    importedFonts.clear();

    if (panel == nullptr)
    {
        auto* editor = owner.getDocumentPanel().getActivePanelEditor();

        if (editor == nullptr)
            return;

        panel = &editor->getPanel();
    }

    auto& resources = panel->getResourceManager();

    for (int index = 0; index < resources.getNumResources(); ++index)
    {
        const auto* resource = resources.getResource(index);

        // A damaged file reads as the default font, which must not turn into an imported one.
        if (resource->getType() == NuvraPanelResourceType::Font)
            if (const auto font = resource->asFont(); font != juce::Font())
                importedFonts.add(font);
    }
}

juce::String NuvraFontManager::getDefaultMonospacedFontName() const
{
    const juce::String courier("Courier New");
    // Only the OS list is asked, so an imported font of that name does not count. The first call
    // may set off the system font search.
    return findFont(courier, {osFont}) ? courier : juce::Font::getDefaultMonospacedFontName();
}
