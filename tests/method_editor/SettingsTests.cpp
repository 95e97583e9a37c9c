/*
 * Builds the code editor's settings component over a font and a colour kept in the editor's
 * content state, and checks both ways through it. Stored values become toggles, a size and a
 * colour, and getFont() puts a font together again from those controls. Further tests follow the
 * choice to the preview, to an open code view and to rendered pictures. A test that wants stored
 * values in the component writes them before building it.
 */
#include "method_editor/MethodEditorTest.h"
#include "method_editor/NuvraLuaMethodCodeEditorSettings.h"

#include "plugin/NuvraFontManager.h"
#include "property_editor/NuvraColourEditorComponent.h"
#include "support/Pictures.h"

namespace
{
struct SettingsTest : MethodEditorTest
{
    NuvraFontManager& fonts = panel.getManager().getFontManager();

    // Writes both properties, so a test that names just a font still gets a known background,
    // opaque white. The font is kept as the text that fontToString() makes of it.
    void store(const juce::Font& font, const juce::String& colour = "ffffffff")
    {
        editor.getContentState().setProperty(Ids::luaMethodEditorFont, fonts.fontToString(font), nullptr);
        editor.getContentState().setProperty(Ids::luaMethodEditorBgColour, colour, nullptr);
    }
};
} // namespace

TEST_F(SettingsTest, WithoutStoredValuesTheMonospacedDefaultAtFourteenOnWhite)
{
    NuvraLuaMethodCodeEditorSettings settings(editor);
    EXPECT_EQ(settings.getFont().getTypefaceName(), fonts.getDefaultMonospacedFontName());
    EXPECT_EQ(settings.getFont().getHeight(), 14.0f);
    EXPECT_EQ(settings.getColour(), juce::Colour(0xffffffff));
    EXPECT_FALSE(settings.getBold().getToggleState());
}

TEST_F(SettingsTest, TheStoredStyleSetsTheTogglesAndTheControlsMakeTheFont)
{
    struct Case
    {
        const char* style;
        bool bold, italic;
    };
    const Case cases[] = {
        {"Bold Italic", true, true}, {"Oblique", false, true}, {"Bold", true, false}, {"Regular", false, false}};

    for (const auto& c : cases)
    {
        // The style travels inside the stored font, and the toggles are read back from its name:
        // "Oblique" has to switch on italic just as "Bold Italic" does. The height of 18 shows
        // that the style does not disturb the size.
        store(juce::Font(fonts.getDefaultMonospacedFontName(), 18.0f, juce::Font::plain).withTypefaceStyle(c.style));
        NuvraLuaMethodCodeEditorSettings settings(editor);
        EXPECT_EQ(settings.getBold().getToggleState(), c.bold) << c.style;
        EXPECT_EQ(settings.getItalic().getToggleState(), c.italic) << c.style;
        EXPECT_EQ(settings.getSize().getValue(), 18.0) << c.style;
    }

    // A name that the list does not hold stays as written; size 0 is taken.
    store(juce::Font(fonts.getDefaultMonospacedFontName(), 12.0f, juce::Font::plain), "ff112233");
    NuvraLuaMethodCodeEditorSettings settings(editor);
    // Synchronous notification lets the component's handlers run before the next line looks at the
    // result.
    settings.getTypefaceBox().setText("No Such Face", juce::sendNotificationSync);
    EXPECT_EQ(settings.getTypefaceBox().getSelectedItemIndex(), -1);
    settings.getSize().setValue(0.0);
    settings.getUnderline().setToggleState(true, juce::sendNotificationSync);
    const auto font = settings.getFont();
    EXPECT_EQ(font.getTypefaceName(), "No Such Face");
    EXPECT_LT(font.getHeight(), 1.0f) << "the framework keeps a tenth of a point";
    EXPECT_TRUE(font.isUnderlined());
    EXPECT_EQ(settings.getColour(), juce::Colour(0xff112233));
    EXPECT_EQ(settings.getPreview().findColour(juce::CodeEditorComponent::backgroundColourId),
              juce::Colour(0xff112233));
    EXPECT_EQ(settings.getPreview().getFont().getHeight(), 1.0f) << "a view cannot lay out lines of no height";

    // Stored, a height of 0 reaches the code views as the least they can show.
    editor.getContentState().setProperty(Ids::luaMethodEditorFont, fonts.fontToString(font), nullptr);
    // The view is read straight after the property is set, with no message loop in between.
    EXPECT_EQ(codeOf(code).getFont().getHeight(), 1.0f);
}

TEST_F(SettingsTest, AnIndexOutsideTheFontListsFallsBackToABuiltInFont)
{
    EXPECT_EQ(fonts.getMenuFont(-1).getTypefaceName(), NuvraFontManager::getBuiltInFont(0).getTypefaceName());
    // 1 << 20 is 1,048,576, far past the end of a font list, while -1 above is just before its
    // start.
    EXPECT_EQ(fonts.getMenuFont(1 << 20).getTypefaceName(), NuvraFontManager::getBuiltInFont(0).getTypefaceName());
}

TEST_F(SettingsTest, TheDialogsChoiceReachesEveryOpenCodeView)
{
    store(juce::Font(fonts.getDefaultMonospacedFontName(), 20.0f, juce::Font::plain), "ffeeddcc");
    // The hook stands in for the modal loop and returns 0 at once, so the test goes on without a
    // user. The stored colour and font must still reach the view after such a result.
    dialogs().onModal = [](juce::DialogWindow::LaunchOptions&) { return 0; }; // closed with its close button
    editor.menuItemSelected(6, 1);

    EXPECT_EQ(dialogs().modalTitles, juce::StringArray("Code editor settings"));
    EXPECT_EQ(editor.getContentState()[Ids::luaMethodEditorBgColour].toString(), "ffeeddcc");
    EXPECT_EQ(codeOf(code).findColour(juce::CodeEditorComponent::backgroundColourId), juce::Colour(0xffeeddcc));
    EXPECT_EQ(codeOf(code).getFont().getHeight(), 20.0f);
}

TEST_F(SettingsTest, PicturesOfTheSettingsShowThePreviewOnTheChosenColour)
{
    store(juce::Font(fonts.getDefaultMonospacedFontName(), 14.0f, juce::Font::plain), "ffffeecc");
    NuvraLuaMethodCodeEditorSettings settings(editor);

    for (const auto& [scheme, picture] : Pictures::renderInSchemes(settings, "method-editor-settings"))
    {
        SCOPED_TRACE(scheme);
        const auto preview = settings.getPreview().getBounds().reduced(30, 4);
        // A third of the area is enough, because glyphs and their smoothed edges cover part of the
        // background.
        EXPECT_GT(Pictures::countNear(picture, preview, juce::Colour(0xffffeecc), 4),
                  preview.getWidth() * preview.getHeight() / 3);
        // The two text colours are counted together with a wide tolerance of 40, since smoothing
        // blends thin strokes into the background; four matching pixels of either colour will do.
        EXPECT_GT(Pictures::countNear(picture, preview, juce::Colour(0xff0000cc), 40) +
                      Pictures::countNear(picture, preview, juce::Colour(0xff990099), 40),
                  3)
            << "code in colour";
    }
}
