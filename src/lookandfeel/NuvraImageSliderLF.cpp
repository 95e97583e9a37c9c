#include "lookandfeel/NuvraImageSliderLF.h"

#include "components/NuvraComponent.h"
#include "components/NuvraDrawingHelpers.h"
#include "plugin/NuvraFontManager.h"

NuvraImageSliderLF::NuvraImageSliderLF(NuvraComponent& lookOwner) : owner(lookOwner)
{
    setPlacement(juce::RectanglePlacement::stretchToFit);
}

void NuvraImageSliderLF::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                          juce::Slider::SliderStyle, juce::Slider& slider)
{
    drawFrameForSlider(g, x, y, width, height, slider);
}

void NuvraImageSliderLF::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                          juce::Slider& slider)
{
    drawFrameForSlider(g, x, y, width, height, slider);
}

juce::Label* NuvraImageSliderLF::createSliderTextBox(juce::Slider& slider)
{
    auto* label = new juce::Label({}, {});
    label->setFont(owner.getFontManager().stringToFont(owner.getProperty(Ids::uiSliderValueFont).toString()));
    label->setJustificationType(justificationFromString(owner.getProperty(Ids::uiSliderValueTextJustification)));

    // Only the plain bar counts as a bar here: its value sits over the frame.
    const bool isBar = slider.getSliderStyle() == juce::Slider::LinearBar;
    const auto text = slider.findColour(juce::Slider::textBoxTextColourId);
    const auto background = slider.findColour(juce::Slider::textBoxBackgroundColourId);
    const auto outline = slider.findColour(juce::Slider::textBoxOutlineColourId);

    label->setColour(juce::Label::textColourId, text);
    label->setColour(juce::Label::backgroundColourId, isBar ? juce::Colours::transparentBlack : background);
    label->setColour(juce::Label::outlineColourId, outline);
    label->setColour(juce::TextEditor::textColourId, text);
    label->setColour(juce::TextEditor::backgroundColourId, background.withAlpha(isBar ? 0.7f : 1.0f));
    label->setColour(juce::TextEditor::outlineColourId, outline);
    return label;
}
