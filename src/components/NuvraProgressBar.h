#pragma once

#include "components/NuvraComponent.h"
#include "midi/NuvraModulatorExpression.h"

/** A progress bar that scripts move through the value; a text given to it replaces the percentage. It sends
    nothing to its modulator. */
class NuvraProgressBar : public NuvraComponent
{
public:
    explicit NuvraProgressBar(NuvraModulator& owner);
    ~NuvraProgressBar() override;

    void resized() override;

    void setComponentValue(double newValue, bool) override { progress = newValue; }
    double getComponentValue() override { return progress; }
    double getComponentMaxValue() override { return 1.0; }
    int getComponentMidiValue() override { return truncateTo<int>(progress * 100.0); }
    juce::String getComponentText() override { return text; }
    void setComponentText(const juce::String& newText) override;

    juce::ProgressBar& getProgressBar() noexcept { return *progressBar; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::String text;
    // The bar reads it from its own timer.
    double progress = -1.0;
    std::unique_ptr<juce::ProgressBar> progressBar;
};
