/*
 * Keeps the find panel of the editor that becomes current in step with the open or closed state
 * held by the owning method editor, and builds tab buttons that carry a close cross.
 */
#include "method_editor/NuvraLuaMethodEditorTabs.h"

#include "ids/NuvraIdentifiers.h"
#include "method_editor/NuvraLuaMethodCodeEditor.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "method_editor/NuvraMethodEditorTabCloseButton.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraManager.h"

NuvraLuaMethodEditorTabs::NuvraLuaMethodEditorTabs(NuvraLuaMethodEditor& methodEditor)
    : juce::TabbedComponent(juce::TabbedButtonBar::TabsAtTop), owner(methodEditor)
{
    const auto depth = owner.getPanel().getManager().getProperty(Ids::nuvraTabBarDepth);
    // A void property means no depth is set, so 24 pixels apply; a stored 0 is not void and is
    // used as it stands.
    setTabBarDepth(depth.isVoid() ? 24 : (int) depth);
    getTabbedButtonBar().setMinimumTabScaleFactor(1.0);
}

void NuvraLuaMethodEditorTabs::currentTabChanged(int newCurrentTabIndex, const juce::String&)
{
    auto* editor = owner.getCodeEditor(newCurrentTabIndex);
    // With no tab selected the index is -1, and there is no editor to update.
    if (newCurrentTabIndex < 0 || editor == nullptr)
        return;

    auto& code = editor->getCodeComponent();
    if (owner.findPanelOpen)
    {
        code.showFindPanel(false);
    }
    else if (code.getFindPanel() != nullptr)
    {
        code.hideFindPanel();
    }
}

juce::TabBarButton* NuvraLuaMethodEditorTabs::createTabButton(const juce::String& tabName, int tabIndex)
{
    auto* button = juce::TabbedComponent::createTabButton(tabName, tabIndex);

    auto* cross = new NuvraMethodEditorTabCloseButton(owner);
    cross->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    cross->setSize(22, 20);
    // The tab button takes ownership of the cross, so nothing here deletes it.
    button->setExtraComponent(cross, juce::TabBarButton::afterText);
    return button;
}
