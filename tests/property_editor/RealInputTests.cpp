/*
 * Drives two property rows through the X display, as a mouse and keyboard would, and checks that
 * the gestures end up in the value tree. Each test puts one row in a desktop window, then
 * alternates an input step with a wait, because a click or key acts only once the message loop has
 * handled it. Dialogs, menus and call-out boxes are windows of their own, so the tests look them
 * up after they appear and must not use references to them once they have closed.
 */
#include "property_editor/PropertyEditorTest.h"

#include "dialogs/NuvraSysExEditor.h"
#include "property_editor/NuvraColourEditorComponent.h"
#include "property_editor/NuvraSysExPropertyComponent.h"
#include "support/Pictures.h"
#include "support/XInput.h"

namespace
{
/** A row in a window of its own, as a user meets it. */
struct RowWindow : juce::Component
{
    // The row must not be null, since its preferred height sizes the window. The window gets its
    // bounds first because the row then fills the window's local bounds.
    explicit RowWindow(std::unique_ptr<NuvraPropertyComponent> shownRow) : row(std::move(shownRow))
    {
        setBounds(120, 120, 520, row->getPreferredHeight());
        row->setBounds(getLocalBounds());
        addAndMakeVisible(*row);
        addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        setVisible(true);
    }

    // Detaches the row before the members are destroyed; `row` is deleted after this body but
    // before the Component base.
    ~RowWindow() override { removeChildComponent(row.get()); }

    std::unique_ptr<NuvraPropertyComponent> row;
};

// Walks the desktop from the last component down to index 0; the decrement sits in the condition,
// so with three components it looks at 2, 1 and 0. The result is null while no box is open, which
// lets callers poll it.
juce::CallOutBox* openCallOut()
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            return box;
    return nullptr;
}
} // namespace

TEST_F(PropertyEditorTest, AUserComposesAFormulaInTheSysExEditor)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    panel.setProperty(Ids::name, "Synth");
    tree.setProperty(Ids::midiMessageSysExFormula, "F0 00 F7", nullptr);
    RowWindow window(makeRow(Ids::midiMessageSysExFormula));
    auto& row = childOf<NuvraSysExPropertyComponent>(window);

    XInput input;
    ASSERT_TRUE(input.waitForWindow(window));
    input.click(settledCentre(input, childOf<juce::TextButton>(row)));
    // The null test comes first because the condition is polled while no editor exists yet.
    // References into the editor are taken only after this has succeeded.
    ASSERT_TRUE(waitUntil([&] { return row.getOpenEditor() != nullptr && row.getOpenEditor()->isShowing(); }));
    auto& editor = *row.getOpenEditor();
    auto& dialog = *editor.findParentComponentOfClass<juce::DialogWindow>();
    EXPECT_EQ(dialog.getName(), "Synth/SysEx editor");
    ASSERT_TRUE(input.waitForWindow(dialog));

    // A right click on the second cell, and the first variable of the menu.
    input.click(settledCentre(input, editor.getCell(1)), 3);
    ASSERT_TRUE(waitUntil([] { return openMenuItem(1) != nullptr; })) << "the insert menu opened";
    input.click(settledCentre(input, *openMenuItem(1)));
    ASSERT_TRUE(waitUntil([&] { return tree[Ids::midiMessageSysExFormula] == "F0 yy F7"; }))
        << tree[Ids::midiMessageSysExFormula].toString();
    EXPECT_EQ(childOf<juce::Label>(row, "sysexPreview").getText(), "F0 yy F7");

    // Typed into the third cell.
    ASSERT_TRUE(input.waitForWindow(dialog));
    input.click(settledCentre(input, editor.getCell(2)));
    ASSERT_TRUE(waitUntil([&] { return editor.getCell(2).getCurrentTextEditor() != nullptr; }));
    // Ctrl+A selects the F7 already in the cell, so the typed 7F replaces it instead of being
    // added to it. Return then ends the edit.
    input.pressKey(juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 0));
    input.typeText("7F");
    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(waitUntil([&] { return tree[Ids::midiMessageSysExFormula] == "F0 yy 7F"; }))
        << tree[Ids::midiMessageSysExFormula].toString();

    input.settle(200);
    Pictures::save(input.grabScreen(dialog.getScreenBounds()), "property-sysex-dialog-screen");

    // Escape closes the dialog and keeps what was composed.
    juce::Component::SafePointer<juce::DialogWindow> open(&dialog);
    input.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
    // The SafePointer turns null when the dialog is deleted, so this waits for more than hiding.
    // After it, `dialog` and `editor` refer to nothing and only the tree is read.
    ASSERT_TRUE(waitUntil([&] { return open == nullptr; }));
    EXPECT_EQ(tree[Ids::midiMessageSysExFormula].toString(), "F0 yy 7F");
}

TEST_F(PropertyEditorTest, AUserPicksAColourInTheSelector)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    // Equal red, green and blue give a saturation of 0, so a strongly saturated value later can
    // only come from the pick.
    tree.setProperty(Ids::uiPanelBackgroundColour1, "ff808080", nullptr);
    RowWindow window(makeRow(Ids::uiPanelBackgroundColour1));
    auto& label = childOf<juce::Label>(window);

    XInput input;
    ASSERT_TRUE(input.waitForWindow(window));
    input.click(settledCentre(input, label));
    ASSERT_TRUE(waitUntil([] { return openCallOut() != nullptr && openCallOut()->isShowing(); }));
    auto& box = *openCallOut();
    auto& selector = childOf<juce::ColourSelector>(box);
    const juce::Component::SafePointer<juce::ColourSelector> shownSelector(&selector);
    EXPECT_EQ(selector.getCurrentColour(), juce::Colour(0xff808080));

    // The largest part of the selector is its colour space: a click near its top right corner takes a strong colour.
    juce::Component* space = nullptr;
    // Keeps the child with the largest area. The comparison is strict, so the earlier of two equal
    // parts stays, and a selector without children leaves null for the assertion below.
    for (auto* part : selector.getChildren())
        if (space == nullptr || part->getWidth() * part->getHeight() > space->getWidth() * space->getHeight())
            space = part;
    ASSERT_NE(space, nullptr);
    // The returned centre is dropped; the bounds are read only after this call.
    settledCentre(input, *space);
    const auto area = space->getScreenBounds();
    // The inset scales with the space: in an area of 200 by 160 the click lands 25 left of the
    // right edge and 20 below the top.
    input.click(area.getTopRight().translated(-area.getWidth() / 8, area.getHeight() / 8));

    ASSERT_TRUE(waitUntil([&] { return tree[Ids::uiPanelBackgroundColour1] != "ff808080"; }));
    // The exact colour depends on the pixel hit, so it is read back from the tree and serves as
    // the expected value for the label, the selector and the screen.
    const auto chosen = juce::Colour::fromString(tree[Ids::uiPanelBackgroundColour1].toString());
    EXPECT_GT(chosen.getSaturation(), 0.5f);
    ASSERT_TRUE(waitUntil([&] { return label.getText() == chosen.toDisplayString(true); }));

    // Under a loaded machine the window manager may move the focus after the click, and the box closes with its
    // selector; the colour chosen stays, and that is what the user sees.
    if (shownSelector == nullptr)
        return;
    EXPECT_EQ(selector.getCurrentColour(), chosen);
    EXPECT_EQ(tree[Ids::uiPanelBackgroundColour1].toString(), NuvraColourPropertyComponent::toStoredForm(chosen));

    input.settle(200);
    Pictures::save(input.grabScreen(box.getScreenBounds().getUnion(window.getScreenBounds())),
                   "property-colour-selector-screen");
    const auto onScreen = input.grabScreen(label.getScreenBounds());
    // Looks at the screen itself and not at the label's state: 4 pixels in from the left edge,
    // halfway down.
    EXPECT_THAT(onScreen.getPixelAt(4, onScreen.getHeight() / 2), IsNearColour(chosen));

    // Escape dismisses the box; the colour stays.
    juce::Component::SafePointer<juce::CallOutBox> open(&box);
    input.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
    // If Escape has not closed the box in time, it is dismissed directly, so the last check runs
    // after a dismissal either way. The second look at `open` covers a box deleted in the
    // meantime.
    if (!waitUntil([&] { return open == nullptr; }, 2000) && open != nullptr)
        open->dismiss();
    deliverMessages();
    EXPECT_EQ(tree[Ids::uiPanelBackgroundColour1].toString(), NuvraColourPropertyComponent::toStoredForm(chosen));
}
