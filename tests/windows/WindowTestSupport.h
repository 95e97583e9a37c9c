#pragma once

#include "dialogs/NuvraChildWindow.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraManagerWindowManager.h"
#include "plugin/NuvraProcessor.h"
#include "support/TestSupport.h"

#include <stdexcept>

/** The first component of this type, and of this name when one is given, anywhere below the parent. */
template <typename Type>
Type* searchChildren(juce::Component& parent, const juce::String& name = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<Type*>(child); match != nullptr && (name.isEmpty() || child->getName() == name))
            return match;

        if (auto* match = searchChildren<Type>(*child, name))
            return match;
    }

    return nullptr;
}

template <typename Type>
Type& childOf(juce::Component& parent, const juce::String& name = {})
{
    if (auto* match = searchChildren<Type>(parent, name))
        return *match;

    throw std::runtime_error("no such component: " + name.toStdString());
}

/** Picks the item with this text from the window's menu bar, as the user would. */
inline void chooseMenuItem(NuvraChildWindow& window, const juce::String& menuName, const juce::String& itemText)
{
    auto& model = *childOf<juce::MenuBarComponent>(window).getModel();
    const int menuIndex = model.getMenuBarNames().indexOf(menuName);
    const auto menu = model.getMenuForIndex(menuIndex, menuName);

    for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
        if (items.getItem().text == itemText)
            return model.menuItemSelected(items.getItem().itemID, menuIndex);

    FAIL() << "no menu item " << itemText;
}

/** Like waitUntil, but keeps sending the window X events: on a display where no mouse moves, a client can sit on
    events that it has read already until the next one arrives.
*/
bool waitForDesktop(juce::Component& window, const std::function<bool()>& condition);

struct WindowTest : testing::Test
{
    using Kind = NuvraManagerWindowManager::WindowType;

    NuvraChildWindow& show(int kind)
    {
        windows.showWindow(kind);

        if (auto* window = windows.getWindow(kind))
            return *window;

        throw std::runtime_error("no window; is there a display?");
    }

    NuvraProcessor processor;
    NuvraManager& manager = processor.getManager();
    NuvraManagerWindowManager& windows = manager.getWindowManager();
};
