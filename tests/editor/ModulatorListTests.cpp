/*
 * Drives the modulator list window of a panel and checks the rows and columns shown against the
 * properties the panel saves and the controls selected on the canvas. A test opens a panel of
 * saved sliders, opens the list on it, acts through the table header, the menus or real X input,
 * and reads the result back. The column layout exists twice, in the table header and as text in
 * panelModulatorListColumns, where columns go by id. Sorting and the rebuild after a lost
 * modulator take effect when messages are delivered, so checks on them come after that. The second
 * fixture adds the exports, whose files it reads back and finally deletes.
 */
#include "editor/ListsTest.h"

#include "components/NuvraComponent.h"
#include "panel_editor/NuvraComponentSelection.h"
#include "panel_editor/NuvraPanelModulatorList.h"
#include "support/OpenerRecorder.h"
#include "support/Pictures.h"
#include "support/UserActions.h"
#include "support/XInput.h"

namespace
{
struct ModulatorList : ListsTest
{
    NuvraPanelModulatorList& open(NuvraPanel& panel)
    {
        return openWindow<NuvraPanelModulatorList>(panel, NuvraPanelWindowManager::ModulatorList);
    }

    /** A saved layout of these columns, sorted by the first when asked. */
    static juce::String layoutOf(NuvraPanelModulatorList& list, const juce::StringArray& properties, int sortedBy = 0)
    {
        // A sortedBy of 0 stands for no sorted column. That works because 0 is no column's id; it
        // is also what getColumnIdForProperty returns for an unknown property.
        juce::String text = "<TABLELAYOUT sortedCol=\"" + juce::String(sortedBy) + "\" sortForwards=\"1\">";
        // The columns are written in the order of the properties, and that order is the one the
        // restored header shows. The list is needed here just to turn property names into ids.
        for (const auto& property : properties)
            text << "<COLUMN id=\"" << list.getColumnIdForProperty(property) << "\" visible=\"1\" width=\"80\"/>";
        return text + "</TABLELAYOUT>";
    }

    // Reads the rows through getRowModulator, so the result is the list's current row order and
    // not the order of the modulators in the panel. A row whose modulator is gone adds an empty
    // name, so the count of names still equals the count of rows.
    static juce::StringArray shownNames(NuvraPanelModulatorList& list)
    {
        juce::StringArray names;
        for (int row = 0; row < list.getNumRows(); ++row)
            names.add(NuvraPanelModulatorList::getCellText(list.getRowModulator(row), Ids::name));
        return names;
    }

    static juce::StringArray columnTitles(NuvraPanelModulatorList& list)
    {
        juce::StringArray titles;
        auto& header = list.getTable().getHeader();
        // Passing false counts hidden columns too. The count and the index lookup need the same
        // flag, or the indexes would stop matching once a column is hidden.
        for (int i = 0; i < header.getNumColumns(false); ++i)
            titles.add(header.getColumnName(header.getColumnIdOfIndex(i, false)));
        return titles;
    }

    // Sorts as a header click would, but without the mouse. The header reports a new sort through
    // an asynchronous update, so the rows keep their old order until messages are delivered.
    // Asking for the column and direction already set reports nothing.
    static void sortBy(NuvraPanelModulatorList& list, const juce::Identifier& property, bool forwards = true)
    {
        list.getTable().getHeader().setSortColumnId(list.getColumnIdForProperty(property.toString()), forwards);
        deliverMessages();
    }
};
} // namespace

TEST_F(ModulatorList, OpensOnTheDefaultColumnsWithoutChangingThePanel)
{
    auto& panel = openPanel({savedSlider("one"), savedSlider("two")});
    auto& list = open(panel);

    // These 13 columns in this order are the default. Other tests rely on the count: 13 after a
    // reset, 13 ticked menu entries, and index 13 for the first column added.
    EXPECT_EQ(
        columnTitles(list),
        juce::StringArray({"name", "modulatorValue", "vstIndex", "uiType", "componentRectangle", "componentGroupName",
                           "componentTabName", "componentRadioGroupId", "midiMessageType", "midiMessageNuvraNumber",
                           "midiMessageSysExFormula", "modulatorCustomIndex", "modulatorCustomIndexGroup"}));
    auto& header = list.getTable().getHeader();
    EXPECT_EQ(header.getColumnIdOfIndex(0, false), list.getColumnIdForProperty("name"));
    // Column ids start at 1, while getPropertyForColumnId takes the position counted from 0, hence
    // the id less one.
    EXPECT_EQ(list.getPropertyForColumnId(list.getColumnIdForProperty("uiType") - 1), juce::Identifier("uiType"));
    EXPECT_EQ(list.getColumnIdForProperty("noSuchProperty"), 0);
    EXPECT_EQ(shownNames(list), juce::StringArray({"one", "two"}));
    EXPECT_EQ(NuvraPanelModulatorList::getCellText(list.getRowModulator(0), Ids::uiType), "uiSlider")
        << "found in the component's tree";
    // A row can lose its modulator before the rows are rebuilt, so the cell text has to cope with
    // null.
    EXPECT_EQ(NuvraPanelModulatorList::getCellText(nullptr, Ids::name), "");

    // This is the value before a layout has been written. The first sort or column change replaces
    // it with a TABLELAYOUT text, so finding it here shows that opening wrote nothing.
    EXPECT_EQ(panel.getProperty(Ids::panelModulatorListColumns), juce::var("-- None"));
    EXPECT_FALSE(panel.hasUnsavedChanges()) << "opening the list is not an edit";
    EXPECT_TRUE(list.getTable().isVisible());
    EXPECT_FALSE(list.getTreeView().isVisible());
    EXPECT_EQ(panel.getWindowManager().getWindow(NuvraPanelWindowManager::ModulatorList)->getName(),
              "Synth/Panel modulator list");
}

TEST_F(ModulatorList, SortsNaturallyOrByTheLeadingNumber)
{
    // The names mix upper and lower case and one- and two-digit numbers, and are saved out of
    // order, so an unsorted list cannot match the expected rows.
    auto& panel =
        openPanel({savedSlider("slider 9"), savedSlider("Slider 10"), savedSlider("x"), savedSlider("slider 1")});
    auto& list = open(panel);

    sortBy(list, Ids::name);
    // Compared character by character, "Slider 10" would come first for its capital S, and "slider
    // 10" would still come before "slider 9". The natural order ignores case and compares 9 with
    // 10 as numbers.
    EXPECT_EQ(shownNames(list), juce::StringArray({"slider 1", "slider 9", "Slider 10", "x"}));
    sortBy(list, Ids::name, false);
    EXPECT_EQ(shownNames(list), juce::StringArray({"x", "Slider 10", "slider 9", "slider 1"}));
    EXPECT_TRUE(panel.getProperty(Ids::panelModulatorListColumns).toString().startsWith("<TABLELAYOUT"))
        << "a sort writes the layout";

    // The option alone moves nothing; the next sort reads numbers, where texts without one count as 0.
    for (auto* modulatorName : {"slider 9", "Slider 10", "x", "slider 1"})
        panel.getModulatorByName(modulatorName)
            ->setProperty(Ids::modulatorCustomIndex,
                          juce::String(modulatorName).retainCharacters("0123456789x").replace("x", "-3 apples"));
    // The custom indexes are now "9", "10", "-3 apples" and "1": the digits and the x are kept
    // from each name, then the x is replaced. The rows are still in the backward name order of the
    // last sort.
    const auto before = shownNames(list);
    chooseMenuItem(*panel.getWindowManager().getWindow(NuvraPanelWindowManager::ModulatorList), "View",
                   "Sort using simple numeric comparison");
    // False selects the numeric comparison, true or the default the natural one.
    EXPECT_EQ(panel.getProperty(Ids::panelModulatorListSortOption), juce::var(false));
    EXPECT_EQ(shownNames(list), before);

    sortBy(list, Ids::modulatorCustomIndex);
    // The leading numbers are -3, 1, 9 and 10. The "-3 apples" row shows that the sign is read and
    // the words after the number are ignored.
    EXPECT_EQ(shownNames(list), juce::StringArray({"x", "slider 1", "slider 9", "Slider 10"}));
}

TEST_F(ModulatorList, ASavedLayoutComesBackSortedAndIsWrittenAgain)
{
    auto& first = openPanel({savedSlider("b"), savedSlider("a")});
    // The layout puts uiType before name and sorts by name, which differs from the default in both
    // columns and order. Only this text is carried over the restart, and it names columns by id,
    // so the new list must give both properties the same ids.
    const auto layout = layoutOf(open(first), {"uiType", "name"}, open(first).getColumnIdForProperty("name"));
    restart();

    auto& panel = openPanel({savedSlider("b"), savedSlider("a")}, {{Ids::panelModulatorListColumns, layout}});
    auto& list = open(panel);
    EXPECT_EQ(columnTitles(list), juce::StringArray({"uiType", "name"}));
    // The sliders are saved as b, a, so this order can come only from the sort stored in the
    // layout.
    EXPECT_EQ(shownNames(list), juce::StringArray({"a", "b"}));
    EXPECT_NE(panel.getProperty(Ids::panelModulatorListColumns).toString(), layout) << "rewritten by the header";
    EXPECT_TRUE(panel.getProperty(Ids::panelModulatorListColumns).toString().contains("sortedCol"));

    // Layouts that are not a table's leave the header empty, until the columns are reset.
    for (const auto& broken : {"not xml", "<OTHER sortedCol=\"1\"/>"})
    {
        // The header still holds the columns of the good layout. Emptying it first makes a count
        // of 0 mean that the broken text added none.
        list.getTable().getHeader().removeAllColumns();
        list.restoreColumns(broken);
        EXPECT_EQ(list.getTable().getHeader().getNumColumns(false), 0) << broken;
    }
    chooseMenuItem(*panel.getWindowManager().getWindow(NuvraPanelWindowManager::ModulatorList), "View",
                   "Reset columns to default");
    EXPECT_EQ(list.getTable().getHeader().getNumColumns(false), 13);
}

TEST_F(ModulatorList, VisibleColumnsAddsAndRemovesAColumnAndWritesTheLayout)
{
    auto& panel = openPanel({savedSlider("one")});
    auto& list = open(panel);
    auto& header = list.getTable().getHeader();
    // The id less one, which is the column's place among the property definitions. The menu item
    // is firstColumnItem plus this place, while the header and the saved layout use the id,
    // position + 1.
    const int position = list.getColumnIdForProperty("modulatorMax") - 1;

    auto menu = list.getMenuForIndex(2, "View");
    // Points into a submenu owned by the menu above, so that menu has to stay alive for as long as
    // this pointer is used.
    const juce::PopupMenu* columns = nullptr;
    for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
        if (items.getItem().text == "Visible columns")
            columns = items.getItem().subMenu.get();
    ASSERT_NE(columns, nullptr);
    int entries = 0, ticked = 0;
    // The entries are counted in the loop header and the ticks in the body, so both come from one
    // pass over the submenu.
    for (juce::PopupMenu::MenuItemIterator items(*columns); items.next(); ++entries)
        ticked += items.getItem().isTicked ? 1 : 0;
    EXPECT_GT(entries, 100) << "every definition, not only the modulator's";
    EXPECT_EQ(ticked, 13);

    header.setStretchToFitActive(false); // so that the width shows as given
    // The second argument is the index of the View menu, the same 2 as in getMenuForIndex.
    // Choosing the item adds the column when it is absent and removes it when it is shown, so the
    // same call appears again below.
    list.menuItemSelected(NuvraPanelModulatorList::firstColumnItem + position, 2);
    // Index 13 is the place right after the 13 defaults: a new column is appended, not put where
    // its definition stands.
    EXPECT_EQ(columnTitles(list)[13], "modulatorMax");
    EXPECT_EQ(header.getColumnWidth(position + 1), 60);
    const auto written = panel.getProperty(Ids::panelModulatorListColumns).toString();
    // The layout is checked by id because it does not hold property names. The quotes around the
    // number keep id 1 from matching inside 11 or 21.
    EXPECT_TRUE(written.contains("id=\"" + juce::String(position + 1) + "\""));

    list.menuItemSelected(NuvraPanelModulatorList::firstColumnItem + position, 2);
    EXPECT_EQ(header.getNumColumns(false), 13);
    EXPECT_FALSE(panel.getProperty(Ids::panelModulatorListColumns)
                     .toString()
                     .contains("id=\"" + juce::String(position + 1) + "\""));

    // One hidden through the header's own menu is shown again.
    header.setColumnVisible(list.getColumnIdForProperty("name"), false);
    // The column is still in the header, merely invisible, so a toggle that looked just at whether
    // it exists would remove it.
    list.toggleColumn(NuvraPanelModulatorList::firstColumnItem + list.getColumnIdForProperty("name") - 1);
    EXPECT_TRUE(header.isColumnVisible(list.getColumnIdForProperty("name")));
}

TEST_F(ModulatorList, DeletesTheSelectedRowsAndMovesControlsIntoSight)
{
    // The last slider gets a rectangle with a width of 0 and a place away from the origin, so that
    // making it visible has something to correct.
    auto& panel = openPanel({savedSlider("a"), savedSlider("b"), savedSlider("c"), savedSlider("d", "300 200 0 50")});
    auto& list = open(panel);
    auto& window = *panel.getWindowManager().getWindow(NuvraPanelWindowManager::ModulatorList);

    // The list is unsorted here, so row 3 is the fourth saved slider, d.
    list.getTable().selectRow(3);
    EXPECT_EQ(panel.getEditor()->getSelection().getNumSelected(), 1) << "the row's control is selected on the canvas";
    EXPECT_EQ(panel.getEditor()->getSelection().getSelectedItem(0), panel.getModulatorByName("d")->getComponent());
    chooseMenuItem(window, "Edit", "Make selected visible on canvas");
    // The position goes from (300, 200) to (0, 0) and the width from 0 to 32, while the height of
    // 50, which was usable already, is kept.
    EXPECT_EQ(panel.getModulatorByName("d")->getComponent()->getBounds(), juce::Rectangle<int>(0, 0, 32, 50));

    sortBy(list, Ids::name, false); // d c b a
    // Row d is still selected from the first part. Clearing it makes the count of 3 below come
    // from the new range alone.
    list.getTable().deselectAllRows();
    // The range includes its last row, so after the backward sort it takes d, c and b. Had the
    // deletion gone by saved order, a would be lost and d would remain.
    list.getTable().selectRangeOfRows(0, 2);
    EXPECT_EQ(panel.getEditor()->getSelection().getNumSelected(), 3);
    chooseMenuItem(window, "Edit", "Delete selected");
    EXPECT_EQ(panel.getNumModulators(), 1);
    EXPECT_EQ(shownNames(list), juce::StringArray("a"));
    // Row 0 is now a, which was not chosen. A selection kept by row number would point at it, and
    // a second delete would remove it.
    EXPECT_EQ(list.getTable().getNumSelectedRows(), 0);
    EXPECT_EQ(panel.getEditor()->getSelection().getNumSelected(), 0);
}

TEST_F(ModulatorList, CellsAreBoundToTheirPropertiesAndAGoneModulatorRebuildsTheRowsLater)
{
    auto& panel = openPanel({savedSlider("one"), savedSlider("two")});
    auto& list = open(panel);
    auto& table = list.getTable();
    const int nameColumn = list.getColumnIdForProperty("name");

    // The table gives a component just for cells in rows that are on screen, and row 0 is.
    auto* cell = dynamic_cast<juce::Label*>(table.getCellComponent(nameColumn, 0));
    ASSERT_NE(cell, nullptr);
    // The synchronous notification tells the label's listeners before the call returns, so the
    // property can be read on the next line.
    cell->setText("renamed", juce::sendNotificationSync);
    EXPECT_EQ(panel.getModulatorByIndex(0)->getProperty(Ids::name), juce::var("renamed"));
    panel.getModulatorByIndex(0)->setProperty(Ids::name, "again");
    // No messages are delivered between the write and this read, so the cell has to take its text
    // straight from the property.
    EXPECT_EQ(cell->getText(), "again") << "the cell follows the property";
    EXPECT_FALSE(cell->isEditableOnSingleClick());
    EXPECT_TRUE(cell->isEditableOnDoubleClick());

    // Removed behind the list's back: the table meets an empty row while it lays out and rebuilds afterwards.
    panel.removePanelListener(&list);
    // With the list not listening, nothing tells it to rebuild, so it keeps two rows of which the
    // first has lost its modulator. Listening starts again afterwards, before the table is
    // refreshed.
    panel.removeModulator(panel.getModulatorByIndex(0));
    panel.addPanelListener(&list);
    ASSERT_EQ(list.getRowModulator(0), nullptr);
    // Refreshes the cells within this call. Rebuilding the rows at this point would change them
    // while the table is still walking through them, which is why the count stays 2 until messages
    // are delivered.
    table.updateContent();
    EXPECT_EQ(list.getNumRows(), 2) << "not rebuilt inside the cell refresh";
    deliverMessages();
    EXPECT_EQ(shownNames(list), juce::StringArray("two"));
}

TEST_F(ModulatorList, AHeaderClickSortsAndARowDoubleClickSelectsOnTheCanvasInARealWindow)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "no display";

    auto& panel = openPanel({savedSlider("b"), savedSlider("c"), savedSlider("a")});
    auto& list = open(panel);
    auto& window = *panel.getWindowManager().getWindow(NuvraPanelWindowManager::ModulatorList);
    XInput mouse;
    ASSERT_TRUE(mouse.waitForWindow(window));

    auto& header = list.getTable().getHeader();
    const int nameColumn = list.getColumnIdForProperty("name");
    // The header's positions go by visible columns, so the index is looked up among the visible
    // ones, unlike in columnTitles.
    const auto titleCentre = header.getColumnPosition(header.getIndexOfColumnId(nameColumn, true)).getCentre();
    settledCentre(mouse, window);
    // XInput clicks at screen positions, so the title's centre is converted from the header's own
    // coordinates.
    mouse.click(header.localPointToGlobal(titleCentre));
    // The click reaches the program through the window system, so the order is polled until it is
    // right or the wait gives up. The rows go from b, c, a to a, b, c.
    ASSERT_TRUE(waitWhileSettling(mouse,
                                  [&] {
                                      return shownNames(list) == juce::StringArray({"a", "b", "c"});
                                  }))
        << shownNames(list).joinIntoString(" ");

    // Taken after the sort, when row 1 is b; before it, row 1 was c. Selecting b's control
    // therefore shows that the double click uses the sorted rows.
    const auto cell = list.getTable().getCellPosition(nameColumn, 1, true).getCentre();
    mouse.doubleClick(list.getTable().localPointToGlobal(cell));
    auto& selection = panel.getEditor()->getSelection();
    ASSERT_TRUE(waitWhileSettling(mouse, [&] { return selection.getNumSelected() == 1; }));
    EXPECT_EQ(selection.getSelectedItem(0), panel.getModulatorByName("b")->getComponent());
    EXPECT_TRUE(list.getTable().isRowSelected(1));

    const auto shot = mouse.grabScreen(window.getScreenBounds());
    Pictures::save(shot, "modulator-list-window");
    const auto rowArea = list.getTable().getRowPosition(1, true);
    // The picture covers just the window, so the row's corner is converted to window coordinates.
    // The offset of 4 and 6 pixels moves the sample off the row's edges.
    const auto inShot = window.getLocalPoint(&list.getTable(), rowArea.getPosition()) + juce::Point<int>(4, 6);
    EXPECT_GT(shot.getPixelAt(inShot.x, inShot.y).getBlue(), 150) << "the selected row is the blue bar";
}

TEST_F(ModulatorList, PicturesInBothSchemes)
{
    auto& panel = openPanel({savedSlider("one"), savedSlider("two")});
    auto& list = open(panel);
    // Row 1 is selected and row 0 is not, so one picture serves for both the selection colour and
    // plain text.
    list.getTable().selectRow(1);

    for (const auto& picture : Pictures::renderInSchemes(list, "modulator-list"))
    {
        const auto row = list.getTable().getRowPosition(1, true);
        // The picture is of the whole list, so points from the table have to be converted to the
        // list's coordinates before a pixel is read.
        const auto centre = list.getLocalPoint(&list.getTable(), row.getCentre());
        const auto pixel = picture.image.getPixelAt(centre.x - 40, centre.y);
        EXPECT_GT(pixel.getBlue(), pixel.getRed() + 60) << picture.scheme << " selected row";

        // The unselected row's text stands out from the background in both schemes.
        const auto firstRow = list.getLocalArea(&list.getTable(), list.getTable().getRowPosition(0, true));
        // Sampled 4 pixels from the right end of the row, as the reference that the text pixels
        // are compared with.
        const auto background = picture.image.getPixelAt(firstRow.getRight() - 4, firstRow.getCentreY());
        // Counts the pixels in the first 100 columns of the row whose brightness, from 0 to 1, is
        // more than half the scale away from the background. Using the difference without its sign
        // lets one test cover light text on dark and dark text on light.
        int contrasting = 0;
        for (int x = firstRow.getX(); x < firstRow.getX() + 100; ++x)
            for (int y = firstRow.getY(); y < firstRow.getBottom(); ++y)
                contrasting +=
                    std::abs(picture.image.getPixelAt(x, y).getBrightness() - background.getBrightness()) > 0.5f;
        EXPECT_GT(contrasting, 10) << picture.scheme << " readable text";
        // The top 20 pixels must differ from the scheme's background in more than 5 percent of
        // their area, which fails if the header is not drawn.
        EXPECT_GT(Pictures::shareDiffering(picture.image, {0, 0, list.getWidth(), 20},
                                           Pictures::backgroundOf(picture.scheme)),
                  0.05f)
            << picture.scheme << " header";
    }
}

// --- Exports ---

namespace
{
// Joins the list helpers with the recorder of opened files. Files that a test exports have to pass
// through writtenFile, or they stay behind in the temp folder.
struct Exports : ModulatorList, OpenerRecorder
{
    // The exports go to the system's temp folder, beside everything else there.
    ~Exports() override
    {
        // Runs in the destructor so that the files go even when a fatal assertion ends the test
        // early.
        for (const auto& file : written)
            file.deleteFile();
    }

    // Exports, notes the file for deletion and reads it back. The extension has to be the one that
    // belongs to the item, because the path is asked for separately; a file that is not there
    // reads as an empty text and fails the comparison.
    juce::String exported(NuvraPanelModulatorList& list, int itemId, const char* extension)
    {
        list.exportList(itemId);
        return writtenFile(list.getExportFile(extension)).loadFileAsString();
    }

    juce::File writtenFile(const juce::File& file)
    {
        // Exporting twice to the same path is normal, as in the XML test, so the file is noted
        // once.
        written.addIfNotAlreadyThere(file);
        return file;
    }

    juce::Array<juce::File> written;
};
} // namespace

TEST_F(Exports, EachFormatFollowsTheRowsAndColumns)
{
    struct Case
    {
        std::vector<const char*> names;
        const char* delimiter;
        juce::StringArray columns;
        const char* csv;
    };
    // The expected header line depends on the number of rows. With one row it ends in the whole
    // delimiter; with two it is one character shorter, so "," disappears and "||" leaves "|". Data
    // rows end in the whole delimiter.
    const Case cases[] = {
        {{}, ",", {"name", "uiType"}, "\r\n"},
        {{"one"}, ",", {"name", "uiType"}, "\"name\",\"uiType\",\r\n\"one\",\"uiSlider\",\r\n"},
        {{"one", "two"},
         ",",
         {"name", "uiType"},
         "\"name\",\"uiType\"\r\n\"one\",\"uiSlider\",\r\n\"two\",\"uiSlider\",\r\n"},
        {{"a", "b"}, ";", {"name", "uiType"}, "\"name\";\"uiType\"\r\n\"a\";\"uiSlider\";\r\n\"b\";\"uiSlider\";\r\n"},
        {{"a", "b"},
         "||",
         {"name", "uiType"},
         "\"name\"||\"uiType\"|\r\n\"a\"||\"uiSlider\"||\r\n\"b\"||\"uiSlider\"||\r\n"},
        // A text in quotes keeps them; a property that no tree of the row has is an empty cell.
        {{"\"quoted\"", "plain"},
         ",",
         {"name", "panelModulatorListXmlRoot"},
         "\"name\",\"panelModulatorListXmlRoot\"\r\n\"quoted\",\"\",\r\n\"plain\",\"\",\r\n"},
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE(juce::String(test.delimiter) + " " + juce::String((int) test.names.size()));
        restart();
        auto& panel = openPanel({}, {{Ids::panelModulatorListCsvDelimiter, test.delimiter}});
        // The sliders are added through the canvas after the panel has opened, so that the
        // delimiter is the one thing the panel is opened with.
        for (auto* name : test.names)
            panel.getCanvas()->addNewComponent(savedSlider(name));
        auto& list = open(panel);
        // The default columns are dropped first, then replaced by the case's own, so the export
        // contains just those.
        list.getTable().getHeader().removeAllColumns();
        list.restoreColumns(layoutOf(list, test.columns));
        list.refreshModulators();

        EXPECT_EQ(exported(list, NuvraPanelModulatorList::exportCsvItem, "txt"), test.csv);
    }
}

TEST_F(Exports, HtmlAndXmlEscapeTheirTextsAndHiddenColumnsAreWritten)
{
    auto& panel = openPanel({savedSlider("a<b> & c")});
    panel.setProperty(Ids::name, "Tone & <Filter>");
    auto& list = open(panel);
    list.getTable().getHeader().setColumnVisible(list.getColumnIdForProperty("uiType"), false);

    const auto html = exported(list, NuvraPanelModulatorList::exportHtmlItem, "html");
    EXPECT_TRUE(html.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                                "\"http://www.w3.org/TR/html4/strict.dtd\">\r\n<HTML>\r\n"));
    EXPECT_TRUE(html.contains("Modulator list for Tone &amp; &lt;Filter&gt;\r\n"));
    // The tag-like part of the name has to arrive as text. Its unescaped form would put a bold tag
    // into the page, which the check for <b> below would find.
    EXPECT_TRUE(html.contains("\r\n\t\t<td>a&lt;b&gt; &amp; c</td>"));
    EXPECT_TRUE(html.contains("\r\n\t\t<th>uiType</th>")) << "hidden, still written";
    EXPECT_TRUE(html.endsWith("\r\n</table>\r\n\r\n</BODY>"));
    EXPECT_FALSE(html.contains("<b>"));

    const auto xml = exported(list, NuvraPanelModulatorList::exportXmlItem, "xml");
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    const auto parsed = juce::parseXML(xml);
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->getTagName(), "nuvraModulatorList");
    ASSERT_EQ(parsed->getNumChildElements(), 1);
    EXPECT_EQ(parsed->getChildElement(0)->getTagName(), "nuvraModulator");
    // Parsing turns the escapes back into characters, so equality with the original name shows
    // that nothing was lost or escaped twice.
    EXPECT_EQ(parsed->getChildElement(0)->getStringAttribute("name"), "a<b> & c");
    EXPECT_EQ(parsed->getChildElement(0)->getStringAttribute("uiType"), "uiSlider");

    // Exporting again replaces the file, and each file was handed to the opener as it stands.
    panel.getModulatorByIndex(0)->setProperty(Ids::name, "second");
    EXPECT_TRUE(exported(list, NuvraPanelModulatorList::exportXmlItem, "xml").contains("name=\"second\""));
    const auto htmlPath = list.getExportFile("html").getFullPathName();
    const auto xmlPath = list.getExportFile("xml").getFullPathName();
    // Each opener runs on its own, so they may write their record in any order.
    auto opened = arguments(3);
    opened.sort(false);
    EXPECT_EQ(opened, juce::StringArray(htmlPath, xmlPath, xmlPath));
}

TEST_F(Exports, AnEmptyPanelGivesEmptyTables)
{
    auto& list = open(openPanel());

    const auto html = exported(list, NuvraPanelModulatorList::exportHtmlItem, "html");
    // Without modulators the heading row has no cells, although the default columns are there.
    EXPECT_TRUE(html.contains("<table>\r\n\t<tr>\r\n\t</tr>\r\n</table>")) << html;
    EXPECT_EQ(exported(list, NuvraPanelModulatorList::exportCsvItem, "txt"), "\r\n");
    const auto parsed = juce::parseXML(exported(list, NuvraPanelModulatorList::exportXmlItem, "xml"));
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(parsed->getNumChildElements(), 0);
}

TEST_F(Exports, ThePanelsUidCannotLeaveTheTemporaryFolderOrRunAnything)
{
    const auto temp = juce::File::getSpecialLocation(juce::File::tempDirectory);
    // The command text in the first uid would create this file in the working directory if a shell
    // ran it. An old copy is deleted first, so that finding one later can only mean it was made
    // during the test.
    const auto witness = juce::File::getCurrentWorkingDirectory().getChildFile("p");
    witness.deleteFile();

    // In these names letters, digits, hyphens and underscores are kept and each other character
    // becomes one underscore. For "../../etc/passwd" the leading "../../" gives six underscores
    // and the later slash one more.
    const std::pair<const char*, const char*> cases[] = {
        {"x$(touch p)", "x__touch_p_.modlist.txt"}, {"../../etc/passwd", "______etc_passwd.modlist.txt"},
        {"a;b`c`", "a_b_c_.modlist.txt"},           {"", "panel.modlist.txt"},
        {"4d2a-90_ok", "4d2a-90_ok.modlist.txt"},
    };
    for (const auto& [uid, fileName] : cases)
    {
        auto& panel = openPanel({savedSlider("one")});
        panel.setProperty(Ids::panelUID, uid);
        auto& list = open(panel);
        // Compares the full path, so the file must lie directly in the temp folder and not merely
        // have the right name.
        EXPECT_EQ(list.getExportFile("txt"), temp.getChildFile(fileName)) << uid;
        list.exportList(NuvraPanelModulatorList::exportCsvItem);
        EXPECT_TRUE(writtenFile(temp.getChildFile(fileName)).existsAsFile()) << uid;
    }

    // One record for each of the five uids. They are read before the witness is looked for, so the
    // openers have already run by then.
    EXPECT_EQ(arguments(5).size(), 5);
    EXPECT_FALSE(witness.exists()) << "nothing ran";
}
