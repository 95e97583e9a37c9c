#include "components/NuvraFixedImageSlider.h"

#include "components/NuvraDrawingHelpers.h"

NuvraFixedImageSlider::NuvraFixedImageSlider(NuvraModulator& modulator) : NuvraFixedSlider(modulator, true)
{
    setProperty(Ids::uiSliderMin, 0);
    setProperty(Ids::uiSliderMax, 1);
    setProperty(Ids::uiSliderInterval, 1);
    writeBehaviourDefaults();
    setProperty(Ids::uiSliderMouseWheelInterval, 1);
    setProperty(Ids::uiFixedSliderContent, "");
    setProperty(Ids::uiSliderLookAndFeel, "Default");
    setProperty(Ids::uiSliderLookAndFeelIsCustom, false);
    setProperty(Ids::uiSliderPopupBubble, false);
    setProperty(Ids::uiSliderStyle, "RotaryVerticalDrag");
    writeStripDefaults();
    setProperty(Ids::uiSliderIncDecTextColour, colourToText(findDefaultColour(juce::Label::textColourId)));
    setProperty(Ids::uiSliderValuePosition, 4);
    setProperty(Ids::uiSliderValueWidth, 64);
    setProperty(Ids::uiSliderValueHeight, 12);
    writeValueBoxDefaults();
    setSize(64, 90);
}
