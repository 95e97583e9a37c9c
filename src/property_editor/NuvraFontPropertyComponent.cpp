#include "property_editor/NuvraFontPropertyComponent.h"

#include "plugin/NuvraFontManager.h"
#include "property_editor/NuvraIconButton.h"

NuvraFontPropertyComponent::NuvraFontPropertyComponent(const juce::Value& boundValue, NuvraFontManager& fonts)
    : NuvraPropertyChild(boundValue), fontManager(fonts), bold(createIconButton("Bold", "bold", "Bold")),
      italic(createIconButton("Italic", "italic", "Italic")),
      underline(createIconButton("Underline", "underline", "Underline"))
{
    typeface.setEditableText(false);
    typeface.setJustificationType(juce::Justification::centredLeft);
    typeface.setTextWhenNothingSelected("<Sans-Serif>");
    typeface.setTextWhenNoChoicesAvailable("<Sans-Serif>");
    typeface.onChange = [this] { store(); };
    addAndMakeVisible(typeface);

    for (auto* button : {bold.get(), italic.get(), underline.get()})
    {
        button->setClickingTogglesState(true);
        button->onClick = [this] { store(); };
        addAndMakeVisible(button);
    }

    const struct
    {
        juce::Slider& slider;
        const char* tooltip;
        double maximum, step;
    } knobs[] = {
        {size, "Size", 999, 1}, {horizontalScale, "Horizontal Scale", 10, 0.01}, {kerning, "Extra Kerning", 10, 0.01}};

    for (const auto& knob : knobs)
    {
        knob.slider.setLookAndFeel(this);
        knob.slider.setColour(juce::Slider::rotarySliderFillColourId,
                              juce::Component::findColour(juce::TextEditor::textColourId));
        knob.slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
        knob.slider.setTextBoxStyle(juce::Slider::TextBoxRight, false, 34, 16);
        knob.slider.setTooltip(knob.tooltip);
        knob.slider.setRange(knob.step == 1 ? 1 : 0, knob.maximum, knob.step);
        // Or scrolling through the rows would change every knob that passes under the mouse.
        knob.slider.setScrollWheelEnabled(false);
        knob.slider.onValueChange = [this] { store(); };
        addAndMakeVisible(knob.slider);
    }

    fontManager.fillFontMenu(typeface);
    setSize(300, 32);
}

NuvraFontPropertyComponent::~NuvraFontPropertyComponent()
{
    for (auto* slider : {&size, &horizontalScale, &kerning})
        slider->setLookAndFeel(nullptr);
}

juce::Font NuvraFontPropertyComponent::getFontFromControls() const
{
    juce::Font font;
    font.setTypefaceName(typeface.getText());
    font.setHeight(static_cast<float>(size.getValue()));
    font.setBold(bold->getToggleState());
    font.setItalic(italic->getToggleState());
    font.setUnderline(underline->getToggleState());
    font.setExtraKerningFactor(static_cast<float>(kerning.getValue()));
    font.setHorizontalScale(static_cast<float>(horizontalScale.getValue()));
    return font;
}

void NuvraFontPropertyComponent::store()
{
    value = fontManager.fontToString(getFontFromControls());
}

void NuvraFontPropertyComponent::refresh()
{
    // Only shown: writing here would store a font half taken over from the controls.
    const auto font = fontManager.stringToFont(value.toString());
    const auto style = font.getTypefaceStyle();

    typeface.setText(font.getTypefaceName(), juce::dontSendNotification);
    size.setValue(font.getHeight(), juce::dontSendNotification);
    kerning.setValue(font.getExtraKerningFactor(), juce::dontSendNotification);
    horizontalScale.setValue(font.getHorizontalScale(), juce::dontSendNotification);
    bold->setToggleState(style.contains("Bold"), juce::dontSendNotification);
    italic->setToggleState(style.contains("Italic") || style.contains("Oblique"), juce::dontSendNotification);
    underline->setToggleState(font.isUnderlined(), juce::dontSendNotification);
}

void NuvraFontPropertyComponent::resized()
{
    const auto w = static_cast<float>(getWidth());
    const int h = getHeight();
    const auto at = [](float x) { return static_cast<int>(x); };

    typeface.setBounds(0, 0, at(0.4f * w), h);
    bold->setBounds(at(0.4f * w), 0, at(0.05f * w), h);
    italic->setBounds(at(0.4f * w + 0.05f * w), 0, at(0.05f * w), h);
    underline->setBounds(at(0.05f * w * 2 + 0.4f * w), 0, at(0.05f * w), h);
    size.setBounds(at(0.05f * w * 3 + 0.4f * w), 0, at(0.14f * w), h);
    horizontalScale.setBounds(at(0.05f * w * 3 + 0.4f * w + 0.14f * w), 0, at(0.14f * w), h);
    kerning.setBounds(at(0.05f * w * 3 + 0.4f * w + 0.14f * w * 2), 0, at(0.14f * w), h);
}

juce::Label* NuvraFontPropertyComponent::createSliderTextBox(juce::Slider& slider)
{
    auto* label = new SliderLabelComp();
    label->setFont(juce::Font(10.0f, juce::Font::bold));
    label->setJustificationType(juce::Justification::centred);
    // The box is 34 pixels wide: the label's usual insets would leave "1.00" as dots.
    label->setBorderSize({1, 1, 1, 1});

    const bool isBar = slider.getSliderStyle() == juce::Slider::LinearBar ||
                       slider.getSliderStyle() == juce::Slider::LinearBarVertical;
    const auto text = slider.findColour(juce::Slider::textBoxTextColourId);
    const auto background = slider.findColour(juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour(juce::Slider::textBoxOutlineColourId);

    label->setColour(juce::Label::textColourId, text);
    label->setColour(juce::TextEditor::textColourId, text);
    label->setColour(juce::Label::backgroundColourId, background);
    label->setColour(juce::TextEditor::backgroundColourId, background.withAlpha(isBar ? 0.7f : 1.0f));
    label->setColour(juce::Label::outlineColourId, outline);
    label->setColour(juce::TextEditor::outlineColourId, outline);
    return label;
}
