#pragma once

#include "components/NuvraFilmStripPainter.h"

class NuvraComponent;

/** The look of the slider inside the image sliders: in every style it draws the strip's frame for the slider's value
    over the slider's area, and no track or thumb. Its value box takes the owner's value font and justification and
    the slider's own text-box colours. The owner sets the strip and deletes the look after its slider. */
class NuvraImageSliderLF : public NuvraFilmStripPainter, public juce::LookAndFeel_V4
{
public:
    explicit NuvraImageSliderLF(NuvraComponent& owner);

    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
    void drawLinearSliderBackground(juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle,
                                    juce::Slider&) override
    {
    }
    void drawLinearSliderThumb(juce::Graphics&, int, int, int, int, float, float, float, juce::Slider::SliderStyle,
                               juce::Slider&) override
    {
    }
    void drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox(juce::Slider& slider) override;

private:
    NuvraComponent& owner;
};
