#pragma once

#include "dialogs/NuvraChildWindowContent.h"

class NuvraPanel;

/** The content of a panel's method editor window. So far it has only the output area, where callback errors show. */
class NuvraLuaMethodEditor : public NuvraChildWindowContent
{
public:
    explicit NuvraLuaMethodEditor(NuvraPanel& owner);

    void appendToOutput(const juce::String& text, juce::Colour colour);
    juce::String getOutputText() const { return output.getText(); }

    juce::uint8 getType() override;
    void resized() override { output.setBounds(getLocalBounds()); }

private:
    juce::TextEditor output;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaMethodEditor)
};
