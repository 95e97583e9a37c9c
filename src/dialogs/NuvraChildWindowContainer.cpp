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
    return names.isEmpty() ? juce::StringArray("File") : names;
}

juce::PopupMenu NuvraChildWindowContainer::getMenuForIndex(int menuIndex, const juce::String& menuName)
{
    if (!needsCloseMenu(menuIndex))
        return content.getMenuForIndex(menuIndex, menuName);

    juce::PopupMenu menu;
    menu.addItem(1, "Close");
    return menu;
}

void NuvraChildWindowContainer::menuItemSelected(int itemId, int menuIndex)
{
    if (needsCloseMenu(menuIndex))
        content.closeWindow();
    else
        content.menuItemSelected(itemId, menuIndex);
}

bool NuvraChildWindowContainer::needsCloseMenu(int menuIndex)
{
    return menuIndex == 0 && content.getMenuForIndex(0, getMenuBarNames()[0]).getNumItems() == 0;
}
