#include "property_editor/TextEditors.h"

#include "shared/NuvraDialogs.h"

NuvraTextPropLabel::NuvraTextPropLabel(int characterLimit, bool isMultiLine)
    : maxChars(characterLimit), multiLine(isMultiLine)
{
    if (multiLine)
        setJustificationType(juce::Justification::topLeft);
}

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

    if (!readOnly)
    {
        label.setEditable(true, true, false);
        label.setColour(juce::Label::backgroundColourId, findColour(juce::Slider::backgroundColourId));
        label.setColour(juce::Label::textColourId, findColour(juce::Slider::textBoxTextColourId));
        label.onTextChange = [this] { value = label.getText(); };
    }

    addAndMakeVisible(label);
}

void NuvraTextPropertyComponent::refresh()
{
    label.setText(value.toString(), juce::dontSendNotification);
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
}

void NuvraFileProperty::refresh()
{
    path.setText(value.toString(), juce::dontSendNotification);
}

void NuvraFileProperty::resized()
{
    auto area = getLocalBounds();
    browseButton.setBounds(area.removeFromLeft(72));
    path.setBounds(area);
}

void NuvraFileProperty::browse()
{
    // The row may be deleted while the chooser is open.
    auto target = value;
    const auto home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    const auto file =
        NuvraDialogs::get().chooseFile({NuvraDialogs::FileRequest::openFile, "Select a file", home, "*.*", false});

    if (file != juce::File())
        target = file.getFullPathName();
}
