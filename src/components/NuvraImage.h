#pragma once

#include "components/NuvraComponent.h"

/** Shows a panel image resource stretched over the control, or a red note when it has none. It carries no value. */
class NuvraImage : public NuvraComponent
{
public:
    explicit NuvraImage(NuvraModulator& owner);
    ~NuvraImage() override;

    void paint(juce::Graphics& g) override;
    /** The layout runs at the end of each paint instead. */
    void resized() override {}

    void setComponentValue(double, bool) override {}
    double getComponentValue() override { return 1.0; }
    double getComponentMaxValue() override { return 1.0; }
    int getComponentMidiValue() override { return 1; }
    void reloadResources(const juce::Array<NuvraPanelResource*>& changedResources) override;

    const juce::Image& getImage() const noexcept { return image; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void reloadImage();

    juce::Image image;
};
