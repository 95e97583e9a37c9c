#include "components/NuvraImageSlider.h"

#include "components/NuvraDrawingHelpers.h"
#include "plugin/NuvraFontManager.h"

NuvraImageSlider::NuvraImageSlider(NuvraModulator& modulator) : NuvraSlider(modulator, true, true)
{
    setProperty(Ids::uiSliderMin, 0);
    setProperty(Ids::uiSliderMax, 127);
    setProperty(Ids::uiSliderInterval, 1);
    writeBehaviourDefaults();
    setProperty(Ids::uiSliderMouseWheelInterval, 1);
    setProperty(Ids::uiSliderLookAndFeel, "Default");
    setProperty(Ids::uiSliderLookAndFeelIsCustom, false);
    setProperty(Ids::uiSliderPopupBubble, false);
    setProperty(Ids::uiSliderStyle, "RotaryVerticalDrag");
    writeStripDefaults();
    setProperty(Ids::uiSliderValuePosition, 4);
    setProperty(Ids::uiSliderValueWidth, 64);
    setProperty(Ids::uiSliderValueHeight, 12);
    writeValueBoxDefaults();
    setSize(64, 90);
}
