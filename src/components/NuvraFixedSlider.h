#pragma once

#include "components/NuvraSlider.h"
#include "midi/NuvraValueMap.h"

/** A knob or slider that steps through the entries of uiFixedSliderContent: its position is the entry's index,
    which the modulator gets, and it shows the entry's text. */
class NuvraFixedSlider : public NuvraSlider
{
public:
    explicit NuvraFixedSlider(NuvraModulator& owner);

    double getComponentValue() override { return index(); }
    double getComponentMaxValue() override { return valueMap.getMap().size() - 1; }
    int getComponentMidiValue() override { return valueMap.getMappedValue(index()); }
    juce::String getComponentText() override { return valueMap.getTextForIndex(index()); }
    juce::String getTextForValue(double value) override;
    void customLookAndFeelChanged(juce::LookAndFeel*) override {}

    /** The widget's own copy; scripts that change it change neither the property nor the modulator. */
    NuvraValueMap& getValueMap() noexcept { return valueMap; }

protected:
    /** For the fixed image slider, which writes its own defaults. */
    NuvraFixedSlider(NuvraModulator& owner, bool drawsFilmStrip);

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void updateContent();
    int index() const;

    NuvraValueMap valueMap;
};
