#pragma once

#include "components/NuvraComponent.h"
#include "midi/NuvraValueMap.h"

/** A scrolling list whose rows are the entries of a value map (uiListBoxContent). The selected row is the
    modulator's value; clicks, double clicks and the Delete and Return keys call the panel's methods. */
class NuvraListBox : public NuvraComponent, public juce::ListBoxModel
{
public:
    explicit NuvraListBox(NuvraModulator& owner);
    ~NuvraListBox() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    void setComponentValue(double newValue, bool sendChangeMessage) override;
    /** The first selected row, -1 for none. */
    double getComponentValue() override;
    double getComponentMaxValue() override { return getNumRows() - 1; }
    int getComponentMidiValue() override;
    juce::String getComponentText() override;
    juce::String getTextForValue(double value) override;

    int getNumRows() override { return valueMap.getMap().size(); }
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked(int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) override;
    void deleteKeyPressed(int lastRowSelected) override;
    void returnKeyPressed(int lastRowSelected) override;
    void selectedRowsChanged(int lastRowSelected) override;

    juce::ListBox& getList() noexcept { return list; }
    const NuvraValueMap& getValueMap() const noexcept { return valueMap; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void applyScrollBarColours();
    void callWithRow(const NuvraLuaMethodSlot& method, int row);

    NuvraValueMap valueMap;
    juce::ListBox list{"List Box", this};
    NuvraLuaMethodSlot itemClicked, itemDoubleClicked, deleteKey, returnKey;
};
