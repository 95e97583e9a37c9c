#include "property_editor/PropertyEditorTest.h"

#include "panel/NuvraPanelUndoManager.h"
#include "property_editor/NuvraIconButton.h"
#include "property_editor/PlainEditors.h"
#include "property_editor/TextEditors.h"

namespace
{
const juce::Identifier edited{"edited"};

juce::String shownChoice(juce::ComboBox& box)
{
    return box.getSelectedId() == 0 ? juce::String() : box.getText();
}
} // namespace

TEST_F(PropertyEditorTest, ChoicesMapBothWaysByTheirPosition)
{
    const struct
    {
        juce::StringArray texts, values;
        bool numeric;
        juce::var stored;
        juce::String shown, chosen;
        juce::var written;
    } cases[] = {
        {{"CC", "Aftertouch"}, {"0", "1"}, true, 1, "Aftertouch", "CC", "0"},
        // An empty text makes no item; the others keep their places.
        {{"", "One", "Two"}, {"a", "b", "c"}, true, "c", "Two", "One", "b"},
        {{"x", "y", "z"}, {}, true, 2, "z", "y", 1},
        {{"Device A", "-- None"}, {}, false, "Device A", "Device A", "-- None", "-- None"},
    };

    for (const auto& test : cases)
    {
        tree.setProperty(edited, test.stored, nullptr);
        NuvraChoicePropertyComponent editor(valueOf(edited), test.texts, test.values, test.numeric);
        editor.refresh();
        auto& box = childOf<juce::ComboBox>(editor);

        EXPECT_EQ(shownChoice(box), test.shown) << test.texts.joinIntoString(",");
        chooseItem(box, test.chosen);
        EXPECT_EQ(tree[edited], test.written) << test.texts.joinIntoString(",");
    }
}

TEST_F(PropertyEditorTest, AStoredValueOutsideTheChoicesStaysAsItIs)
{
    tree.setProperty(edited, 7, nullptr);
    NuvraChoicePropertyComponent editor(valueOf(edited), {"CC", "Aftertouch"}, {"0", "1"}, true);
    editor.refresh();
    auto& box = childOf<juce::ComboBox>(editor);

    EXPECT_EQ(box.getSelectedId(), 0);
    EXPECT_EQ(box.getTextWhenNothingSelected(), "CC");

    box.setSelectedId(0, juce::sendNotificationSync);
    deliverMessages();
    EXPECT_EQ(tree[edited], juce::var(7));

    NuvraChoicePropertyComponent empty(valueOf(edited), {}, {}, true);
    EXPECT_EQ(childOf<juce::ComboBox>(empty).getTextWhenNoChoicesAvailable(), "(no choices)");
}

TEST_F(PropertyEditorTest, ABooleanShowsItsOnAndOffTexts)
{
    const struct
    {
        const char *labels, *on, *off;
    } cases[] = {
        {"Static/Dynamic", "Static", "Dynamic"}, {"a/b/c", "a", "b/c"}, {"Mute", "Mute", "Mute"}, {"", "", ""}};

    for (const auto& test : cases)
    {
        tree.setProperty(edited, false, nullptr);
        NuvraBooleanPropertyComponent editor(valueOf(edited), test.labels);
        editor.refresh();
        auto& toggle = childOf<juce::ToggleButton>(editor);
        EXPECT_EQ(toggle.getButtonText(), test.off) << test.labels;

        toggle.triggerClick();
        deliverMessages();
        EXPECT_TRUE(static_cast<bool>(tree[edited])) << test.labels;
        EXPECT_EQ(toggle.getButtonText(), test.on) << test.labels;
    }
}

TEST_F(PropertyEditorTest, AnActionButtonWritesTrueOnce)
{
    const auto row = makeRow(Ids::uiTabsAddTab);
    auto& button = childOf<juce::TextButton>(*row);
    EXPECT_EQ(button.getButtonText(), "Add a tab");

    PropertyChanges changes(tree);
    for (int click = 0; click < 2; ++click)
    {
        button.triggerClick();
        deliverMessages();
    }

    EXPECT_TRUE(static_cast<bool>(tree[Ids::uiTabsAddTab]));
    EXPECT_EQ(changes.count, 1);
}

TEST_F(PropertyEditorTest, ASliderWritesWholeNumbersAndShowsWithoutClamping)
{
    tree.setProperty(edited, 500, nullptr);
    NuvraSliderPropertyComponent editor(valueOf(edited), 0, 127, 1);
    editor.refresh();
    auto& slider = childOf<juce::Slider>(editor);

    EXPECT_EQ(slider.getSliderStyle(), juce::Slider::LinearBar);
    EXPECT_EQ(tree[edited], juce::var(500));

    slider.setValue(42.4, juce::sendNotificationSync);
    EXPECT_EQ(static_cast<double>(tree[edited]), 42.0);
}

TEST_F(PropertyEditorTest, ACommittedTextIsOneUndoableChange)
{
    tree.setProperty(Ids::panelAuthorName, "before", nullptr);
    const auto row = makeRow(Ids::panelAuthorName);
    auto& label = childOf<juce::Label>(*row);

    panel.getUndoManager()->beginNewTransaction();
    typeInto(label, "after");
    EXPECT_EQ(tree[Ids::panelAuthorName].toString(), "after");

    panel.getUndoManager()->undo();
    deliverMessages();
    EXPECT_EQ(label.getText(), "before");
}

TEST_F(PropertyEditorTest, ReturnCommitsOneLineAndBreaksSeveral)
{
    for (const bool multiLine : {false, true})
    {
        tree.setProperty(edited, "", nullptr);
        NuvraTextPropertyComponent editor(valueOf(edited), 1024, multiLine, false);
        editor.setSize(200, 40);
        auto& label = childOf<juce::Label>(editor);
        editor.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        editor.setVisible(true);

        label.showEditor();
        auto* textEditor = label.getCurrentTextEditor();
        ASSERT_NE(textEditor, nullptr);
        textEditor->insertTextAtCaret("one");
        textEditor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        deliverMessages();

        if (!multiLine)
        {
            EXPECT_EQ(tree[edited].toString(), "one");
            continue;
        }

        EXPECT_EQ(tree[edited].toString(), "");
        textEditor->insertTextAtCaret("two");
        label.hideEditor(false);
        EXPECT_EQ(tree[edited].toString(), "one\ntwo");
    }
}

TEST_F(PropertyEditorTest, ATimestampShowsTheLocalSecond)
{
    const auto localText = [](juce::int64 milliseconds)
    { return juce::Time(milliseconds).formatted("%Y-%m-%d %H:%M:%S"); };

    for (const juce::int64 stored : {juce::int64(0), juce::int64(1500), juce::int64(1766966400123)})
    {
        tree.setProperty(Ids::time, stored, nullptr);
        const auto row = makeRow(Ids::time);
        EXPECT_EQ(childOf<juce::Label>(*row).getText(), localText(stored / 1000 * 1000)) << stored;
        EXPECT_FALSE(childOf<juce::Label>(*row).isEditable());
    }
}

TEST_F(PropertyEditorTest, AnUnknownPropertyIsShownInRedAndCannotBeEdited)
{
    tree.setProperty("fromANewerVersion", "value", nullptr);
    const auto row = makeRow("fromANewerVersion");
    auto& label = childOf<juce::Label>(*row);

    EXPECT_EQ(label.getText(), "value");
    EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colour(0xffff4848));
    EXPECT_FALSE(label.isEditable());
    EXPECT_EQ(row->getPreferredHeight(), 25);
}

TEST_F(PropertyEditorTest, AnExpressionIsWrittenOnlyOnceItParses)
{
    tree.setProperty(Ids::modulatorValueExpression, "modulatorValue", nullptr);
    const auto row = makeRow(Ids::modulatorValueExpression);
    auto& text = childOf<juce::TextEditor>(*row);
    const auto normalBackground = text.findColour(juce::TextEditor::backgroundColourId);
    const auto pressReturn = [&]
    {
        text.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        deliverMessages();
    };

    text.setText("(1 + 2", false);
    pressReturn();
    EXPECT_EQ(text.findColour(juce::TextEditor::backgroundColourId), juce::Colour(0xffff1493));
    EXPECT_EQ(tree[Ids::modulatorValueExpression].toString(), "modulatorValue");
    ASSERT_EQ(dialogs().questions.size(), 1u);
    EXPECT_TRUE(dialogs().questions[0].text.startsWith("Validation failed: ")) << dialogs().questions[0].text;
    EXPECT_GT(dialogs().questions[0].text.length(), juce::String("Validation failed: ").length());

    // Symbols and functions that no scope knows pass: only the syntax is checked.
    for (const juce::String valid : {"max(1 + 2, unknownFunction(modulatorValue))", ""})
    {
        text.setText(valid, false);
        pressReturn();
        EXPECT_EQ(tree[Ids::modulatorValueExpression].toString(), valid);
        EXPECT_EQ(text.findColour(juce::TextEditor::backgroundColourId), normalBackground);
    }
    EXPECT_EQ(dialogs().questions.size(), 1u);
}

TEST_F(PropertyEditorTest, ApplyTellsWhetherTheExpressionIsValid)
{
    const auto row = makeRow(Ids::modulatorValueExpression);
    auto& text = childOf<juce::TextEditor>(*row);
    auto& apply = childOf<juce::DrawableButton>(*row, "Apply");

    text.setText("2 *", false);
    apply.triggerClick();
    deliverMessages();
    text.setText("2 * x", false);
    apply.triggerClick();
    deliverMessages();

    ASSERT_EQ(dialogs().questions.size(), 2u);
    EXPECT_EQ(dialogs().questions[0].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ(dialogs().questions[1].text, "Expression is valid");
    EXPECT_EQ(dialogs().questions[1].icon, juce::MessageBoxIconType::InfoIcon);
    EXPECT_EQ(tree[Ids::modulatorValueExpression].toString(), "2 * x");
}

TEST(IconButtonTest, DrawsItsSvgAndStillClicksWithout)
{
    const auto svg = juce::String(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)"
                                  R"(<path d="M2 2H22V22H2z" fill="#000000"/></svg>)");
    const auto drawn = createIconButton("Drawn", svg, {}, juce::MouseCursor::PointingHandCursor);
    EXPECT_NE(drawn->getNormalImage(), nullptr);
    EXPECT_EQ(drawn->getDownImage(), drawn->getNormalImage());
    EXPECT_EQ(drawn->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));

    const auto blank = createIconButton("Blank", "not svg", "<html/>", juce::MouseCursor::NormalCursor);
    EXPECT_EQ(blank->getNormalImage(), nullptr);
    EXPECT_EQ(blank->getDownImage(), nullptr);

    int clicks = 0;
    blank->onClick = [&] { ++clicks; };
    blank->triggerClick();
    deliverMessages();
    EXPECT_EQ(clicks, 1);
}
