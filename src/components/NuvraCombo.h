#pragma once

#include "components/NuvraComponent.h"
#include "lookandfeel/NuvraComboLook.h"
#include "lookandfeel/NuvraControlLook.h"
#include "midi/NuvraValueMap.h"

/** A drop-down list of the entries of a value map, with section headings and separators. The value is the chosen
    entry's index; its number goes out as MIDI. The entries come from uiComboContent, or at run time from the
    panel's modulator names or the file-system roots. */
class NuvraCombo : public NuvraComponent, private juce::ComboBox::Listener
{
public:
    using NuvraComboLF = ::NuvraComboLF;

    explicit NuvraCombo(NuvraModulator& owner);
    ~NuvraCombo() override;

    void mouseDown(const juce::MouseEvent&) override {}
    bool keyPressed(const juce::KeyPress&) override { return false; }
    void resized() override;

    void setComponentValue(double newValue, bool sendChangeMessage) override;
    double getComponentValue() override { return combo.getSelectedId() - 1; }
    double getComponentMaxValue() override { return valueMap.getNonMappedMax(); }
    int getComponentMidiValue() override { return valueMap.getMappedValue(combo.getSelectedId() - 1); }
    juce::String getComponentText() override { return combo.getText(); }
    void setComponentText(const juce::String& text) override { combo.setText(text, juce::sendNotificationAsync); }
    void panelEditModeChanged(bool isInEditMode) override;
    void customLookAndFeelChanged(juce::LookAndFeel* newLookAndFeel) override;

    void fillContent();
    void fillDynamicContent(int kind);

    juce::ComboBox* getOwnedComboBox() noexcept { return &combo; }
    NuvraValueMap* getValueMap() noexcept { return &valueMap; }

    // What scripts call on the inner combo; dontNotify false notifies at once.
    int getSelectedId() const { return combo.getSelectedId(); }
    int getSelectedItemIndex() const { return combo.getSelectedItemIndex(); }
    void setSelectedId(int id, bool dontNotify);
    void setSelectedItemIndex(int index, bool dontNotify);
    juce::String getText() const { return combo.getText(); }
    void setText(const juce::String& text, bool dontNotify);

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void comboBoxChanged(juce::ComboBox* changed) override;

    void writeColours(const juce::String& panelLook);
    void copyLookColours();
    void relayOut();

    NuvraComboLF look{*this};
    NuvraValueMap valueMap;
    /** Leaves its list shut for a press that the control's owner says only selects it. */
    struct InnerCombo : juce::ComboBox
    {
        using juce::ComboBox::ComboBox;
        void mouseDown(const juce::MouseEvent& event) override;
        void mouseDrag(const juce::MouseEvent& event) override;
        void mouseUp(const juce::MouseEvent& event) override;

        std::function<bool()> pressOnlySelects;
        bool selectingPress = false;
    };

    InnerCombo combo{"nuvraCombo"};
    NuvraControlLook ownLook;
};
