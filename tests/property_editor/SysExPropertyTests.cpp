/*
 * Exercises the SysEx formula row, the editor it opens in a dialog, and its Copy and Paste buttons
 * by calling the components directly. The formula lives in a value tree; edits in the dialog reach
 * that tree through the row, so they are stored only while the row exists. The fixture owns the
 * rows, and a dialog can outlive its row. Checks that depend on posted work come after the
 * messages have been delivered.
 */
#include "property_editor/PropertyEditorTest.h"

#include "midi/NuvraModulator.h"
#include "property_editor/NuvraSysExPropertyComponent.h"

namespace
{
struct SysExPropertyTest : PropertyEditorTest
{
    // The dialog titles checked below begin with this name, as in "Synth/SysEx editor".
    SysExPropertyTest() { panel.setProperty(Ids::name, "Synth"); }

    // A failed assertion leaves a test early with its dialog still open; this closes it. Only rows
    // still in `rows` are reached, so a test that clears them has to close its dialog itself.
    ~SysExPropertyTest() override
    {
        for (auto& row : rows)
            if (auto* editor = childOf<NuvraSysExPropertyComponent>(*row).getOpenEditor())
                closeDialogOf(*editor);
    }

    // Without a holder the row edits the fixture's `tree`. A ValueTree is a handle to shared data,
    // so the formula set on the local `holder` also appears in the caller's tree. Rows made
    // earlier stay alive, and several may be bound to the same property.
    NuvraSysExPropertyComponent& makeSysExRow(const juce::String& formula, juce::ValueTree holder = {})
    {
        if (!holder.isValid())
            holder = tree;
        holder.setProperty(Ids::midiMessageSysExFormula, formula, nullptr);
        rows.push_back(std::unique_ptr<NuvraPropertyComponent>(
            manager.getIDManager().createComponentForProperty(Ids::midiMessageSysExFormula, holder, &panel)));
        return childOf<NuvraSysExPropertyComponent>(*rows.back());
    }

    // Ending the modal state leaves work to the message loop, hence the delivery afterwards.
    // Callers should treat `content` as gone once this returns. Content outside a dialog only gets
    // the messages delivered.
    static void closeDialogOf(juce::Component& content)
    {
        if (auto* dialog = content.findParentComponentOfClass<juce::DialogWindow>())
            dialog->exitModalState(0);
        deliverMessages();
    }

    // Holds pointers, so the references handed out by makeSysExRow stay valid when the vector
    // grows; clearing it ends them.
    std::vector<std::unique_ptr<NuvraPropertyComponent>> rows;
};
} // namespace

TEST_F(SysExPropertyTest, OpeningTheEditorRewritesTheFormulaInItsForm)
{
    const struct
    {
        const char* stored;
        const char* written;
        // Counts a cell after a trailing space too: "F0 00 F7 " opens with 4 cells, yet is written
        // back as three bytes without the space.
        int cells;
    } cases[] = {{"F0 00 F7", "F0 00 F7", 3}, {"F0:00;F7", "F0 00 F7", 3}, {"F0 00 F7 ", "F0 00 F7", 4}};

    for (const auto& test : cases)
    {
        auto& row = makeSysExRow(test.stored);
        row.openEditor();
        ASSERT_NE(row.getOpenEditor(), nullptr);
        EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), test.written) << test.stored;
        EXPECT_EQ(childOf<juce::Label>(row, "sysexPreview").getText(), test.written);
        EXPECT_EQ(row.getOpenEditor()->getMessageLength(), test.cells);

        closeDialogOf(*row.getOpenEditor());
        EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), test.written) << test.stored;
    }
}

TEST_F(SysExPropertyTest, AFormulaOfAnyLengthSurvivesTheEditorAndAnEditAtItsStart)
{
    // The lengths lie on both sides of 512, the least maximum of the length slider: 10 and 512
    // give 512, while 513 and 2000 raise it to 513 and 2000.
    for (const int count : {10, 512, 513, 2000})
    {
        SCOPED_TRACE(count);
        juce::StringArray bytes{"f0"};
        // Fills everything between f0 and f7, so a count of 10 adds 01 to 08. The remainder keeps
        // each value at 7f or below; 128 starts again at 00.
        for (int i = 1; i < count - 1; ++i)
            bytes.add(juce::String::toHexString(i % 128).paddedLeft('0', 2));
        bytes.add("f7");
        const auto formula = bytes.joinIntoString(" ");

        auto& row = makeSysExRow(formula);
        row.openEditor();
        auto* editor = row.getOpenEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isShowing());
        EXPECT_EQ(editor->getMessageLength(), count);
        EXPECT_EQ(childOf<juce::Slider>(*editor, "messageLength").getMaximum(), (double) juce::jmax(512, count));
        deliverMessages();
        EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), formula) << "opened and viewed";
        closeDialogOf(*editor);
        EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), formula) << "closed";

        row.openEditor();
        // Closing ended the first editor, so the pointer is fetched again.
        editor = row.getOpenEditor();
        ASSERT_NE(editor, nullptr);
        typeInto(editor->getCell(0), "7f");
        deliverMessages();
        // Only the first entry of the expected text changes, so a byte lost or altered further
        // along fails the comparison.
        auto edited = bytes;
        edited.set(0, "7f");
        EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), edited.joinIntoString(" ")) << "edited";
        closeDialogOf(*editor);
        EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), edited.joinIntoString(" ")) << "edited and closed";
    }
}

TEST_F(SysExPropertyTest, ThePropertyFollowsTheOpenEditor)
{
    auto& row = makeSysExRow("F0 00 F7");
    row.openEditor();
    auto* editor = row.getOpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isShowing());

    editor->insertFromMenu(1, 1);
    deliverMessages();
    EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), "F0 yy F7");
    EXPECT_EQ(childOf<juce::Label>(row, "sysexPreview").getText(), "F0 yy F7");

    // Once the row is gone, the dialog's changes reach nobody.
    rows.clear();
    editor->insertFromMenu(1, 2);
    deliverMessages();
    EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), "F0 yy F7");
    closeDialogOf(*editor);
}

TEST_F(SysExPropertyTest, TheDialogIsNamedAfterItsModulator)
{
    auto& modulator = addModulator("Cutoff", 5);
    // Both rows share one panel, so the difference between the titles comes from the tree: this
    // one belongs to a modulator, the fixture's own does not.
    auto& forModulator = makeSysExRow("F0 F7", modulator.getMainMidiMessage().getMidiTree());
    EXPECT_EQ(forModulator.getEditorTitle(), "Synth/Cutoff/midiMessageSysExFormula");

    auto& other = makeSysExRow("F0 F7");
    EXPECT_EQ(other.getEditorTitle(), "Synth/SysEx editor");

    forModulator.openEditor();
    auto* dialog = forModulator.getOpenEditor()->template findParentComponentOfClass<juce::DialogWindow>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getName(), "Synth/Cutoff/midiMessageSysExFormula");
}

TEST_F(SysExPropertyTest, PastesOnlyFormulasOfBytesAndValueTokens)
{
    auto& row = makeSysExRow("F0 F7");
    // One unsuitable token or a line break refuses the whole text. An accepted text is stored
    // exactly as it was on the clipboard: "F0:7f;00 F7" keeps its colon and semicolon, which
    // opening the editor would turn into spaces.
    const struct
    {
        const char* clipboard;
        bool taken;
    } cases[] = {
        {"f0 41 10 xx yy LS ms k3 f7", true},
        {"F0:7f;00 F7", true},
        {"f0 g1 f7", false},
        {"f0 w5 f7", false},
        {"f0 tp tb", false},
        {"f0 o3", false},
        {"f0 00\nf7", false},
        {"", false}, // an empty clipboard would wipe the formula
    };

    for (const auto& test : cases)
    {
        // Starts each case from the same formula, so an accepted paste cannot affect the next
        // case.
        tree.setProperty(Ids::midiMessageSysExFormula, "F0 F7", nullptr);
        setClipboard(test.clipboard);
        childOf<juce::DrawableButton>(row, "Paste").triggerClick();
        deliverMessages();
        EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), test.taken ? test.clipboard : "F0 F7")
            << test.clipboard;
    }
}

TEST_F(SysExPropertyTest, CopiesToAnotherRowAndTakesWhateverIsTyped)
{
    auto& from = makeSysExRow("f0 41 10 xx f7");
    // A tree of its own keeps the rows apart; on a shared tree the formula would match without any
    // paste.
    juce::ValueTree other{"other"};
    auto& to = makeSysExRow("F0 F7", other);

    childOf<juce::DrawableButton>(from, "Copy").triggerClick();
    deliverMessages();
    childOf<juce::DrawableButton>(to, "Paste").triggerClick();
    deliverMessages();
    EXPECT_EQ(other[Ids::midiMessageSysExFormula].toString(), "f0 41 10 xx f7");

    // Typing into the label skips the check that pasting makes: tp and w5 are refused from the
    // clipboard but stored here.
    typeInto(childOf<juce::Label>(to, "sysexPreview"), "F0 tp w5 !");
    EXPECT_EQ(other[Ids::midiMessageSysExFormula].toString(), "F0 tp w5 !");
}
