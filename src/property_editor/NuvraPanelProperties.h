#pragma once

#include "shared/Juce.h"

#include <memory>

class NuvraPanelEditor;
class NuvraPanelComponentProperties;
class NuvraPanelFindProperty;

/** The panel editor's property pane: the filter box over the tabs "General", "Resources" and "Utility". */
class NuvraPanelProperties : public juce::Component, public juce::ChangeListener, public juce::ChangeBroadcaster
{
public:
    explicit NuvraPanelProperties(NuvraPanelEditor& owner);
    ~NuvraPanelProperties() override;

    /** Rebuilds every selection sheet among the tabs; for changes of what its choice lists offer. */
    void refreshAllPanes();

    /** The tabs go to the left when the editor's uiPanelPropertiesOnRight is true, else to the right. */
    void updateTabOrientation();

    juce::TabbedComponent& getTabs() { return *tabs; }
    NuvraPanelComponentProperties& getSheet();
    NuvraPanelFindProperty& getFilterBox() { return *filterBox; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override {}

private:
    int getTabBarDepth() const;

    NuvraPanelEditor& owner;
    std::unique_ptr<juce::TabbedComponent> tabs;
    std::unique_ptr<NuvraPanelFindProperty> filterBox;

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelProperties)
};
