#pragma once

#include "shared/Juce.h"

#include <optional>

class NuvraManager;
class NuvraPanel;

/** The fonts a panel can use, and the text form in which font properties are stored:

        typeface;height;bold;italic;underline;extra kerning;horizontal scale;category

    Message thread only.
*/
class NuvraFontManager
{
public:
    /** The numbers are stored in panel files. */
    enum FontCategory
    {
        osFont = 0,
        importedFont = 1,
        builtInFont = 2,
        osDefaultFont = 3,
        unknownFont = 4
    };

    static constexpr int numBuiltInFonts = 11;

    explicit NuvraFontManager(NuvraManager& owner);

    /** Loads one of the embedded fonts; an index out of range gives the default font. */
    static juce::Font getBuiltInFont(int index);

    juce::String fontToString(const juce::Font&) const;
    juce::Font stringToFont(const juce::String&) const;
    FontCategory getFontCategory(const juce::Font&) const;

    /** Replaces the box's items with all typeface names, in four sections. Read the chosen item's
        text: the ids are different on every call.
    */
    void fillFontMenu(juce::ComboBox&);

    /** Replaces the imported fonts with the font resources of a panel; null means the active one. */
    void reloadImportedFonts(NuvraPanel* panel = nullptr);

    juce::String getDefaultMonospacedFontName() const;

    /** The font at an index of the font menu's items, counted over its four sections; out of range, the first
        built-in font, or the default font when there is none. */
    juce::Font getMenuFont(int index) const;

private:
    using FontList = juce::Array<juce::Font>;

    struct ListedFont
    {
        juce::Font font;
        FontCategory category;
    };

    const FontList& getFonts(FontCategory) const;
    std::optional<ListedFont> findFont(const juce::String& typefaceName,
                                       std::initializer_list<FontCategory> searchOrder) const;
    std::optional<ListedFont> findStoredFont(const juce::String& typefaceName, int category) const;
    juce::Font makeStyledFont(const juce::String& typefaceName, int category, bool bold, bool italic) const;
    void addMenuSection(juce::ComboBox&, const juce::String& heading, FontCategory);

    NuvraManager& owner;

    // Filled on first use: either one makes the framework scan every font file of the system.
    mutable std::optional<FontList> osFonts;
    mutable FontList builtInFonts;

    FontList osDefaultFonts, importedFonts;
    int lastMenuItemId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraFontManager)
};
