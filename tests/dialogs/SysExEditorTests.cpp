/*
 * Opens the SysEx editor on a formula held in a value tree and checks how tokens become cells, how
 * the length and the insert menu change them, and when listeners hear of it. Tests act on cells by
 * index, counted from 0, and read the result back as one formula with blanks between tokens. The
 * formula in the tree is only the starting point: edits stay in the cells. Change messages arrive
 * asynchronously, so counting them needs deliverMessages after each edit.
 */
#include "dialogs/NuvraSysExEditor.h"
#include "ids/NuvraIDManager.h"
#include "support/PanelTest.h"
#include "support/Pictures.h"
#include "support/UserActions.h"
#include "windows/WindowTestSupport.h"

namespace
{
struct SysExEditorTest : PanelTest
{
    // Replaces the editor of an earlier call, so a reference returned before must not be used
    // after opening another formula.
    NuvraSysExEditor& open(const juce::String& formula)
    {
        tree.setProperty(Ids::midiMessageSysExFormula, formula, nullptr);
        editor =
            std::make_unique<NuvraSysExEditor>(tree.getPropertyAsValue(Ids::midiMessageSysExFormula, nullptr), &panel);
        return *editor;
    }

    // Counts the direct children that are exactly 8 pixels high, of which the editor has one per
    // row. Changing that height in the editor breaks this count.
    int countRows() const
    {
        int rows = 0;
        for (auto* child : editor->getChildren())
            rows += child->getHeight() == 8 ? 1 : 0;
        return rows;
    }

    // Gives the index of the first vendor whose hex id has that many digits: 2 for one byte, 6 for
    // three. Without a match the result is -1, which callers must check before adding it to a menu
    // id.
    int findVendor(int idLength) const
    {
        const auto vendors = manager.getIDManager().getVendorsTree();
        for (int i = 0; i < vendors.getNumChildren(); ++i)
            if (vendors.getChild(i)["id"].toString().length() == idLength)
                return i;
        return -1;
    }

    // Declared before the editor so that it is destroyed after it, as the editor works on a value
    // of this tree.
    juce::ValueTree tree{Ids::midi};
    std::unique_ptr<NuvraSysExEditor> editor;
};

struct Counter : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

TEST_F(SysExEditorTest, OneCellPerTokenInRowsOfSixteen)
{
    // The rows come out as cells / 16 + 1, so 16 cells already have a second row and an empty
    // formula still has one. Two blanks in a row leave an empty cell between them, and a quoted
    // text with a blank stays one token.
    const struct
    {
        const char* formula;
        int cells, rows;
        const char* read;
    } cases[] = {
        {"F0 00 F7", 3, 1, "F0 00 F7"},
        {"F0:00;F7", 3, 1, "F0 00 F7"},
        {"F0 00 F7 ", 4, 1, "F0 00 F7"}, // the trailing blank leaves an empty cell
        {"F0  F7", 3, 1, "F0  F7"},
        {"'a b' c", 2, 1, "'a b' c"},
        {"", 0, 1, ""},
        {"0 1 2 3 4 5 6 7 8 9 a b c d e f", 16, 2, "0 1 2 3 4 5 6 7 8 9 a b c d e f"},
    };

    for (const auto& test : cases)
    {
        auto& sysex = open(test.formula);
        EXPECT_EQ(sysex.getMessageLength(), test.cells) << test.formula;
        EXPECT_EQ(countRows(), test.rows) << test.formula;
        EXPECT_EQ(sysex.getSysExFormula(), test.read) << test.formula;
    }

    EXPECT_EQ(editor->getWidth(), 612);
    EXPECT_EQ(editor->getHeight(), 256);
}

TEST_F(SysExEditorTest, TheLengthAddsAndRemovesCellsAndBringsTokensBack)
{
    auto& sysex = open("F0 00 F7");
    auto& length = childOf<juce::Slider>(sysex, "messageLength");
    EXPECT_EQ(length.getMinimum(), 0.0);
    EXPECT_EQ(length.getMaximum(), 512.0);
    EXPECT_EQ(length.getValue(), 3.0);

    // Sent synchronously, so the cells are already there when the next line counts them.
    length.setValue(5, juce::sendNotificationSync);
    EXPECT_EQ(sysex.getMessageLength(), 5);
    // The two new cells are empty, and empty cells at the end are left out of the formula. Once
    // cell 4 is filled, the empty cell 3 shows as a double blank.
    EXPECT_EQ(sysex.getSysExFormula(), "F0 00 F7");
    typeInto(sysex.getCell(4), "11");
    EXPECT_EQ(sysex.getSysExFormula(), "F0 00 F7  11");

    // What was typed into a removed cell is gone; a token of the formula comes back.
    typeInto(sysex.getCell(2), "7F");
    sysex.setMessageLength(2);
    sysex.setMessageLength(3);
    EXPECT_EQ(sysex.getSysExFormula(), "F0 00 F7");

    sysex.setMessageLength(0);
    EXPECT_EQ(sysex.getSysExFormula(), "");
    EXPECT_EQ(countRows(), 1);

    sysex.setMessageLength(17);
    EXPECT_EQ(countRows(), 2);
    // Cell 16 begins the second row. Cells are 32 pixels wide and 36 apart, so cell 15 starts at
    // 16 + 36 * 15 = 556, and rows are 48 apart.
    EXPECT_EQ(sysex.getCell(16).getBounds(), juce::Rectangle<int>(16, 96, 32, 32));
    EXPECT_EQ(sysex.getCell(15).getBounds(), juce::Rectangle<int>(16 + 36 * 15, 48, 32, 32));
}

TEST_F(SysExEditorTest, EveryItemOfTheMenuWritesItsToken)
{
    auto& sysex = open("00");
    // The hex digits take blocks of 16 ids: k from 20, o from 37, p from 53 and n from 69. Item 30
    // is 30 - 20 = 10 into its block, hence ka.
    const struct
    {
        int item;
        const char* token;
    } cases[] = {{1, "yy"},  {2, "0y"},  {3, "LS"},  {6, "ms"},  {7, "r1"},    {10, "r4"},   {11, "f0"},
                 {12, "f7"}, {13, "z5"}, {14, "w5"}, {15, "ii"}, {8192, "tp"}, {8193, "tb"}, {20, "k0"},
                 {30, "ka"}, {35, "kf"}, {37, "o0"}, {52, "of"}, {53, "p0"},   {69, "n0"},   {84, "nf"}};

    // With a single cell each insertion replaces the whole formula. The last case leaves nf
    // behind, which the loop after this one expects to find unchanged.
    for (const auto& test : cases)
    {
        sysex.insertFromMenu(0, test.item);
        EXPECT_EQ(sysex.getSysExFormula(), test.token) << test.item;
    }

    // Ids that stand for nothing change nothing.
    for (const int nothing : {0, 16, 19, 36, 85, 8194})
    {
        sysex.insertFromMenu(0, nothing);
        EXPECT_EQ(sysex.getSysExFormula(), "nf") << nothing;
    }

    // The menu offers exactly these: each of its items has a token or is a vendor.
    int items = 0;
    const auto menu = sysex.createInsertMenu();
    for (juce::PopupMenu::MenuItemIterator item(menu, true); item.next();)
    {
        const int id = item.getItem().itemID;
        // Skips entries without an id, such as headings and submenus, and the vendors, whose
        // number depends on the list.
        if (id == 0 || (id >= NuvraSysExEditor::firstVendorItem && id < 4096))
            continue;
        ++items;
        EXPECT_TRUE(NuvraSysExEditor::getTokenForItem(id).has_value()) << id;
    }
    // 15 single items, 2 at 8192 and 8193, and 4 blocks of 16 make 81.
    EXPECT_EQ(items, 15 + 2 + 4 * 16);
}

TEST_F(SysExEditorTest, VendorIdsFillOneOrThreeCells)
{
    const auto vendors = manager.getIDManager().getVendorsTree();
    const int oneByte = findVendor(2), threeBytes = findVendor(6);
    ASSERT_GE(oneByte, 0);
    ASSERT_GE(threeBytes, 0);
    const auto threeByteId = vendors.getChild(threeBytes)["id"].toString();

    auto& sysex = open("F0 01 02 03 F7");
    sysex.insertFromMenu(1, NuvraSysExEditor::firstVendorItem + oneByte);
    EXPECT_EQ(sysex.getCell(1).getText(), vendors.getChild(oneByte)["id"].toString());

    // No room after the last-but-one cell.
    sysex.insertFromMenu(3, NuvraSysExEditor::firstVendorItem + threeBytes);
    // Cuts off the first two tokens, since the vendor id now in cell 1 depends on the list. The
    // other three must be untouched: an id at cell 3 would need cells 3 to 5, and the last is 4.
    EXPECT_EQ(sysex.getSysExFormula().fromFirstOccurrenceOf(" ", false, false).fromFirstOccurrenceOf(" ", false, false),
              "02 03 F7");
    ASSERT_EQ(dialogs().getAlerts().size(), 1u);
    EXPECT_EQ(dialogs().getAlerts()[0].title, "WARNING");
    EXPECT_EQ(dialogs().getAlerts()[0].text, "Not enough space to fit a 3 byte vendor ID, add some space.");

    // Three bytes from cell 2 fill cells 2, 3 and 4, which just fits.
    sysex.insertFromMenu(2, NuvraSysExEditor::firstVendorItem + threeBytes);
    EXPECT_EQ(sysex.getCell(2).getText() + sysex.getCell(3).getText() + sysex.getCell(4).getText(), threeByteId);

    // The first item is the first vendor of the list.
    const auto menu = sysex.createInsertMenu();
    juce::PopupMenu::MenuItemIterator item(menu, true);
    while (item.next() && item.getItem().itemID != NuvraSysExEditor::firstVendorItem)
        ;
    EXPECT_EQ(item.getItem().text, vendors.getChild(0)["name"].toString());

    const auto firstId = vendors.getChild(0)["id"].toString();
    sysex.insertFromMenu(0, NuvraSysExEditor::firstVendorItem);
    // Without the blanks an id spread over three cells compares like one in a single cell, so the
    // check holds for either length.
    EXPECT_EQ(sysex.getSysExFormula().removeCharacters(" ").substring(0, firstId.length()), firstId);
}

TEST_F(SysExEditorTest, EveryChangeIsAnnounced)
{
    auto& sysex = open("F0 00 F7");
    Counter changes;
    sysex.addChangeListener(&changes);
    // Delivers whatever opening the editor left pending, so the count starts from a quiet state.
    deliverMessages();
    changes.count = 0;

    sysex.insertFromMenu(1, 1);
    deliverMessages();
    EXPECT_EQ(changes.count, 1);

    typeInto(sysex.getCell(2), "7F");
    deliverMessages();
    EXPECT_EQ(changes.count, 2);

    sysex.setMessageLength(4);
    deliverMessages();
    EXPECT_EQ(changes.count, 3);

    // The editor only reads the formula.
    EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), "F0 00 F7");
    // The editor belongs to the fixture and outlives the local counter, so the counter must be
    // taken off before it goes out of scope.
    sysex.removeChangeListener(&changes);
}

TEST_F(SysExEditorTest, TheLengthBoxShowsTheWholeCountOfALongFormula)
{
    for (const int count : {512, 2000})
    {
        // The last blank is trimmed because it would add an empty cell and make the count one too
        // high.
        auto& sysex = open(juce::String::repeatedString("00 ", count).trim());
        auto& box = childOf<juce::Label>(childOf<juce::Slider>(sysex, "messageLength"));
        ASSERT_EQ(box.getText(), juce::String(count));
        // The framework squeezes a text down to this share of its width before it cuts it short.
        const float squeeze = box.getMinimumHorizontalScale() > 0.0f
                                  ? box.getMinimumHorizontalScale()
                                  : juce::Font::getDefaultMinimumHorizontalScaleFactor();
        // The text may be squeezed to its smallest scale but must then fit between the box's
        // borders. A label scale of 0 stands for the framework's default.
        EXPECT_LE(box.getFont().getStringWidthFloat(box.getText()) * squeeze,
                  (float) (box.getWidth() - box.getBorderSize().getLeftAndRight()))
            << count;
        Pictures::render(sysex, "sysex-editor-" + juce::String(count), juce::Colours::white);
    }
}
