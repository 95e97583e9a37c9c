/*
 * Builds a dialog of font and colour controls above a code view that shows the effect. The
 * constructor reads the stored font and background once, sets the controls from them and then
 * draws the first preview. After that, a change to any control ends in updatePreview, which
 * rebuilds the font and colour from the controls through getFont and getColour. Nothing is stored
 * from here; the same two getters give the choice to whoever opened the dialog.
 */
#include "method_editor/NuvraLuaMethodCodeEditorSettings.h"

#include "ids/NuvraIdentifiers.h"
#include "method_editor/NuvraLuaMethodCodeEditor.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraFontManager.h"
#include "plugin/NuvraManager.h"
#include "property_editor/NuvraColourEditorComponent.h"

namespace
{
// Compares whole words and ignores case: "Bold Italic" holds both "bold" and "italic", while
// "Semibold" does not count as "Bold".
bool hasWord(const juce::String& style, const char* word)
{
    return juce::StringArray::fromTokens(style, " ", {}).contains(word, true);
}
} // namespace

// Goes through fontToString so that the default has the form stringToFont reads, and the
// constructor can treat a stored and a missing value alike.
juce::String NuvraLuaMethodCodeEditorSettings::defaultFontText(NuvraLuaMethodEditor& owner)
{
    auto& fonts = owner.getPanel().getManager().getFontManager();
    return fonts.fontToString({fonts.getDefaultMonospacedFontName(), 14.0f, juce::Font::plain});
}

NuvraLuaMethodCodeEditorSettings::NuvraLuaMethodCodeEditorSettings(NuvraLuaMethodEditor& methodEditor)
    : owner(methodEditor)
{
    typeface = std::make_unique<juce::ComboBox>("Typeface");
    typeface->setEditableText(false);
    typeface->setJustificationType(juce::Justification::centredLeft);
    typeface->setTextWhenNothingSelected({});
    typeface->setTextWhenNoChoicesAvailable("(no choices)");
    typeface->addListener(this);

    bold = std::make_unique<juce::ToggleButton>("Bold");
    underline = std::make_unique<juce::ToggleButton>("Underline");
    italic = std::make_unique<juce::ToggleButton>("Italic");
    for (auto* toggle : {bold.get(), underline.get(), italic.get()})
        toggle->addListener(this);

    size = std::make_unique<juce::Slider>("Size");
    // The range includes 0, which is why updatePreview sends the font through legibleFont.
    size->setRange(0.0, 128.0, 1.0);
    size->setSliderStyle(juce::Slider::IncDecButtons);
    size->setTextBoxStyle(juce::Slider::TextBoxLeft, false, 32, 24);
    size->addListener(this);

    colourEditor = std::make_unique<NuvraColourEditorComponent>(this);
    preview = std::make_unique<juce::CodeEditorComponent>(previewDocument, &tokeniser);

    typeface->setBounds(8, 8, 304, 24);
    bold->setBounds(8, 40, 56, 24);
    underline->setBounds(136, 40, 88, 24);
    italic->setBounds(72, 40, 64, 24);
    size->setBounds(232, 40, 78, 24);
    colourEditor->setBounds(8, 72, 304, 24);
    preview->setBounds(8, 104, 304, 88);

    for (auto* child : std::initializer_list<juce::Component*>{
             typeface.get(), bold.get(), underline.get(), italic.get(), size.get(), colourEditor.get(), preview.get()})
        addAndMakeVisible(child);

    const auto& state = owner.getContentState();
    auto& fonts = owner.getPanel().getManager().getFontManager();
    font = fonts.stringToFont(state.getProperty(Ids::luaMethodEditorFont, defaultFontText(owner)).toString());

    // The colour is kept as hexadecimal ARGB text, so the default "ffffffff" becomes 0xffffffff,
    // opaque white.
    const auto colour = state.getProperty(Ids::luaMethodEditorBgColour, "ffffffff").toString();
    colourEditor->setColour(juce::Colour((juce::uint32) colour.getHexValue64()), false);
    colourEditor->updateLabel();

    // The size and the toggles are set silently: a callback here could build a preview from
    // controls that only partly match the stored font.
    size->setValue(font.getHeight(), juce::dontSendNotification);
    underline->setToggleState(font.isUnderlined(), juce::dontSendNotification);
    const auto style = font.getTypefaceStyle();
    bold->setToggleState(hasWord(style, "Bold"), juce::dontSendNotification);
    italic->setToggleState(hasWord(style, "Italic") || hasWord(style, "Oblique"), juce::dontSendNotification);

    // The menu is filled before the name is set, so that the name can select its item; getFont
    // needs that item's index. The combo box delivers its change later, through the message loop,
    // hence the direct updatePreview below.
    fonts.fillFontMenu(*typeface);
    typeface->setText(font.getTypefaceName(), juce::sendNotification);

    previewDocument.replaceAllContent("-- This is a comment\nfunction myFunction(argument)\n\tcall(\"string\")\nend");
    updatePreview();
    setSize(320, 200);
}

NuvraLuaMethodCodeEditorSettings::~NuvraLuaMethodCodeEditorSettings()
{
    // The view refers to previewDocument and the tokeniser, so it has to go before them.
    preview.reset();
}

juce::Font NuvraLuaMethodCodeEditorSettings::getFont() const
{
    // Starts from the font of the selected menu item and lays the name and the other controls over
    // it. The height is the plain slider value and may be 0.
    auto result = owner.getPanel().getManager().getFontManager().getMenuFont(typeface->getSelectedItemIndex());
    result.setTypefaceName(typeface->getText());
    result.setHeight((float) size->getValue());
    result.setBold(bold->getToggleState());
    result.setItalic(italic->getToggleState());
    result.setUnderline(underline->getToggleState());
    return result;
}

juce::Colour NuvraLuaMethodCodeEditorSettings::getColour() const
{
    return colourEditor->getColour();
}

void NuvraLuaMethodCodeEditorSettings::updatePreview()
{
    preview->setColour(juce::CodeEditorComponent::backgroundColourId, getColour());
    // A code view divides by its line height: a font of height 0 would bring the host down.
    preview->setFont(NuvraLuaMethodCodeEditor::legibleFont(getFont()));
    repaint();
}
