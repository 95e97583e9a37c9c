#pragma once

#include "dialogs/NuvraChildWindowContent.h"

#include <array>

class NuvraManager;

/** Three boxes with one list of bytes in hexadecimal, binary and decimal. Typing in one rewrites the others. */
class NuvraMIDICalculator : public NuvraChildWindowContent
{
public:
    explicit NuvraMIDICalculator(NuvraManager& manager);

    juce::String getContentName() override { return "MIDI Calculator"; }
    juce::uint8 getType() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void convertFrom(size_t source);

    std::array<juce::Label, 3> labels;
    std::array<juce::TextEditor, 3> boxes;
};
