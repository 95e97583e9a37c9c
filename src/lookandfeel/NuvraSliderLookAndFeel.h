#pragma once

#include "shared/Juce.h"

class NuvraComponent;

/** The value box of every slider look: the owner's uiSliderValueFont and uiSliderValueTextJustification, the
    slider's own text-box colours. */
juce::Label* createSliderValueBox(NuvraComponent& owner, juce::Slider& slider);

/** What both slider looks share: the inc/dec buttons and the value box are made from the widget's own properties,
    read from its tree each time the slider asks, so a property change needs no notice here. */
template <typename Base>
class NuvraSliderLook : public Base
{
public:
    /** The look of one widget's slider. */
    NuvraSliderLook(NuvraComponent& owner, juce::ValueTree& componentTree);
    /** A look that the sliders of any number of widgets share: each reads the widget it sits in. A look costs as much
        to make as a knob. */
    NuvraSliderLook() = default;

    int getSliderThumbRadius(juce::Slider& slider) override;
    juce::Button* createSliderButton(juce::Slider& slider, bool isIncrement) override;
    juce::Label* createSliderTextBox(juce::Slider& slider) override;
    /** The value box keeps its text's layout: every knob shows a value of its own. */
    void drawLabel(juce::Graphics& g, juce::Label& label) override;
    juce::Font getSliderPopupFont(juce::Slider&) override { return {}; }
    int getSliderPopupPlacement(juce::Slider&) override { return 0; }

protected:
    /** The widget whose slider is drawn or given its parts; null when the slider does not sit in its own widget,
        and the framework's look then serves. */
    NuvraComponent* ownerOf(juce::Slider& slider) const;

private:
    NuvraComponent* owner = nullptr;
};

/** The look of the names "V1" to "V3": the linear track and thumb are drawn from the widget's corner, size and
    flat-side properties too. */
class NuvraSliderLookAndFeel_V2 final : public NuvraSliderLook<juce::LookAndFeel_V2>
{
public:
    using NuvraSliderLook::NuvraSliderLook;
    NuvraSliderLookAndFeel_V2() = default;

    void drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;
    void drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;
};

/** The look of every other name: the framework's V4 drawing, with the widget's buttons and value box. */
class NuvraSliderLookAndFeel_V4 final : public NuvraSliderLook<juce::LookAndFeel_V4>
{
public:
    using NuvraSliderLook::NuvraSliderLook;
    NuvraSliderLookAndFeel_V4() = default;
};
