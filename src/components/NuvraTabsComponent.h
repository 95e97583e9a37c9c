#pragma once

#include "components/NuvraComponent.h"
#include "components/NuvraGrouppingComponent.h"
#include "lookandfeel/NuvraTabsLF.h"

#include <functional>

class NuvraTabsComponent;

/** The framework's tabbed component inside a tabs control: a change of the current tab is written to the control's
    uiTabsCurrentTab, which calls the panel's method. */
class NuvraTabsInternal final : public juce::TabbedComponent
{
public:
    explicit NuvraTabsInternal(NuvraTabsComponent& owner);
    void currentTabChanged(int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

private:
    NuvraTabsComponent& owner;
};

/** The page of one tab: it holds the controls on that tab and paints the tab tree's fill and image. The tabbed
    component deletes it; its controls belong to their modulators and are only detached. */
class NuvraTabsContentComponent final : public juce::Component, private juce::ValueTree::Listener
{
public:
    NuvraTabsContentComponent(const juce::ValueTree& tabTree, NuvraTabsComponent& owner);
    ~NuvraTabsContentComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override {}

    const juce::ValueTree& getTabTree() const noexcept { return tabTree; }
    const juce::Image& getImage() const noexcept { return image; }

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void reloadImage();

    juce::ValueTree tabTree;
    NuvraTabsComponent& owner;
    juce::Image image;
};

/** Tabbed pages that hold controls; only the current tab's controls show. Each tab is a uiTabsTab child of the
    control's tree, so tabs are saved, copied and restored with it; the controls on a page keep their link
    (componentTabName, componentTabId) in their own trees. The value is the current tab's index. */
class NuvraTabsComponent final : public NuvraComponent, public juce::DragAndDropTarget, public NuvraGrouppingComponent
{
public:
    explicit NuvraTabsComponent(NuvraModulator& owner);
    ~NuvraTabsComponent() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    void restoreState(const juce::ValueTree& savedState) override;
    void setComponentValue(double newValue, bool sendChangeMessage) override;
    double getComponentValue() override;
    double getComponentMaxValue() override;
    int getComponentMidiValue() override;
    void modulatorNameChanged(const juce::String& newName) override;
    juce::Array<NuvraComponent*> getOwnedChildren() override;
    void customLookAndFeelChanged(juce::LookAndFeel* newLook) override;

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails&) override {}
    void itemDropped(const SourceDetails& details) override;

    void setOwned(NuvraComponent* child, int tabIndex, bool shouldOwn) override;
    void reattachChildren() override;

    /** Takes the selected controls onto the current page, their bounding box moved to the position (the bar's depth
        above it counted off). */
    void adoptSelection(juce::Point<int> position);

    /** The tab's page; null when there is no tab of that index. */
    NuvraTabsContentComponent* getPage(int tabIndex) const;
    NuvraTabsInternal& getTabs() noexcept { return *tabs; }
    NuvraTabsLF& getTabsLook() noexcept { return tabsLook; }

    /** What the user answers in the tab removal dialog: the chosen tab's index (-1 for none), then OK or Cancel.
        Tests answer it in place of the user; empty functions bring the real menu and question back. */
    static void setRemovalAnswersForTesting(std::function<int(const juce::StringArray& tabNames)> chooseTab,
                                            std::function<bool()> confirm);

private:
    friend class NuvraTabsInternal;

    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;

    void addTab(juce::ValueTree tabTree);
    void removeTab(const juce::ValueTree& tabTree);
    void renumberTabs();
    int indexOfTab(const juce::ValueTree& tabTree) const;
    void tabPropertyChanged(juce::ValueTree& tabTree, const juce::Identifier& property);
    void applyColours();
    void askAndRemoveTab();
    void confirmRemoval(int chosenItem);

    NuvraTabsLF tabsLook{*this};
    NuvraLuaMethodSlot tabChangedMethod;
    std::unique_ptr<NuvraTabsInternal> tabs;
};
