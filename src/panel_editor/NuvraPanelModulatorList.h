/*
 * Declares the window content that lists a panel's modulators in a table and also holds a tree
 * browser of the same panel. The rows array gives the table its row count and is what
 * getRowModulator and the text builders index, so a row number means the same modulator to them
 * until the array changes. Columns live in the table's header, where a column's title doubles as
 * the name of the property it shows. The text builders read both and change neither.
 */
#pragma once

#include "dialogs/NuvraChildWindowContent.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelModulatorListTree.h"

class NuvraModulator;

/** The panel's modulators as a table, one column per chosen property: sorted by a header click, selected onto the
    canvas, deleted and exported. Its column layout and sort option live in the panel's tree. Message thread only. */
class NuvraPanelModulatorList : public NuvraChildWindowContent,
                                public juce::TableListBoxModel,
                                public NuvraPanel::Listener,
                                private juce::AsyncUpdater
{
public:
    enum MenuItems
    {
        closeItem = 1,
        deleteSelectedItem = 2,
        switchViewItem = 3,
        refreshItem = 4,
        naturalSortItem = 5,
        numericSortItem = 6,
        makeVisibleItem = 7,
        exportHtmlItem = 10,
        exportCsvItem = 11,
        exportXmlItem = 12,
        resetColumnsItem = 13,
        // Lies far above the fixed ids, whose highest is 13, so ids counted up from here can't
        // collide with them. The fixed ids start at 1 because a popup menu reports 0 when nothing
        // was chosen.
        firstColumnItem = 8192
    };

    explicit NuvraPanelModulatorList(NuvraPanel& owner);
    ~NuvraPanelModulatorList() override;

    // --- Component ---
    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics&) override {}
    void resized() override;
    void lookAndFeelChanged() override { table.updateContent(); }

    // --- Child-window content ---
    juce::String getContentName() override { return "Panel modulator list"; }
    juce::uint8 getType() override { return 2; }
    juce::StringArray getMenuBarNames() override { return {"File", "Edit", "View"}; }
    juce::PopupMenu getMenuForIndex(int menuIndex, const juce::String& menuName) override;
    void menuItemSelected(int itemId, int menuIndex) override;

    // --- Table model ---
    int getNumRows() override { return rows.size(); }
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool isSelected) override;
    // Draws nothing, so whatever a cell shows has to come from the component that
    // refreshComponentForCell returns.
    void paintCell(juce::Graphics&, int, int, int, int, bool) override {}
    // The table hands over ownership of existing: return it updated, or delete it before returning
    // another component or null.
    juce::Component* refreshComponentForCell(int row, int columnId, bool isRowSelected,
                                             juce::Component* existing) override;
    void sortOrderChanged(int columnId, bool isForwards) override;
    void selectedRowsChanged(int lastRowSelected) override;

    // --- Panel listener ---
    void modulatorAdded(NuvraModulator*) override;
    void modulatorRemoved(NuvraModulator* modulator) override;

    void refreshModulators(NuvraModulator* leavingModulator = nullptr);
    // The text builders pass a row's weak reference straight in, so modulator is null once the
    // row's modulator has been deleted.
    static juce::String getCellText(NuvraModulator* modulator, const juce::Identifier& property);
    static juce::Value getCellValue(NuvraModulator* modulator, const juce::Identifier& property);
    int getColumnIdForProperty(const juce::String& propertyName) const;
    juce::Identifier getPropertyForColumnId(int position) const;

    void setDefaultColumns();
    void restoreColumns(const juce::String& layout);
    void toggleColumn(int itemId);
    void deleteSelected();
    void makeSelectedVisible();
    void switchView();

    /** 10 HTML, 11 CSV, 12 XML; any other id does nothing. */
    void exportList(int itemId);
    juce::File getExportFile(const juce::String& extension) const;
    juce::String getHtmlText() const;
    juce::String getCsvText() const;
    juce::String getXmlText() const;

    /** The raised bar under a selected row, shared with the layer list. */
    static void drawSelectedRowBackground(juce::Graphics& g, int width, int height);

    juce::TableListBox& getTable() noexcept { return table; }
    NuvraPanelModulatorListTree& getTreeView() noexcept { return treeView; }
    // Null for a deleted modulator and also for a row outside the array, since juce::Array returns
    // a default element there: with 3 rows, both -1 and 3 give null.
    NuvraModulator* getRowModulator(int row) const { return rows[row].get(); }

private:
    // Runs later on the message thread. Several triggers before then end in a single call.
    void handleAsyncUpdate() override;
    void writeLayout();
    void addColumn(const juce::Identifier& property, int columnId, int width);

    /** Every column in header order, hidden ones included. */
    juce::Array<juce::Identifier> getExportColumns() const;

    NuvraPanel& panel;
    juce::Array<juce::WeakReference<NuvraModulator>> rows;
    NuvraPanelModulatorListTree treeView;
    // Declared after rows, so it is destroyed first and never outlives the data its model reads.
    juce::TableListBox table{"Modulator List", this};

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelModulatorList)
};
