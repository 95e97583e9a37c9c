/*
 * Covers the editor for a list of MIDI messages kept in one property as text, with colons between
 * entries and commas between an entry's fields. Buttons, typed rows, templates and the clipboard
 * all change that text, and the tests compare it with the exact expected list. Most dialog steps
 * run on a fake whose onModal callback stands for the user and returns the dialog's result. The
 * last test swaps the fake for the real dialog and works it with X input, so it is skipped without
 * a suitable display.
 */
#include "property_editor/PropertyEditorTest.h"

#include "midi/NuvraMidiMessageEx.h"
#include "property_editor/NuvraMultiMidiPropertyComponent.h"
#include "shared/MidiUtilities.h"
#include "support/Pictures.h"

namespace
{
// Four entries, each with a colon before the next. The first template must write exactly this
// text.
constexpr const char* rpn = "CC,ByteValue,MSB7bitValue,101,-2:CC,ByteValue,LSB7bitValue,100,-2:"
                            "CC,ByteValue,MSB7bitValue,6,-1:CC,ByteValue,LSB7bitValue,38,-1";

struct MultiMidiTest : PropertyEditorTest
{
    // Stores the list before building the row, so the row starts out showing it. Without a holder
    // the fixture's tree is used, and then each call overwrites the same property. The returned
    // reference stays valid for the whole test, because the row is kept in rows and growing that
    // vector moves pointers, not components.
    NuvraMultiMidiPropertyComponent& makeListRow(const juce::String& list, juce::ValueTree holder = {})
    {
        if (!holder.isValid())
            holder = tree;
        holder.setProperty(Ids::midiMessageMultiList, list, nullptr);
        rows.push_back(std::unique_ptr<NuvraPropertyComponent>(
            manager.getIDManager().createComponentForProperty(Ids::midiMessageMultiList, holder, &panel)));
        rows.back()->setSize(400, 128);
        return childOf<NuvraMultiMidiPropertyComponent>(*rows.back());
    }

    juce::String list() const { return tree[Ids::midiMessageMultiList].toString(); }

    static void click(juce::Button& button)
    {
        button.triggerClick();
        deliverMessages();
    }

    // A list box creates its row components when it updates its content, so that must have
    // happened first. Throws for a row without a label instead of passing on a null pointer.
    juce::Label& rowLabel(NuvraMultiMidiPropertyComponent& editor, int row)
    {
        auto* label = dynamic_cast<juce::Label*>(editor.getList().getComponentForRowNumber(row));
        if (label == nullptr)
            throw std::runtime_error("no label for the row");
        return *label;
    }

    // As a member of the derived fixture this is destroyed before the base's panel, manager and
    // tree, so the rows go before the things they were built with.
    std::vector<std::unique_ptr<NuvraPropertyComponent>> rows;
};
} // namespace

TEST_F(MultiMidiTest, ShowsOneRowPerEntry)
{
    // An empty entry between two colons counts, while an empty text gives no row at all. Colons
    // inside single or double quotes do not split, the quotes stay in the entry, and blanks around
    // the whole list are dropped.
    const struct
    {
        const char* list;
        juce::StringArray entries;
    } cases[] = {{"a:b:c", {"a", "b", "c"}},
                 {"a::c", {"a", "", "c"}},
                 {"  a:'x:y':\"p:q\"  ", {"a", "'x:y'", "\"p:q\""}},
                 {"", {}}};

    for (const auto& test : cases)
    {
        auto& editor = makeListRow(test.list);
        EXPECT_EQ(editor.getEntries(), test.entries) << test.list;
        EXPECT_EQ(editor.getList().getModel()->getNumRows(), test.entries.size());
    }

    // The last case has an empty list, so the height does not shrink with the number of entries.
    EXPECT_EQ(rows.back()->getPreferredHeight(), 128);
}

TEST_F(MultiMidiTest, AddsWhatTheDialogDescribesAndTheReaderUnderstands)
{
    auto& editor = makeListRow("CC,ByteValue,ByteValue,7,-1");

    // Untouched, and closed with the window's button.
    dialogs().onModal = [](juce::DialogWindow::LaunchOptions&) { return 0; };
    click(childOf<juce::DrawableButton>(editor, "Add"));
    // A result of 0 does not cancel: the entry is still appended, with the values the dialog
    // starts with.
    EXPECT_EQ(list(), "CC,ByteValue,ByteValue,7,-1:CC,ByteValue,ByteValue,-1,-1,F0 00 F7");
    EXPECT_EQ(dialogs().modalTitles, juce::StringArray{"Add MIDI message"});

    dialogs().onModal = [](juce::DialogWindow::LaunchOptions& options)
    {
        // The options carry the alert as their content, so the fake user can work its controls
        // before the dialog result is returned.
        auto& alert = *dynamic_cast<MultiMidiAlert*>(options.content.get());
        chooseItem(*alert.getComboBoxComponent("messageType"), "NoteOn");
        chooseItem(*alert.getComboBoxComponent("number"), "MSB7bit");
        chooseItem(*alert.getComboBoxComponent("value"), "LSB4bit");
        childOf<juce::Slider>(alert, "Controller Number").setValue(5);
        childOf<juce::Slider>(alert, "Controller Value").setValue(-2);
        alert.getTextEditor("sysexFormula")->setText("F0 01 F7");
        return 1;
    };
    click(childOf<juce::DrawableButton>(editor, "Add"));
    const auto added = editor.getEntries()[2];
    // The split kinds are chosen as "MSB7bit" and "LSB4bit" but written with the suffix "Value".
    // The reader must understand that form, which is why the entry is parsed again below.
    EXPECT_EQ(added, "NoteOn,MSB7bitValue,LSB4bitValue,5,-2,F0 01 F7");

    const auto element = parseMultiMessageEntry(added, 1, 0x1234, 0x56);
    EXPECT_TRUE(element.message.isNoteOn());
    EXPECT_EQ(element.numberSplit, NuvraSplitKind::MSB7bitValue);
    EXPECT_EQ(element.valueSplit, NuvraSplitKind::LSB4bitValue);
    EXPECT_TRUE(element.carriesParentNumber());

    // The choices stay for the next one.
    dialogs().onModal = [](juce::DialogWindow::LaunchOptions&) { return 0; };
    click(childOf<juce::DrawableButton>(editor, "Add"));
    EXPECT_EQ(editor.getEntries()[3], added);
}

TEST_F(MultiMidiTest, EditsRemovesAndSelectsSingleRows)
{
    auto& editor = makeListRow("a:b:c");
    // Makes the list build its row components now, as rowLabel needs them to exist.
    editor.getList().updateContent();
    deliverMessages();

    typeInto(rowLabel(editor, 1), "B");
    EXPECT_EQ(list(), "a:B:c");

    // Nothing selected: the list is written unchanged.
    click(childOf<juce::DrawableButton>(editor, "Remove"));
    EXPECT_EQ(list(), "a:B:c");

    // Row 0 is selected first, so the press on row 2 must replace the selection and not add to it.
    editor.getList().selectRow(0);
    // The event names row 2's label as the component pressed, which is all the editor has to find
    // the row by: the position is zero.
    editor.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                                      0.0f, &rowLabel(editor, 2), &rowLabel(editor, 2), juce::Time::getCurrentTime(),
                                      {}, juce::Time::getCurrentTime(), 1, false));
    EXPECT_EQ(editor.getList().getNumSelectedRows(), 1);
    EXPECT_EQ(editor.getList().getSelectedRow(), 2);

    click(childOf<juce::DrawableButton>(editor, "Remove"));
    // Only the selected third entry goes; the text typed into the second stays.
    EXPECT_EQ(list(), "a:B");
}

TEST_F(MultiMidiTest, TemplatesReplaceTheWholeList)
{
    auto& editor = makeListRow("a:b");
    juce::StringArray names;
    const auto menu = editor.createTemplateMenu();
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        names.add(item.getItem().text);
    EXPECT_EQ(names, (juce::StringArray{"RPN", "NRPN", "NRPN Korg"}));

    // A popup menu reports 0 when it is closed without a choice, so 0 must leave the list alone.
    // The templates count from 1.
    editor.insertTemplate(0);
    EXPECT_EQ(list(), "a:b");

    editor.insertTemplate(1);
    EXPECT_EQ(list(), rpn);
    EXPECT_EQ(editor.getEntries().size(), 4);
}

TEST_F(MultiMidiTest, CopiesToAnotherRowButPastesNoEmptyClipboard)
{
    auto& from = makeListRow(rpn);
    // A tree of its own keeps the two rows apart; with the shared tree, the second call would
    // overwrite the first list.
    juce::ValueTree other{"other"};
    auto& to = makeListRow("x", other);

    click(childOf<juce::DrawableButton>(from, "Copy"));
    click(childOf<juce::DrawableButton>(to, "Paste"));
    EXPECT_EQ(other[Ids::midiMessageMultiList].toString(), rpn);

    // Anything else is taken as it is.
    setClipboard("not a list");
    click(childOf<juce::DrawableButton>(to, "Paste"));
    EXPECT_EQ(other[Ids::midiMessageMultiList].toString(), "not a list");

    // An empty clipboard is ignored, since pasting it would wipe the list.
    setClipboard("");
    click(childOf<juce::DrawableButton>(to, "Paste"));
    EXPECT_EQ(other[Ids::midiMessageMultiList].toString(), "not a list");
}

TEST_F(MultiMidiTest, TheAlertsButtonClosesTheDialogItSitsIn)
{
    // The alert lives on the stack and is passed as not owned, so the dialog must not delete it
    // when it closes.
    MultiMidiAlert alert;
    juce::DialogWindow::LaunchOptions options;
    options.content.setNonOwned(&alert);
    auto* dialog = options.launchAsync();
    ASSERT_NE(dialog, nullptr);
    // Becomes null once the dialog is deleted, which is how the last check sees that the button
    // closed it.
    juce::Component::SafePointer<juce::DialogWindow> open(dialog);
    deliverMessages();
    EXPECT_TRUE(dialog->isCurrentlyModal());

    childOf<juce::TextButton>(alert).triggerClick();
    deliverMessages();
    EXPECT_EQ(open, nullptr);
}

TEST_F(MultiMidiTest, AUserAddsAMessageInTheRealDialog)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    auto& editor = makeListRow("CC,ByteValue,ByteValue,7,-1");
    XInput input;

    // The dialog waits for the user without a loop of its own: the click returns at once.
    NuvraDialogs::replaceWith(nullptr);
    // Puts the fake back however the test ends, a failed assertion included. The guard declared
    // later runs first, so an open dialog is closed before the fake returns.
    const juce::ScopeGuard fakesBack{[] { NuvraDialogs::replaceWith(&dialogs()); }};
    childOf<juce::DrawableButton>(editor, "Add").triggerClick();

    auto& alert = editor.getAddDialog();
    juce::DialogWindow* dialog = nullptr;
    // The click is still only posted at this point; waiting runs the message loop, which delivers
    // it and opens the dialog.
    ASSERT_TRUE(waitUntil(
        [&]
        {
            dialog = dynamic_cast<juce::DialogWindow*>(juce::Component::getCurrentlyModalComponent());
            return dialog != nullptr && dialog->isShowing();
        },
        60000))
        << "the dialog never showed";
    // The dialog can be deleted at any time from here on, so both the guard and the final wait go
    // through this pointer.
    const juce::Component::SafePointer<juce::DialogWindow> shown(dialog);
    // Whatever goes wrong below, the dialog must not stay open for the tests after this one.
    const juce::ScopeGuard closeIfOpen{[shown]
                                       {
                                           if (shown != nullptr)
                                               shown->exitModalState(0);
                                       }};

    ASSERT_TRUE(dialog->isParentOf(&alert));
    EXPECT_EQ(dialog->getName(), "Add MIDI message");
    ASSERT_TRUE(input.waitForWindow(*dialog));
    auto& ok = childOf<juce::TextButton>(alert);
    EXPECT_GE(ok.getY(), childOf<juce::Slider>(alert, "Controller Value").getBottom()) << "the button covers nothing";
    EXPECT_LE(ok.getBottom(), alert.getHeight());
    const auto where = settledCentre(input, ok);
    Pictures::save(input.grabScreen(dialog->getScreenBounds()), "property-multi-midi-add-screen");
    input.click(where);

    EXPECT_TRUE(waitUntil([&] { return shown == nullptr; }, 10000)) << "the dialog stays open";
    // The untouched real dialog must add the same entry as the untouched fake one.
    EXPECT_EQ(list(), "CC,ByteValue,ByteValue,7,-1:CC,ByteValue,ByteValue,-1,-1,F0 00 F7");
}
