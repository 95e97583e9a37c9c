/*
 * Acts on JUCE components as a user would, typing into labels and locating components and menu
 * rows on the screen.
 */
#include "support/UserActions.h"

#include <gmock/gmock.h>

void typeInto(juce::Label& label, const juce::String& text)
{
    ASSERT_TRUE(label.isEditable());

    auto* top = label.getTopLevelComponent();
    if (!top->isOnDesktop())
        top->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    top->setVisible(true);
    label.showEditor();
    ASSERT_NE(label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->selectAll();
    label.getCurrentTextEditor()->insertTextAtCaret(text);
    label.hideEditor(false);
}

juce::Point<int> settledCentre(XInput& input, juce::Component& component)
{
    // Different start values make the loop run at least once; it ends when a reading equals the
    // one before.
    juce::Point<int> centre, last{-1, -1};
    while (centre != last)
    {
        last = centre;
        input.settle(100);
        centre = component.getScreenBounds().getCentre();
    }
    return centre;
}

juce::Component* openMenuItem(int row)
{
    // JUCE keeps its menu window class private, so the window is recognised by its type name.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* window = juce::Desktop::getInstance().getComponent(i);
            window->isShowing() && juce::String(typeid(*window).name()).contains("MenuWindow"))
            return window->getNumChildComponents() > row ? window->getChildComponent(row) : nullptr;
    return nullptr;
}
