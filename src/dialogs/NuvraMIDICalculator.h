#pragma once

#include "dialogs/NuvraChildWindowContent.h"

#include <array>

class NuvraManager;

/** Three boxes with one list of bytes in hexadecimal, binary and decimal. Typing in one rewrites the others; the
    hexadecimal form can be laid out for pasting into Lua or a SysEx formula.
*/
class NuvraMIDICalculator : public NuvraChildWindowContent
{
public:
    enum Source
    {
        fromHex,
        fromBinary,
        fromDecimal
    };

    explicit NuvraMIDICalculator(NuvraManager& manager);

    juce::String getContentName() override { return "MIDI Calculator"; }
    juce::uint8 getType() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void convert(const juce::String& text, Source source);
    juce::String formatHexValue(int value) const;
    juce::String wrapHexOutput(const juce::String& text) const;

private:
    std::array<juce::Label, 3> labels;
    std::array<juce::TextEditor, 3> boxes;
    juce::ComboBox outputFormat;
    juce::ToggleButton sixteenBits{"16bit"};
};
