#pragma once

#include "property_editor/NuvraPropertyChild.h"

#include <memory>

/** Asks for one message of a multi-message list. Its fields keep the last choices. */
class MultiMidiAlert : public juce::AlertWindow
{
public:
    MultiMidiAlert();

    /** type,number mapping,value mapping,number,value,formula */
    juce::String getEntryText();

    bool keyPressed(const juce::KeyPress&) override;
    void lookAndFeelChanged() override;

    /** The written form of the mappings offered, in their order. */
    static const juce::StringArray& getMappingNames();

private:
    void closeHostingDialog(int result);
    void placeButton();

    juce::Slider valueSlider{"Controller Value"}, numberSlider{"Controller Number"};
};

/** The list of a multi-message, one editable line per message, with buttons to add, remove, copy, paste and replace it
    by a template. The property holds the entries joined by ":".
*/
class NuvraMultiMidiPropertyComponent : public NuvraPropertyChild,
                                        private juce::ListBoxModel,
                                        private juce::Label::Listener
{
public:
    explicit NuvraMultiMidiPropertyComponent(const juce::Value& value);
    ~NuvraMultiMidiPropertyComponent() override;

    void refresh() override;
    void resized() override;
    void paint(juce::Graphics&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;

    const juce::StringArray& getEntries() const { return entries; }
    juce::ListBox& getList() { return list; }
    MultiMidiAlert& getAddDialog();

    void addMessage();
    void removeSelected();
    void copyToClipboard();
    void pasteFromClipboard();

    /** The templates offered, by name; choosing one replaces the whole list. */
    juce::PopupMenu createTemplateMenu() const;
    void insertTemplate(int itemId);

    /** Splits at every ":" outside quotes, keeping empty entries. */
    static juce::StringArray splitEntries(const juce::String& text);

private:
    int getNumRows() override { return entries.size(); }
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void labelTextChanged(juce::Label*) override;
    void selectRowOf(const juce::MouseEvent&);
    void writeEntries();

    std::unique_ptr<MultiMidiAlert> addDialog; // made when first needed: it is a window
    juce::StringArray entries;
    juce::StringPairArray templates{true};
    std::unique_ptr<juce::DrawableButton> addButton, removeButton;
    juce::ListBox list{"list", this};
    std::unique_ptr<juce::DrawableButton> copyButton, pasteButton, insertButton;
};
