#pragma once

#include "components/NuvraComponent.h"

/** The outline of an arrow, of the direction, size, rotation and colour of its properties. It carries no value. */
class NuvraArrow : public NuvraComponent
{
public:
    explicit NuvraArrow(NuvraModulator& owner);
    ~NuvraArrow() override;

    void paint(juce::Graphics& g) override;

    void setComponentValue(double, bool) override {}
    double getComponentValue() override { return 1.0; }
    double getComponentMaxValue() override { return 1.0; }
    int getComponentMidiValue() override { return 1; }

    /** The outline's path before its rotation; empty for an unknown orientation. */
    juce::Path getArrowPath() const;

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
};
