#include "property_editor/PropertyEditorTest.h"

#include "property_editor/NuvraColourEditorComponent.h"
#include "support/Pictures.h"
#include "support/XInput.h"

namespace
{
/** A colour row in a window of its own, as a user meets it. */
struct ColourRowWindow : juce::Component
{
    explicit ColourRowWindow(std::unique_ptr<NuvraPropertyComponent> shownRow) : row(std::move(shownRow))
    {
        setBounds(120, 120, 520, row->getPreferredHeight());
        row->setBounds(getLocalBounds());
        addAndMakeVisible(*row);
        addToDesktop(juce::ComponentPeer::windowHasTitleBar);
        setVisible(true);
    }

    ~ColourRowWindow() override { removeChildComponent(row.get()); }

    std::unique_ptr<NuvraPropertyComponent> row;
};

juce::CallOutBox* shownCallOut()
{
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(juce::Desktop::getInstance().getComponent(i)))
            if (box->isShowing())
                return box;
    return nullptr;
}
} // namespace

// A user's click is a press and, a moment later, a release. The selector opens from the press; what the release
// does to the field must not take the keyboard from it, or what the user types next goes to the field beneath.
TEST_F(PropertyEditorTest, ASelectorOpenedByAClickHoldsTheKeyboard)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    // A box left open by a failed step would stand over the next test.
    struct CloseBoxes
    {
        ~CloseBoxes()
        {
            for (int i = 0; i < 5 && shownCallOut() != nullptr; ++i)
            {
                shownCallOut()->dismiss();
                deliverMessages();
            }
        }
    } closeBoxes;

    tree.setProperty(Ids::uiPanelBackgroundColour1, "ff808080", nullptr);
    ColourRowWindow window(makeRow(Ids::uiPanelBackgroundColour1));
    auto& label = childOf<juce::Label>(window);

    XInput input;
    ASSERT_TRUE(input.waitForWindow(window));
    const auto centre = settledCentre(input, label);
    // Held as a user holds it: the message loop runs between the press and the release.
    input.moveTo(centre);
    input.press();
    input.settle(150);
    input.release();
    ASSERT_TRUE(waitUntil([] { return shownCallOut() != nullptr; })) << "the click opened a selector";
    input.settle(300);

    auto& box = *shownCallOut();
    const juce::Component::SafePointer<juce::CallOutBox> open(&box);
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    EXPECT_TRUE(focused == &box || box.isParentOf(focused))
        << "the keyboard focus is on " << (focused != nullptr ? focused->getName() : "nothing") << " in "
        << (focused != nullptr && focused->getTopLevelComponent() == &window ? "the field's window" : "another");
    EXPECT_FALSE(box.isCurrentlyBlockedByAnotherModalComponent());
    Pictures::save(input.grabScreen(box.getScreenBounds().getUnion(window.getScreenBounds())),
                   "property-colour-selector-clicked-screen");

    // The selector's own colour text, pressed and typed into, takes the colour; Escape then closes the box.
    // The preview on top is the selector's first part.
    auto& selector = childOf<juce::ColourSelector>(box);
    ASSERT_GT(selector.getNumChildComponents(), 0);
    auto* text = searchChildren<juce::Label>(*selector.getChildComponent(0));
    ASSERT_NE(text, nullptr);
    input.click(settledCentre(input, *text));
    ASSERT_TRUE(waitUntil([&] { return text->getCurrentTextEditor() != nullptr; }));
    input.pressKey(juce::KeyPress(juce::KeyPress::endKey));
    input.pressKey(juce::KeyPress(juce::KeyPress::homeKey, juce::ModifierKeys::shiftModifier, 0));
    input.typeText("ff20c040");
    input.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(waitUntil([&] { return tree[Ids::uiPanelBackgroundColour1] == "ff20c040"; }))
        << tree[Ids::uiPanelBackgroundColour1].toString();

    input.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
    const bool closed = waitUntil([&] { return open == nullptr || !open->isShowing(); }, 3000);
    if (!closed && open != nullptr)
        open->dismiss();
    deliverMessages();
    EXPECT_TRUE(closed) << "Escape reached the box";
    EXPECT_EQ(tree[Ids::uiPanelBackgroundColour1].toString(), "ff20c040");
}
