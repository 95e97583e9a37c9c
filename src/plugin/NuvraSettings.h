#pragma once

#include "shared/Juce.h"

class NuvraManager;

/** Every property of the manager's tree as a row that edits it in place. */
class NuvraSettings : public juce::Component
{
public:
    explicit NuvraSettings(NuvraManager& manager);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::PropertyPanel propertyPanel{"propertyPanel"};
};
