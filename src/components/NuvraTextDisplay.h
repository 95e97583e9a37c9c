#pragma once

#include "components/NuvraComponent.h"
#include "panel/NuvraPanel.h"

/** What the label and the LCD label share: a text in an inner framework label that the user may edit, kept in
    uiLabelText, a panel method called on every change of it, and, while uiLabelDisplaysAllValues is on, the last
    changed modulator of the panel shown in uiLabelDisplayFormat. Its value is always 1. */
class NuvraTextDisplay : public NuvraComponent, public NuvraPanel::Listener, protected juce::Label::Listener
{
public:
    NuvraTextDisplay(NuvraModulator& owner, juce::Label& inner);
    ~NuvraTextDisplay() override;

    double getComponentValue() override { return 1.0; }
    double getComponentMaxValue() override { return 1.0; }
    int getComponentMidiValue() override { return 1; }
    juce::String getComponentText() override { return inner.getText(); }
    void setComponentText(const juce::String& text) override { setProperty(Ids::uiLabelText, text); }

    void resized() override;

    // What scripts call.
    NuvraTextDisplay& setText(const juce::String& text);
    NuvraTextDisplay& appendText(const juce::String& text);
    NuvraTextDisplay& append(const juce::String& text) { return appendText(text); }
    juce::String getText() const { return inner.getText(); }

    void modulatorChanged(NuvraModulator* modulator) override;

    /** The method bound through uiLabelChangedCbk. */
    const NuvraLuaMethodSlot& getChangedMethod() const noexcept { return changedMethod; }

protected:
    /** The last defaults of both: editing off, any input up to 1024 characters, no change method. */
    void writeEditingDefaults();

    /** The reactions both share; false for a property that is not one of them. */
    bool handleSharedProperty(const juce::Identifier& property);
    void setTextColour(juce::Colour colour);
    void labelTextChanged(juce::Label*) override;

    juce::Label& inner;

private:
    NuvraLuaMethodSlot changedMethod;
};
