#pragma once

#include "shared/Juce.h"

#include <optional>

class NuvraPanel;

/** Composes a SysEx formula byte by byte: one editable cell per token in rows of 16, a right-click menu of variables,
    vendor identifiers, checksums and global variables, and a length control. It reads the formula once and never
    writes it; its listeners read getSysExFormula() when it announces a change.
*/
class NuvraSysExEditor : public juce::Component,
                         public juce::ChangeBroadcaster,
                         private juce::Slider::Listener,
                         private juce::Label::Listener
{
public:
    /** The panel gives the vendor list; without one the vendor menu is empty. */
    NuvraSysExEditor(const juce::Value& formula, NuvraPanel* owner);
    ~NuvraSysExEditor() override;

    /** The cells' texts joined by blanks and trimmed; an empty cell inside leaves two blanks. */
    juce::String getSysExFormula() const;

    /** Cells beyond the formula's tokens start empty; a cell that comes back gets its token of construction. */
    void setMessageLength(int length);
    int getMessageLength() const { return cells.size(); }

    /** 512, or the number of tokens of a longer formula, which the editor holds whole. */
    int getMaximumLength() const;

    juce::Label& getCell(int index) const { return *cells[index]; }

    /** The right-click menu, and what choosing one of its items writes into a cell. */
    juce::PopupMenu createInsertMenu() const;
    void insertFromMenu(int cellIndex, int itemId);

    /** The token that an item of the menu stands for, apart from the vendors. */
    static std::optional<juce::String> getTokenForItem(int itemId);

    static constexpr int firstVendorItem = 1024;
    static constexpr int cellsPerRow = 16;
    static constexpr int usualMaximumLength = 512;

    void resized() override;
    void paint(juce::Graphics&) override;
    void mouseDown(const juce::MouseEvent&) override;

private:
    class SysExRow;

    void sliderValueChanged(juce::Slider*) override;
    void labelTextChanged(juce::Label*) override { sendChangeMessage(); }
    void insertVendor(int cellIndex, int vendorIndex);
    juce::ValueTree getVendors() const;

    juce::Value value;
    NuvraPanel* const owner;
    juce::StringArray tokens;
    juce::OwnedArray<juce::Label> cells;
    juce::OwnedArray<SysExRow> rows;
    juce::Slider lengthControl{"messageLength"};
    juce::Label lengthCaption{"Length", "Length"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraSysExEditor)
};
