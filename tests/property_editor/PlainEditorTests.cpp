/*
 * Drives single property editors the way a user would and checks both ends of the link: what the
 * value tree holds and what the JUCE widget shows. Some tests build an editor directly on a value
 * of the fixture's tree, which leaves out the undo manager; others let the ID manager make a whole
 * row from an identifier. Clicks travel through the message queue, so deliverMessages() has to run
 * before their results are read. Answers to file dialogs are queued before the click; alerts and
 * questions are read from the same recorder afterwards.
 */
#include "property_editor/PropertyEditorTest.h"

#include "panel/NuvraPanelUndoManager.h"
#include "property_editor/NuvraIconButton.h"
#include "property_editor/PlainEditors.h"
#include "property_editor/TextEditors.h"

namespace
{
const juce::Identifier edited{"edited"};

// JUCE keeps id 0 for no selection, so a text that belongs to no item counts as nothing shown.
juce::String shownChoice(juce::ComboBox& box)
{
    return box.getSelectedId() == 0 ? juce::String() : box.getText();
}
} // namespace

// Item and value are paired by index: in the first case the stored 1 matches "1" at index 1 and
// shows "Aftertouch", and choosing "CC" at index 0 writes "0". With no values, the third case
// stores the index itself, so "y" writes 1, while the last one stores the text.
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

// The stored 7 matches neither "0" nor "1", so no item is selected and "CC" is only a placeholder;
// the tree must not take on the "0" that belongs to it.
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

// The label is split at its first slash, the on text before it and the off text after: "a/b/c"
// gives "a" and "b/c". Without a slash the whole text serves both states.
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

    // Listening starts after the row is made, so only the clicks count. The second click finds
    // true already stored, and a ValueTree tells its listeners only about a value that differs,
    // hence one change for two clicks.
    PropertyChanges changes(tree);
    for (int click = 0; click < 2; ++click)
    {
        button.triggerClick();
        deliverMessages();
    }

    EXPECT_TRUE(static_cast<bool>(tree[Ids::uiTabsAddTab]));
    EXPECT_EQ(changes.count, 1);
}

// The stored 500 lies above the maximum of 127, yet building and refreshing the editor must leave
// the tree alone: just looking at a value may not change it.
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

// A refused entry leaves the tree as it was, puts the stored value back in the slider and raises
// one alert; an accepted one is written without any. Minimum and maximum limit each other
// strictly, so a maximum of 0 is refused while the minimum is 0.
TEST_F(PropertyEditorTest, ANumberRowKeepsItsValueForTextOrAnImpossibleNumberAndSaysWhy)
{
    struct Case
    {
        juce::Identifier property;
        const char* typed;
        juce::var stored; // afterwards
        const char* said; // part of the message; none when the value is taken
    };
    // Surrounding spaces are ignored, as " 300 " shows, but "12x" is refused as a whole rather
    // than read as 12.
    const Case cases[] = {
        {Ids::uiSliderMax, "abc", 127, "\"abc\" is not a number."},
        {Ids::uiSliderMax, "12x", 127, "is not a number"},
        {Ids::uiSliderMax, "", 127, "is not a number"},
        {Ids::uiSliderMax, "-5", 127, "must be above the minimum, 0"},
        {Ids::uiSliderMax, "0", 127, "must be above the minimum"},
        {Ids::uiSliderMin, "127", 0, "must be below the maximum, 127"},
        {Ids::uiSliderMax, " 300 ", 300, nullptr},
        {Ids::uiSliderMin, "-20", -20, nullptr},
        {Ids::uiSliderInterval, "-1", 1, "cannot be below 0"},
        {Ids::uiSliderInterval, "0.5", 0.5, nullptr},
        {Ids::midiMessageChannel, "17", 1, "outside the range 1 to 16"},
        {Ids::midiMessageChannel, "16", 16, nullptr},
        {Ids::midiMessageNuvraNumber, "128", 7, "outside the range 0 to 127"},
        {Ids::midiMessageNuvraNumber, "127", 127, nullptr},
    };

    for (const auto& [property, typed, stored, said] : cases)
    {
        SCOPED_TRACE(property.toString() + " <- " + typed);
        // Each case needs the same limits, or the 300 accepted as maximum would still hold in the
        // next one. The assignment makes the fixture refer to another tree, so the row has to be
        // made after it.
        tree = juce::ValueTree("edited", {{Ids::uiSliderMin, 0},
                                          {Ids::uiSliderMax, 127},
                                          {Ids::uiSliderInterval, 1},
                                          {Ids::midiMessageChannel, 1},
                                          {Ids::midiMessageType, 0},
                                          {Ids::midiMessageNuvraNumber, 7}});
        dialogs().closeAlerts();
        const auto before = dialogs().getAlerts().size();
        const auto row = makeRow(property);
        auto& slider = childOf<juce::Slider>(*row);
        // The label inside the slider is its text box; setting it with a notification stands for
        // typing a text and committing it.
        childOf<juce::Label>(slider).setText(typed, juce::sendNotificationSync);
        deliverMessages();

        EXPECT_EQ(tree[property], stored);
        EXPECT_EQ(slider.getValue(), (double) tree[property]) << "it shows what is stored";
        const auto alerts = dialogs().getAlerts();
        if (said == nullptr)
        {
            EXPECT_EQ(alerts.size(), before);
            continue;
        }
        ASSERT_EQ(alerts.size(), before + 1);
        EXPECT_EQ(alerts.back().title, row->getLabelText());
        EXPECT_TRUE(alerts.back().text.contains(said)) << alerts.back().text;
        EXPECT_TRUE(alerts.back().text.endsWith(" stays " + tree[property].toString() + ".")) << alerts.back().text;
    }
}

TEST_F(PropertyEditorTest, AControllerNumberIsDraggedWithinItsMessagesRangeAndASavedOneIsShownAsItIs)
{
    tree = juce::ValueTree("midi", {{Ids::midiMessageType, 0}, {Ids::midiMessageNuvraNumber, 7}});
    const auto row = makeRow(Ids::midiMessageNuvraNumber);
    auto& slider = childOf<juce::Slider>(*row);
    EXPECT_EQ(slider.getRange(), juce::Range<double>(0.0, 127.0)) << "a CC: one data byte";

    // A multi message carries wider numbers; the row follows the type when the next drag starts.
    tree.setProperty(Ids::midiMessageType, 6, nullptr);
    // Called directly in place of a mouse press. The range is read again here for type 6, so 300,
    // which is too high for a CC, is then stored unchanged.
    slider.onDragStart();
    EXPECT_EQ(slider.getMaximum(), 65536.0);
    slider.setValue(300.0, juce::sendNotificationSync);
    EXPECT_EQ(tree[Ids::midiMessageNuvraNumber], juce::var(300));

    // Back to a CC, the stored 300 is shown as it is until the user moves it; then it stops at 127.
    tree.setProperty(Ids::midiMessageType, 0, nullptr);
    deliverMessages();
    slider.onDragStart();
    // Narrowing the range of a plain juce::Slider would clip 300 to 127; neither the display nor
    // the tree may lose the saved number before a real move.
    EXPECT_EQ(slider.getValue(), 300.0);
    EXPECT_EQ(tree[Ids::midiMessageNuvraNumber], juce::var(300));
    slider.setValue(250.0, juce::sendNotificationSync);
    EXPECT_EQ(tree[Ids::midiMessageNuvraNumber], juce::var(127));
    EXPECT_EQ(slider.getValue(), 127.0);

    // A slider's minimum dragged to its maximum stays where it was.
    tree = juce::ValueTree("component", {{Ids::uiSliderMin, 0}, {Ids::uiSliderMax, 10}});
    const auto minimumRow = makeRow(Ids::uiSliderMin);
    auto& minimum = childOf<juce::Slider>(*minimumRow);
    minimum.setValue(4.0, juce::sendNotificationSync);
    EXPECT_EQ(tree[Ids::uiSliderMin], juce::var(4.0));
    // Equal is already too high, as with typed numbers. The slider is back at 4 when setValue()
    // returns, with no messages delivered in between.
    minimum.setValue(10.0, juce::sendNotificationSync);
    EXPECT_EQ((double) tree[Ids::uiSliderMin], 4.0);
    EXPECT_EQ(minimum.getValue(), 4.0);
}

TEST_F(PropertyEditorTest, ACommittedTextIsOneUndoableChange)
{
    tree.setProperty(Ids::panelAuthorName, "before", nullptr);
    const auto row = makeRow(Ids::panelAuthorName);
    auto& label = childOf<juce::Label>(*row);

    // The first value was written without the undo manager and a new transaction starts here, so
    // one undo takes back the typing and nothing else.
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
        // showEditor() takes the keyboard focus, and JUCE expects a component that does so to be
        // on screen, hence the temporary window.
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
            // Return has closed the label's editor and with it the object behind textEditor, so
            // this branch must not touch the pointer again.
            EXPECT_EQ(tree[edited].toString(), "one");
            continue;
        }

        EXPECT_EQ(tree[edited].toString(), "");
        textEditor->insertTextAtCaret("two");
        // false keeps what was typed; true would discard it. Until then the line break and both
        // words live only in the text editor.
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
        // Integer division drops the part of a second: 1500 / 1000 * 1000 is 1000. The expected
        // text is made in the same local time zone, so the test does not depend on where it runs,
        // and 0 shows the epoch rather than an empty label.
        EXPECT_EQ(childOf<juce::Label>(*row).getText(), localText(stored / 1000 * 1000)) << stored;
        EXPECT_FALSE(childOf<juce::Label>(*row).isEditable());
    }
}

// A property without a definition still gets a row, so that its value can be read, but the row
// offers no way to change it.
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

TEST_F(PropertyEditorTest, TheFileEditorBrowsesForAFileAndShowsItsPath)
{
    tree.setProperty(Ids::nuvraPrivateKey, "/old/key.pem", nullptr);
    const auto row = makeRow(Ids::nuvraPrivateKey);
    auto& editor = *dynamic_cast<NuvraFileProperty*>(row->getChildComponent(0));
    editor.setSize(300, 36);
    auto& browse = childOf<juce::TextButton>(editor, "Browse");
    auto& path = childOf<juce::Label>(editor);

    EXPECT_EQ(browse.getBounds(), juce::Rectangle<int>(0, 0, 48, 36));
    EXPECT_EQ(path.getBounds(), juce::Rectangle<int>(48, 0, 252, 36));
    EXPECT_EQ(browse.getButtonText(), "Browse");
    EXPECT_EQ(browse.getTooltip(), "Browse");
    EXPECT_TRUE(browse.isConnectedOnRight());
    EXPECT_EQ(path.getText(), "/old/key.pem");
    EXPECT_FALSE(path.isEditable());

    // Cancelled: nothing changes. Chosen: the full path, shown in the label.
    dialogs().files.push_back({});
    browse.triggerClick();
    deliverMessages();
    EXPECT_EQ(tree[Ids::nuvraPrivateKey].toString(), "/old/key.pem");

    const auto chosen = tempFolder().getChildFile("keys").getChildFile("new key.pem");
    dialogs().files.push_back(chosen);
    browse.triggerClick();
    deliverMessages();
    EXPECT_EQ(tree[Ids::nuvraPrivateKey].toString(), chosen.getFullPathName());
    EXPECT_EQ(path.getText(), chosen.getFullPathName());

    ASSERT_EQ(dialogs().fileRequests.size(), 2u);
    const auto& request = dialogs().fileRequests[0];
    EXPECT_EQ(request.kind, NuvraDialogs::FileRequest::openFile);
    EXPECT_EQ(request.title, "Select a file");
    EXPECT_EQ(request.patterns, "*.*");
    EXPECT_EQ(request.initialFile, juce::File::getSpecialLocation(juce::File::userHomeDirectory));
    EXPECT_FALSE(request.useNativeDialog);

    // The change is one step to undo.
    tree.setProperty(Ids::nuvraPrivateKey, "/old/key.pem", nullptr);
    // The value was put back without the undo manager, so the undo history knows nothing of it;
    // the new transaction keeps the earlier choice out of the step undone below.
    panel.getUndoManager()->beginNewTransaction();
    dialogs().files.push_back(chosen);
    browse.triggerClick();
    deliverMessages();
    panel.getUndoManager()->undo();
    deliverMessages();
    EXPECT_EQ(path.getText(), "/old/key.pem");
}

// Return parses the text first. A text that fails turns the background pink, opens a message with
// the reason and leaves the stored expression; one that parses is written and brings the normal
// background back.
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

    // The product lacks its right side, so this is refused; in the next text x is an unknown
    // symbol, which is allowed. Both clicks get an answer, a warning for the first and an
    // information for the second.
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
    // With no second SVG the pressed state uses the very same drawable, compared here by pointer.
    EXPECT_EQ(drawn->getDownImage(), drawn->getNormalImage());
    EXPECT_EQ(drawn->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));

    // One text is no XML at all, the other is XML but no SVG. Both leave the button without an
    // image, and it must still be built and clickable.
    const auto blank = createIconButton("Blank", "not svg", "<html/>", juce::MouseCursor::NormalCursor);
    EXPECT_EQ(blank->getNormalImage(), nullptr);
    EXPECT_EQ(blank->getDownImage(), nullptr);

    int clicks = 0;
    blank->onClick = [&] { ++clicks; };
    blank->triggerClick();
    deliverMessages();
    EXPECT_EQ(clicks, 1);
}
