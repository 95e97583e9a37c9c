/*
 * Shows property values as text in several kinds of row, from a plain label to an expression box.
 * Loading a value into a row is quiet, so it does not count as an edit. The rows differ in how
 * they write: the text row stores a finished edit, the file row stores the chosen path, and the
 * expression row stores its text once it parses. The timestamp row and the row with red text just
 * display.
 */
#include "property_editor/TextEditors.h"

#include "property_editor/NuvraIconButton.h"
#include "shared/NuvraDialogs.h"

#include <ctime>

NuvraTextPropLabel::NuvraTextPropLabel(int characterLimit, bool isMultiLine)
    : maxChars(characterLimit), multiLine(isMultiLine)
{
    if (multiLine)
        setJustificationType(juce::Justification::topLeft);
}

// The label calls this for each edit and owns the editor it gets, so the limits are set anew every
// time. A limit of 0 means no limit. In a multi-line label the return key adds a line, so the edit
// ends by other means, such as a loss of focus.
juce::TextEditor* NuvraTextPropLabel::createEditorComponent()
{
    auto* editor = juce::Label::createEditorComponent();
    editor->setInputRestrictions(maxChars);
    editor->setMultiLine(multiLine);
    editor->setReturnKeyStartsNewLine(multiLine);
    return editor;
}

NuvraTextPropertyComponent::NuvraTextPropertyComponent(const juce::Value& boundValue, int maxChars, bool multiLine,
                                                       bool readOnly)
    : NuvraPropertyChild(boundValue), label(maxChars, multiLine)
{
    label.setColour(juce::Label::outlineColourId, findColour(juce::Slider::textBoxOutlineColourId));

    // A read-only label gets neither the editing colours nor a callback, so it cannot write the
    // value.
    if (!readOnly)
    {
        label.setEditable(true, true, false);
        label.setColour(juce::Label::backgroundColourId, findColour(juce::Slider::backgroundColourId));
        label.setColour(juce::Label::textColourId, findColour(juce::Slider::textBoxTextColourId));
        // 0xb2 is 178 of 255, an opacity of about 70 percent.
        label.setColour(juce::Label::backgroundWhenEditingColourId,
                        findColour(juce::Slider::backgroundColourId).withAlpha(juce::uint8(0xb2)));
        label.setColour(juce::Label::textWhenEditingColourId,
                        findColour(juce::Label::textWhenEditingColourId).withAlpha(juce::uint8(0xb2)));
        label.setColour(juce::Label::outlineWhenEditingColourId, findColour(juce::Slider::textBoxOutlineColourId));
        label.onTextChange = [this] { value = label.getText(); };
    }

    addAndMakeVisible(label);
}

void NuvraTextPropertyComponent::refresh()
{
    label.setText(value.toString(), juce::dontSendNotification);
}

NuvraTimestampProperty::NuvraTimestampProperty(const juce::Value& boundValue) : NuvraPropertyChild(boundValue)
{
    label.setColour(juce::Label::backgroundColourId, juce::Colour(0x33ffffffu));
    addAndMakeVisible(label);
}

void NuvraTimestampProperty::refresh()
{
    // The value counts milliseconds and the division drops the fraction: 1700000000999 becomes
    // 1700000000 seconds.
    const auto seconds = static_cast<std::time_t>(static_cast<juce::int64>(value.getValue()) / 1000);

    std::tm local{};
    // The conversion fails for a time whose year does not fit. The zeroed fields then print as
    // "1900-01-00 00:00:00", which is no real date.
    if (localtime_r(&seconds, &local) == nullptr)
        local = std::tm{};

    char text[64] = {};
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
    label.setText(text, juce::dontSendNotification);
}

NuvraUnknownPropertyComponent::NuvraUnknownPropertyComponent(const juce::Value& boundValue)
    : NuvraPropertyChild(boundValue)
{
    label.setColour(juce::Label::textColourId, juce::Colours::red.brighter(0.4f));
    addAndMakeVisible(label);
}

void NuvraUnknownPropertyComponent::refresh()
{
    label.setText(value.toString(), juce::dontSendNotification);
}

NuvraFileProperty::NuvraFileProperty(const juce::Value& boundValue) : NuvraPropertyChild(boundValue)
{
    path.setColour(juce::Label::backgroundColourId, findColour(juce::ComboBox::backgroundColourId));
    path.setColour(juce::Label::outlineColourId, findColour(juce::ComboBox::outlineColourId));
    addAndMakeVisible(path);

    browseButton.setConnectedEdges(juce::Button::ConnectedOnRight);
    browseButton.onClick = [this] { browse(); };
    addAndMakeVisible(browseButton);
    setSize(256, 48);
}

void NuvraFileProperty::refresh()
{
    path.setText(value.toString(), juce::dontSendNotification);
}

void NuvraFileProperty::resized()
{
    auto area = getLocalBounds();
    // Taking the button's strip also shrinks the area, so the path gets the rest: 208 of 256
    // pixels.
    browseButton.setBounds(area.removeFromLeft(48));
    path.setBounds(area);
}

void NuvraFileProperty::BrowseButton::paintButton(juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const bool on = getToggleState();
    getLookAndFeel().drawButtonBackground(g, *this, findColour(on ? buttonOnColourId : buttonColourId), isHighlighted,
                                          isDown);

    // The font takes 60 percent of the height but at most 13: a height of 20 gives 12, and 48
    // would give 28.8 and is cut to 13.
    g.setFont(juce::Font(juce::jmin(13.0f, (float) getHeight() * 0.6f)));
    g.setColour(findColour(on ? textColourOnId : textColourOffId).withMultipliedAlpha(isEnabled() ? 1.0f : 0.5f));
    g.drawFittedText(getButtonText(), getLocalBounds().reduced(3, 2), juce::Justification::centred, 1, 0.8f);
}

void NuvraFileProperty::browse()
{
    // The row may be deleted while the chooser is open: the value it is bound to stays.
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    NuvraDialogs::get().chooseFileAsync({NuvraDialogs::FileRequest::openFile, "Select a file", home, "*.*", false},
                                        [target = value](const juce::File& file) mutable
                                        {
                                            // A default file means that nothing was chosen, so the
                                            // old path stays. The captured value is a copy that
                                            // refers to the same source as the row's, so assigning
                                            // to it changes the property.
                                            if (file != juce::File())
                                                target = file.getFullPathName();
                                        });
}

NuvraExpressionProperty::NuvraExpressionProperty(const juce::Value& boundValue)
    : NuvraPropertyChild(boundValue),
      applyButton(createIconButton("Apply", "bug", "Compile expression, if it's valid set the property"))
{
    editor.setMultiLine(true, true);
    editor.setReturnKeyStartsNewLine(false);
    editor.setScrollbarsShown(true);
    editor.setFont(juce::Font(juce::Font::getDefaultMonospacedFontName(), 10.0f, juce::Font::plain));
    editor.addListener(this);
    addAndMakeVisible(editor);

    applyButton->onClick = [this]
    {
        // validate() stores the text and reports a failure by itself, so only the success message
        // is left to show here.
        if (validate())
            NuvraDialogs::get().askAsync(
                {"Expression validation", "Expression is valid", {"OK"}, juce::MessageBoxIconType::InfoIcon, {}, this},
                nullptr);
    };
    addAndMakeVisible(*applyButton);
    setSize(256, 48);
}

NuvraExpressionProperty::~NuvraExpressionProperty()
{
    editor.removeListener(this);
}

void NuvraExpressionProperty::refresh()
{
    editor.setText(value.toString(), false);
    // Whether the words fit depends on the text and on the width, so the wrap is checked here and
    // again in resized().
    wrapOnlyBetweenWords();
}

void NuvraExpressionProperty::resized()
{
    editor.setBounds(0, 0, getWidth() - 24, getHeight());
    applyButton->setBounds(getWidth() - 24, 0, 24, getHeight() / 2);
    // Has to follow setBounds(), as the check measures the editor's inner width.
    wrapOnlyBetweenWords();
}

void NuvraExpressionProperty::wrapOnlyBetweenWords()
{
    // The framework's wrap splits a word that is wider than the box ("modulatorVal ue"): such a text keeps its lines
    // and scrolls sideways instead. The room is counted as if the box showed its scroll bar.
    auto* viewport = dynamic_cast<juce::Viewport*>(editor.getChildComponent(0));
    // The framework's editor keeps its text in a viewport as its first child. If that is not
    // found, the wrap mode stays as it is.
    if (viewport == nullptr)
        return;

    // A viewport 230 wide with a scroll bar of 10 and an indent of 4 leaves 230 - 10 - 4 - 2 = 214
    // pixels for a word.
    const auto room = (float) (viewport->getWidth() - viewport->getScrollBarThickness() - editor.getLeftIndent() - 2);
    const auto font = editor.getFont();
    auto words = juce::StringArray::fromTokens(editor.getText(), " \t\r\n", "");
    // One word that is too wide turns wrapping off for the whole text. A text without words counts
    // as fitting.
    const bool wordsFit = std::all_of(words.begin(), words.end(),
                                      [&](const juce::String& word) { return font.getStringWidthFloat(word) <= room; });

    // Sets the mode just when it changes and records it in the same step.
    if (wrapping != wordsFit)
        editor.setMultiLine(true, wrapping = wordsFit);
}

// Tests whether the text parses, not whether its names exist: "foo + 1" passes and "1 +" fails.
// The parser reports through the error text instead of throwing.
bool NuvraExpressionProperty::validate()
{
    const auto text = editor.getText();
    juce::String error;
    const juce::Expression parsed(text, error);

    if (error.isNotEmpty())
    {
        // The colour stays until a later check succeeds. The faulty text remains in the box for
        // correction while the property keeps its old value.
        editor.setColour(juce::TextEditor::backgroundColourId, juce::Colour(errorColour));
        editor.repaint();
        NuvraDialogs::get().askAsync({"Expression validation",
                                      "Validation failed: " + error,
                                      {"OK"},
                                      juce::MessageBoxIconType::WarningIcon,
                                      this},
                                     nullptr);
        return false;
    }

    // Dropping the colour set on this editor brings back the one from its look and feel.
    editor.removeColour(juce::TextEditor::backgroundColourId);
    value = text;
    return true;
}
