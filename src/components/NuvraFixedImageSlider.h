#pragma once

#include "components/NuvraFixedSlider.h"

/** A fixed slider drawn as the frame of a film strip resource: it steps through the entries of
    uiFixedSliderContent, the modulator gets the entry's index and sends its number, the value box shows its text. */
class NuvraFixedImageSlider final : public NuvraFixedSlider
{
public:
    explicit NuvraFixedImageSlider(NuvraModulator& owner);
};
