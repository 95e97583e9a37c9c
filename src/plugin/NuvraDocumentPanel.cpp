#include "plugin/NuvraDocumentPanel.h"

#include "ids/NuvraIdentifiers.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraDocumentPanelCloseButton.h"
#include "plugin/NuvraEditor.h"
#include "plugin/NuvraManager.h"
#include "shared/NuvraDialogs.h"

NuvraDocumentPanel::NuvraDocumentPanel(NuvraManager& manager) : owner(manager)
{
    setBackgroundColour(tabColour.darker(0.2f));
    setSize(600, 400);
}

void NuvraDocumentPanel::addPanelEditor(NuvraPanelEditor* panelEditor)
{
    // JUCE makes no tab for an empty name. Its tabs and documents would be out of step, and it crashes on that later.
    if (panelEditor->getName().isEmpty())
        panelEditor->setName(" ");

    // A tab made current tells its content and everything in it that the look has changed, and each control would
    // make its parts anew. The editor has a look of its own, so nothing under it changes: its panes sit the add out.
    const juce::Array<juce::Component*> panes(panelEditor->getChildren());
    panelEditor->removeAllChildren();
    addDocument(panelEditor, tabColour, true);

    for (auto* pane : panes)
        panelEditor->addChildComponent(pane);

    // The tab gave the keyboard to the editor while it was empty; now the panes are back to take it.
    if (panelEditor->isShowing())
        panelEditor->grabKeyboardFocus();
}

NuvraPanelEditor* NuvraDocumentPanel::getActivePanelEditor() const
{
    return dynamic_cast<NuvraPanelEditor*>(getActiveDocument());
}

void NuvraDocumentPanel::resized()
{
    juce::MultiDocumentPanel::resized();

    // JUCE keeps the empty tab bar after the last document has gone; it calls this after each addition and removal.
    if (auto* tabs = getCurrentTabbedComponent())
        tabs->setVisible(getNumDocuments() > 0);
}

void NuvraDocumentPanel::activeDocumentChanged()
{
    if (auto* editor = dynamic_cast<NuvraEditor*>(getParentComponent()))
        editor->activePanelChanged();

    if (auto* tabs = getCurrentTabbedComponent())
        updateTabs(*tabs);
}

void NuvraDocumentPanel::tryToCloseDocumentAsync(juce::Component*, std::function<void(bool)> callback)
{
    if (callback != nullptr)
        callback(true);
}

void NuvraDocumentPanel::updateTabs(juce::TabbedComponent& tabs)
{
    // An outline would leave a window sized to its panel a pixel short, and so bring up scroll bars.
    tabs.setOutline(0);
    tabs.setTabBarDepth(owner.getProperty(Ids::nuvraTabBarDepth));

    auto& bar = tabs.getTabbedButtonBar();

    for (int i = 0; i < bar.getNumTabs(); ++i)
    {
        if (auto* tab = bar.getTabButton(i); tab->getExtraComponent() == nullptr)
        {
            auto closeButton = std::make_unique<NuvraDocumentPanelCloseButton>();
            closeButton->addListener(this);
            tab->setExtraComponent(closeButton.release(), juce::TabBarButton::afterText);
        }
    }

    // This also lays the bar out again, which makes room for the new buttons.
    bar.setMinimumTabScaleFactor(1.0);
}

void NuvraDocumentPanel::buttonClicked(juce::Button* closeButton)
{
    // Ask the tab for its position now: closing a tab in the background shifts the others without notice.
    const int index = closeButton->findParentComponentOfClass<juce::TabBarButton>()->getIndex();
    const SafePointer<NuvraPanelEditor> panelEditor =
        dynamic_cast<NuvraPanelEditor*>(getCurrentTabbedComponent()->getTabContentComponent(index));

    if (panelEditor == nullptr)
        return;

    const NuvraDialogs::Message question{"Close panel",
                                         "Are you sure you want to close this panel [" + panelEditor->getName() + "]",
                                         {"Yes", "No", "Cancel"},
                                         juce::MessageBoxIconType::QuestionIcon,
                                         this};
    // The host may replace the panels while the question is open; the question goes with this.
    NuvraDialogs::get().askAsync(question,
                                 [self = SafePointer<NuvraDocumentPanel>(this), panelEditor](int answer)
                                 {
                                     if (answer == 0 && self != nullptr && panelEditor != nullptr)
                                         self->owner.removePanel(panelEditor);
                                 });
}
