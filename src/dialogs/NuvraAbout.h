#pragma once

#include "shared/Juce.h"

#include <memory>

class NuvraManager;

/** The logo and the versions; in an exported instance also what its panel says about itself. */
class NuvraAbout : public juce::Component
{
public:
    explicit NuvraAbout(NuvraManager& manager);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void addTextView(juce::TextEditor& view, const juce::Font& font, const juce::String& text);

    std::unique_ptr<juce::Drawable> logo;
    juce::TextEditor versions{"versions"}, panelDetails{"panelDetails"};
};
