/*
 * Lays out a tool window as a menu bar above the content and passes the bar's requests on to that
 * content. When the content has no entries for the first menu, a Close item stands in, and
 * choosing it closes the window. Whether it stands in is not stored but asked of the content again
 * at each selection, so the content's answers must agree between showing and choosing.
 */
#include "dialogs/NuvraChildWindowContainer.h"

#include "dialogs/NuvraChildWindowContent.h"
#include "ids/NuvraIdentifiers.h"
#include "plugin/NuvraManager.h"

NuvraChildWindowContainer::NuvraChildWindowContainer(NuvraManager& owner, NuvraChildWindowContent& contentToShow)
    : manager(owner), content(contentToShow)
{
    addAndMakeVisible(menuBar);
    addAndMakeVisible(content);
}

void NuvraChildWindowContainer::resized()
{
    auto area = getLocalBounds();
    menuBar.setBounds(area.removeFromTop(manager.getProperty(Ids::nuvraMenuBarHeight)));
    content.setBounds(area);
}

juce::StringArray NuvraChildWindowContainer::getMenuBarNames()
{
    const auto names = content.getMenuBarNames();
    // An empty bar would leave no place for the Close item.
    return names.isEmpty() ? juce::StringArray("File") : names;
}

namespace
{
bool hasItems(const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
        if (!items.getItem().isSeparator)
            return true;

    return false;
}
} // namespace

juce::PopupMenu NuvraChildWindowContainer::getMenuForIndex(int menuIndex, const juce::String& menuName)
{
    auto menu = content.getMenuForIndex(menuIndex, menuName);

    // A menu of separators alone counts as none.
    if (hasItems(menu))
        return menu;

    juce::PopupMenu fallback;
    if (menuIndex == 0)
        fallback.addItem(1, "Close");
    return fallback;
}

void NuvraChildWindowContainer::menuItemSelected(int itemId, int menuIndex)
{
    // Nothing may follow closeWindow() here, as the content may be gone when it returns.
    if (needsCloseMenu(menuIndex))
        content.closeWindow();
    else
        content.menuItemSelected(itemId, menuIndex);
}

bool NuvraChildWindowContainer::needsCloseMenu(int menuIndex)
{
    return menuIndex == 0 && !hasItems(content.getMenuForIndex(0, getMenuBarNames()[0]));
}
