#pragma once

#include "shared/Juce.h"

class NuvraManager;
class NuvraPanelEditor;

/** Shows the open panels as tabs. It lives as long as the manager; the plug-in window only borrows it. */
class NuvraDocumentPanel : public juce::MultiDocumentPanel, private juce::Button::Listener
{
public:
    static inline const juce::Colour tabColour{0xffd3d3d3};

    explicit NuvraDocumentPanel(NuvraManager& owner);

    /** Shows the editor in a new tab and takes ownership: closing the document deletes it. */
    void addPanelEditor(NuvraPanelEditor* panelEditor);

    /** Null when no panel is open. */
    NuvraPanelEditor* getActivePanelEditor() const;

    void resized() override;
    void activeDocumentChanged() override;

    // Whoever closes a panel has asked the user already.
    bool tryToCloseDocument(juce::Component*) override { return true; }
    void tryToCloseDocumentAsync(juce::Component*, std::function<void(bool)> callback) override;

private:
    void updateTabs(juce::TabbedComponent& tabs);
    void buttonClicked(juce::Button* closeButton) override;

    NuvraManager& owner;

    JUCE_DECLARE_NON_COPYABLE(NuvraDocumentPanel)
};
