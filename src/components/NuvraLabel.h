#pragma once

#include "components/NuvraTextDisplay.h"

class NuvraLabel;

/** The framework label inside a NuvraLabel; its editor takes the owner's input limits and colours. */
class NuvraLabelInternal : public juce::Label
{
public:
    NuvraLabelInternal(NuvraLabel& owner, const juce::String& name, const juce::String& text);

    bool keyPressed(const juce::KeyPress&) override { return false; }

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    NuvraLabel& owner;
};

/** A text that the user may edit, with a background and an outline of its own. */
class NuvraLabel : public NuvraTextDisplay
{
public:
    explicit NuvraLabel(NuvraModulator& owner);
    ~NuvraLabel() override;

    void lookAndFeelChanged() override {}
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress&) override { return false; }

    void setComponentValue(double newValue, bool sendChangeMessage) override;
    void customLookAndFeelChanged(juce::LookAndFeel* newLookAndFeel) override;

    NuvraLabelInternal& getLabel() noexcept { return label; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    NuvraLabelInternal label;
};
