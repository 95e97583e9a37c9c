/*
 * Drives the rows that offer a choice of modulator or Lua method, from the list they show to the
 * value they store. A test writes the property into the shared tree, builds a row for it with
 * makeRow, operates the child controls and reads the tree back. Clicks and change messages are
 * asynchronous, so deliverMessages has to run between an action and the check on its result.
 * Dialogs are answered by a fake whose replies are queued before the click that opens them. The
 * panel supplies modulators, methods, undo history and windows, and one test leaves it out.
 */
#include "property_editor/PropertyEditorTest.h"

#include "dialogs/NuvraChildWindow.h"
#include "lua/NuvraLuaManager.h"
#include "lua/NuvraLuaMethod.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel/NuvraPanelWindowManager.h"
#include "property_editor/ChooserEditors.h"

namespace
{
// Reads the items by index, in the order the box shows them, so comparing the result with a list
// also catches a wrong order or a duplicate.
juce::StringArray itemsOf(juce::ComboBox& box)
{
    juce::StringArray items;
    for (int i = 0; i < box.getNumItems(); ++i)
        items.add(box.getItemText(i));
    return items;
}

NuvraLuaMethodManager& methodsOf(NuvraPanel& panel)
{
    return panel.getLuaManager()->getMethodManager();
}
} // namespace

TEST_F(PropertyEditorTest, AModulatorIsChosenFromThePanelsList)
{
    // The null undo manager keeps this starting value out of the history, so the undo at the end
    // has just the user's choice to take back.
    tree.setProperty(Ids::uiXYSurfaceDestinationX, noneChoice, nullptr);
    // The row is a temporary that lives to the end of this statement, long enough for the box
    // inside it to be read.
    EXPECT_EQ(itemsOf(childOf<juce::ComboBox>(*makeRow(Ids::uiXYSurfaceDestinationX))), juce::StringArray{noneChoice});

    addModulator("Cutoff");
    addModulator("Resonance");
    const auto row = makeRow(Ids::uiXYSurfaceDestinationX);
    auto& box = childOf<juce::ComboBox>(*row);
    EXPECT_EQ(itemsOf(box), (juce::StringArray{noneChoice, "Cutoff", "Resonance"}));
    EXPECT_EQ(box.getText(), noneChoice);
    // The text has the row's own colour here; red is kept for a name that the panel does not have.
    EXPECT_EQ(box.findColour(juce::ComboBox::textColourId), row->findColour(juce::ComboBox::textColourId));

    // A modulator added while the row is shown comes last, once.
    auto* added = panel.createNewModulator(Ids::uiSlider);
    // Lets any update that the new modulator has posted reach the row before its list is read.
    deliverMessages();
    EXPECT_EQ(itemsOf(box), (juce::StringArray{noneChoice, "Cutoff", "Resonance", added->getName()}));

    // Opens a transaction for the choice alone. Without it, undo() could also revert undoable
    // actions recorded earlier in the test.
    panel.getUndoManager()->beginNewTransaction();
    chooseItem(box, "Resonance");
    EXPECT_EQ(tree[Ids::uiXYSurfaceDestinationX].toString(), "Resonance");
    panel.getUndoManager()->undo();
    EXPECT_EQ(tree[Ids::uiXYSurfaceDestinationX].toString(), noneChoice);
}

TEST_F(PropertyEditorTest, AModulatorThatIsGoneStaysAndShowsRed)
{
    tree.setProperty(Ids::uiXYSurfaceDestinationX, "Deleted", nullptr);
    // Created after the starting value is set, so the count covers just what building and showing
    // the row writes.
    PropertyChanges changes(tree);
    const auto row = makeRow(Ids::uiXYSurfaceDestinationX);
    auto& box = childOf<juce::ComboBox>(*row);
    // A write that the row had merely posted would arrive here and be counted, so the zero below
    // covers late writes too.
    deliverMessages();

    EXPECT_EQ(box.getText(), "Deleted");
    EXPECT_EQ(box.findColour(juce::ComboBox::textColourId), juce::Colours::red);
    EXPECT_EQ(changes.count, 0);
}

TEST_F(PropertyEditorTest, AMethodIsChosenFromThePanelsMethods)
{
    methodsOf(panel).addMethod({}, "first", "function first() end");
    methodsOf(panel).addMethod({}, "second", "function second() end");
    // This value matches no method. The box must still show it as its text, although it is not
    // among the items.
    tree.setProperty(Ids::luaModulatorValueChange, "notAMethod", nullptr);

    const auto row = makeRow(Ids::luaModulatorValueChange);
    auto& box = childOf<juce::ComboBox>(*row, "methodSelectorCombo");
    // The expected names come from the manager, so the test does not depend on which other methods
    // the panel holds or on their order. The later check for "second" makes sure the comparison is
    // not between two lists that both lack the added method.
    auto expected = methodsOf(panel).getMethodNames();
    expected.insert(0, noneChoice);
    EXPECT_EQ(itemsOf(box), expected);
    EXPECT_TRUE(expected.contains("second"));
    EXPECT_EQ(box.getText(), "notAMethod");

    chooseItem(box, "second");
    EXPECT_EQ(tree[Ids::luaModulatorValueChange].toString(), "second");
}

TEST_F(PropertyEditorTest, ANewMethodIsLinkedToThePropertyAndNamedAsEverywhere)
{
    tree.setProperty(Ids::luaModulatorValueChange, noneChoice, nullptr);
    const auto row = makeRow(Ids::luaModulatorValueChange);
    auto& newButton = childOf<juce::DrawableButton>(*row, "New Method");
    auto& box = childOf<juce::ComboBox>(*row, "methodSelectorCombo");

    // A null typed text accepts the name the dialog proposes, "myMethod". "2ndMethod" starts with
    // a digit and "my method" holds a space, so both are refused with a warning. "fine_name" would
    // be valid but is cancelled, which adds nothing and warns of nothing.
    const struct
    {
        const char* typed;
        const char* answer;
        bool added;
    } cases[] = {{nullptr, "OK", true},
                 {"2ndMethod", "OK", false},
                 {"my method", "OK", false},
                 {"fine_name", "Cancel", false},
                 {"other_1", "OK", true}};

    // A running total, raised by one for each case that adds a method: from n it goes to n+1 after
    // the first case, stays there for three, and ends at n+2.
    int methods = methodsOf(panel).getNumMethods();
    for (const auto& test : cases)
    {
        if (test.typed != nullptr)
            dialogs().typedTexts.push_back(test.typed);
        // Text and answer are queued before the click, because the dialog opens and takes them
        // while the messages are being delivered.
        dialogs().answers.push_back(test.answer);
        newButton.triggerClick();
        deliverMessages();

        const auto name = juce::String(test.typed != nullptr ? test.typed : "myMethod");
        auto* method = methodsOf(panel).getMethodByName(name);
        EXPECT_EQ(method != nullptr, test.added) << name;
        methods += test.added ? 1 : 0;
        EXPECT_EQ(methodsOf(panel).getNumMethods(), methods);
        if (method != nullptr)
        {
            // The link is stored in the method's own tree as the name of the property, not as a
            // reference to the row.
            EXPECT_EQ(method->getMethodTree()[Ids::luaMethodLinkedProperty].toString(), "luaModulatorValueChange");
        }
    }

    EXPECT_EQ(dialogs().questions[0].title, "Method name");
    EXPECT_EQ(dialogs().questions[0].text, "New method name");

    // Five cases leave exactly two warnings, one for each malformed name; the cancelled dialog and
    // the accepted names leave none.
    juce::StringArray warnings;
    for (const auto& alert : dialogs().getAlerts())
        warnings.add(alert.title + ": " + alert.text);
    EXPECT_EQ(warnings, juce::StringArray({"WARNING: Invalid method name, please correct",
                                           "WARNING: Invalid method name, please correct"}));

    // The list shows the new ones; the property keeps its value.
    EXPECT_TRUE(itemsOf(box).contains("other_1"));
    EXPECT_EQ(tree[Ids::luaModulatorValueChange].toString(), noneChoice);
}

TEST_F(PropertyEditorTest, AMethodRowWithoutAPanelOffersNothing)
{
    // Built directly instead of through makeRow, to pass a null panel. With no panel there is no
    // method list to read, so the refresh must leave the box without even the entry for no choice.
    NuvraLuaMethodProperty editor(valueOf(Ids::luaModulatorValueChange), Ids::luaModulatorValueChange, nullptr);
    editor.refresh();
    EXPECT_EQ(childOf<juce::ComboBox>(editor).getNumItems(), 0);

    // Both buttons stay clickable without a panel, and neither may open a dialog or raise an
    // alert.
    childOf<juce::DrawableButton>(editor, "New Method").triggerClick();
    childOf<juce::DrawableButton>(editor, "Edit Metod").triggerClick();
    deliverMessages();
    EXPECT_TRUE(dialogs().questions.empty());
    EXPECT_TRUE(dialogs().getAlerts().empty());
}

TEST_F(PropertyEditorTest, EditOpensTheChosenMethodInTheMethodEditor)
{
    methodsOf(panel).addMethod({}, "first", "function first() end");
    tree.setProperty(Ids::luaModulatorValueChange, noneChoice, nullptr);
    const auto row = makeRow(Ids::luaModulatorValueChange);
    auto& edit = childOf<juce::DrawableButton>(*row, "Edit Metod");
    auto& windows = panel.getWindowManager();

    // With no method chosen, Edit has nothing to open, so the editor window must stay closed.
    edit.triggerClick();
    deliverMessages();
    EXPECT_FALSE(windows.isWindowOpen(NuvraPanelWindowManager::LuaMethodEditor));

    chooseItem(childOf<juce::ComboBox>(*row, "methodSelectorCombo"), "first");
    edit.triggerClick();
    deliverMessages();
    // An assertion that ends the test on failure, since the next line dereferences the window.
    ASSERT_TRUE(windows.isWindowOpen(NuvraPanelWindowManager::LuaMethodEditor));
    EXPECT_TRUE(windows.getWindow(NuvraPanelWindowManager::LuaMethodEditor)->isVisible());
    // The window alone would not prove that the right method was opened; the chosen method must
    // have a code editor of its own.
    EXPECT_NE(methodsOf(panel).getMethodByName("first")->getCodeEditor(), nullptr);
}
