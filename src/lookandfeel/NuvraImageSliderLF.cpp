/*
 * Draws a slider as a film-strip frame by passing both drawing styles to the inherited painter.
 */
#include "lookandfeel/NuvraImageSliderLF.h"

#include "lookandfeel/NuvraSliderLookAndFeel.h"

NuvraImageSliderLF::NuvraImageSliderLF(NuvraComponent& lookOwner) : owner(lookOwner)
{
    // The frame fills the whole slider area, even where that changes its proportions.
    setPlacement(juce::RectanglePlacement::stretchToFit);
}

void NuvraImageSliderLF::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                          juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The positions passed in go unused; the painter gets the slider itself.
    drawFrameForSlider(g, x, y, width, height, slider);
}

void NuvraImageSliderLF::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                          juce::Slider& slider)
{
    drawFrameForSlider(g, x, y, width, height, slider);
}

juce::Label* NuvraImageSliderLF::createSliderTextBox(juce::Slider& slider)
{
    // The slider takes ownership of the returned label.
    return createSliderValueBox(owner, slider);
}
