/*
 * Checks how a colour property is shown, typed, stored and picked. The stored value is text: the
 * label pads it to eight hexadecimal digits for display, while writing drops leading zeros. The
 * row tests go through a label for typing and through a selector in a call-out box for picking,
 * and both end in the same tree property. The box is a desktop window apart from the row, so the
 * helpers look for it on the desktop and the test that opens it has to close it again.
 */
#include "property_editor/PropertyEditorTest.h"

#include "property_editor/NuvraColourEditorComponent.h"

namespace
{
// Searches the desktop's windows, since the call-out box is not a child of the row. Returns null
// when no box holds a selector, so callers must check before use.
juce::ColourSelector* findOpenSelector()
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            if (auto* selector = searchChildren<juce::ColourSelector>(*box))
                return selector;
    return nullptr;
}

// dismiss() merely posts a command to the box, so the messages are delivered here to have it
// carried out before the next test starts.
void closeCallOuts()
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            box->dismiss();
    deliverMessages();
}
} // namespace

TEST_F(PropertyEditorTest, AColourShowsItsDigitsOnItself)
{
    // The stored text is reduced to its hexadecimal digits and padded on the left: "ff0" becomes
    // 00000FF0, and "xyz", with no such digit, becomes 00000000.
    const struct
    {
        const char* stored;
        const char* shown;
        juce::uint32 text;
    } cases[] = {
        {"ff202020", "FF202020", 0xffcccccc},                                        // dark: light grey text
        {"ffeeeeee", "FFEEEEEE", 0xff000000},                                        // light: black text
        {"ff0", "00000FF0", 0xffcccccc},      {"#ff0000ff", "FF0000FF", 0xffcccccc}, // only the digits count
        {"xyz", "00000000", 0xffcccccc},      {"none", "0000000E", 0xffcccccc},      // e is a digit
        {"", "00000000", 0xffcccccc},
    };

    for (const auto& test : cases)
    {
        tree.setProperty(Ids::uiPanelBackgroundColour1, test.stored, nullptr);
        const auto row = makeRow(Ids::uiPanelBackgroundColour1);
        auto& label = childOf<juce::Label>(*row);

        // The background is worked out from the eight digits shown, so label text and colour must
        // agree. The cast keeps the bits of values above 7FFFFFFF, which getHexValue32 returns as
        // negative numbers.
        const auto expected = juce::Colour(static_cast<juce::uint32>(juce::String(test.shown).getHexValue32()));
        EXPECT_EQ(label.getText(), test.shown) << test.stored;
        EXPECT_EQ(label.findColour(juce::Label::backgroundColourId), expected) << test.stored;
        EXPECT_EQ(label.findColour(juce::Label::textColourId), juce::Colour(test.text)) << test.stored;
        EXPECT_EQ(label.findColour(juce::Label::outlineColourId), row->findColour(juce::ComboBox::outlineColourId));
    }
}

TEST_F(PropertyEditorTest, TypedDigitsAreStoredWithoutLeadingZeros)
{
    tree.setProperty(Ids::uiPanelBackgroundColour1, "ffffffff", nullptr);
    const auto row = makeRow(Ids::uiPanelBackgroundColour1);
    auto& label = childOf<juce::Label>(*row);

    // Three digits are stored as typed; the padding to eight belongs to the display and must not
    // reach the tree.
    typeInto(label, "ff0");
    deliverMessages();
    EXPECT_EQ(tree[Ids::uiPanelBackgroundColour1].toString(), "ff0");
    EXPECT_EQ(label.getText(), "00000FF0");

    // The in-place editor takes eight hexadecimal digits at most.
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    // The letters x and z are dropped, leaving 123456789, and the ninth digit is cut off by the
    // limit.
    editor->insertTextAtCaret("12xz3456789");
    EXPECT_EQ(editor->getText(), "12345678");
    // True discards the editor's text, so this step stores nothing.
    label.hideEditor(true);
}

TEST(ColourFormTest, StoredFormHasNoLeadingZeros)
{
    // A full alpha keeps all eight digits, 0a123456 loses one zero and has seven, and zero keeps a
    // single digit instead of becoming empty text.
    EXPECT_EQ(NuvraColourPropertyComponent::toStoredForm(juce::Colour(0xffff0000)), "ffff0000");
    EXPECT_EQ(NuvraColourPropertyComponent::toStoredForm(juce::Colour(0x0a123456)), "a123456");
    EXPECT_EQ(NuvraColourPropertyComponent::toStoredForm(juce::Colour(0x00000000)), "0");
}

TEST_F(PropertyEditorTest, TheSelectorStartsAtTheShownColourAndWritesWhatIsChosen)
{
    tree.setProperty(Ids::uiPanelBackgroundColour1, "80336699", nullptr);
    auto row = makeRow(Ids::uiPanelBackgroundColour1);
    row->setSize(300, 36);
    // Gives the row a window and a position on the screen before the selector is opened from it.
    row->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    row->setVisible(true);

    auto& field = childOf<NuvraColourEditorComponent>(*row);
    ChangeCounter changes;
    field.addChangeListener(&changes);
    field.showSelector();
    deliverMessages();

    auto* selector = findOpenSelector();
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->getCurrentColour(), juce::Colour(0x80336699));

    // The colour it already has: no change.
    selector->setCurrentColour(juce::Colour(0x80336699), juce::sendNotificationAsync);
    deliverMessages();
    EXPECT_EQ(changes.count, 0);

    for (const auto& [chosen, stored] : {std::pair{0x0a123456u, "a123456"}, std::pair{0x00000000u, "0"}})
    {
        selector->setCurrentColour(juce::Colour(chosen), juce::sendNotificationAsync);
        deliverMessages();
        EXPECT_EQ(tree[Ids::uiPanelBackgroundColour1].toString(), stored);
    }
    // One change for each of the two new colours; the repeated colour before them added none.
    EXPECT_EQ(changes.count, 2);

    // The box may outlive the row.
    field.removeChangeListener(&changes);
    row.reset();
    // The box still holds the selector, so a colour chosen now must not reach the destroyed field.
    selector->setCurrentColour(juce::Colours::red, juce::sendNotificationAsync);
    deliverMessages();
    closeCallOuts();
}
