/*
 * Checks child windows and modal dialogs from the outside, through the menu model and the real
 * pointer. The first test uses a small tool and manager to see which items the window itself puts
 * into menus that the tool fills with separators alone. The second needs an X display, because it
 * drives a dialog from a callback that runs inside the dialog's own modal loop.
 */
#include "windows/WindowTestSupport.h"

#include "support/XInput.h"

namespace
{
/** A tool whose menus hold nothing but separators. */
struct Separators : NuvraChildWindowContent
{
    // The test asks the manager for the window by this same number.
    juce::uint8 getType() override { return 9; }
    juce::StringArray getMenuBarNames() override { return {"Tools", "View"}; }
    juce::PopupMenu getMenuForIndex(int, const juce::String&) override
    {
        juce::PopupMenu menu;
        menu.addSeparator();
        menu.addSeparator();
        return menu;
    }
};

struct SeparatorWindows : NuvraWindowManager
{
    using NuvraWindowManager::NuvraWindowManager;
    juce::String getWindowName(int) const override { return "Separators"; }
    juce::String getOwnerName() const override { return "Test"; }
    std::unique_ptr<NuvraChildWindowContent> createContent(int) override { return std::make_unique<Separators>(); }
};

// Separators are listed as "-", so that one left over makes the comparison fail instead of going
// unnoticed.
juce::StringArray itemTexts(const juce::PopupMenu& menu)
{
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
        texts.add(items.getItem().isSeparator ? "-" : items.getItem().text);
    return texts;
}

} // namespace

using ChildWindowTest = WindowTest;

TEST_F(ChildWindowTest, AMenuOfSeparatorsCountsAsNone)
{
    SeparatorWindows tools(manager);
    auto& model = *childOf<juce::MenuBarComponent>(*tools.getWindow(9)).getModel();

    EXPECT_EQ(model.getMenuBarNames(), juce::StringArray("Tools", "View"));
    // Close comes from the window, not from the tool. It stands in the first menu without a
    // separator before it, and the second menu stays empty.
    EXPECT_EQ(itemTexts(model.getMenuForIndex(0, "Tools")), juce::StringArray("Close"));
    EXPECT_TRUE(itemTexts(model.getMenuForIndex(1, "View")).isEmpty());

    chooseMenuItem(*tools.getWindow(9), "Tools", "Close");
    EXPECT_FALSE(tools.isWindowOpen(9));
}

TEST_F(ChildWindowTest, TooltipsShowInAModalDialog)
{
    if (!XInput::isAvailable())
        GTEST_SKIP() << "needs a display with XTEST";

    juce::Component content;
    juce::TextButton button("Send");
    button.setTooltip("Sends the patch");
    content.addAndMakeVisible(button);
    button.setBounds(20, 20, 120, 30);
    content.setSize(300, 200);

    bool shown = false;
    // Queued before the dialog opens, since showModalDialog() holds this thread until the dialog
    // ends. The captured locals outlive that call.
    juce::MessageManager::callAsync(
        [&]
        {
            XInput input;
            if (input.waitForWindow(content))
            {
                // Stops 4 pixels below the centre first, so that the pointer moves within the
                // button wherever it was before.
                input.moveTo(button.getScreenBounds().getCentre() + juce::Point<int>(0, 4));
                input.moveTo(button.getScreenBounds().getCentre());
                shown = waitUntil(
                    [&]
                    {
                        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                            if (auto* tip =
                                    dynamic_cast<juce::TooltipWindow*>(juce::Desktop::getInstance().getComponent(i)))
                                if (tip->isVisible())
                                    return true;
                        return false;
                    },
                    5000);
            }
            // Sent whether or not the tooltip came: nothing else in this test ends the dialog, and
            // the modal call would not return.
            content.getTopLevelComponent()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        });

    // The fixture's dialogs are set again right after the call, before any expectation is checked.
    NuvraDialogs::replaceWith(nullptr);
    const int result = NuvraWindowManager::showModalDialog("Tips", &content, false, nullptr);
    NuvraDialogs::replaceWith(&dialogs());

    EXPECT_TRUE(shown) << "the dialog brings a tooltip window of its own";
    EXPECT_EQ(result, 0);
    // The content lives on this test's stack, so the dialog must have let go of it by now.
    EXPECT_EQ(content.getParentComponent(), nullptr);
}
