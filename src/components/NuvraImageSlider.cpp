/*
 * Turns the general slider into a film strip one by writing default properties, the strip's before
 * the value box's.
 */
#include "components/NuvraImageSlider.h"


NuvraImageSlider::NuvraImageSlider(NuvraModulator& modulator) : NuvraSlider(modulator, true, true)
{
    writeRangeAndStyleDefaults();
    writeStripDefaults();
    setProperty(Ids::uiSliderValuePosition, 4);
    setProperty(Ids::uiSliderValueWidth, 64);
    setProperty(Ids::uiSliderValueHeight, 12);
    writeValueBoxDefaults();
    setSize(64, 90);
}
