#include "property_editor/NuvraPanelProperties.h"

#include "ids/NuvraIdentifiers.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelResourceEditor.h"
#include "panel/NuvraPanelUtilities.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraManager.h"
#include "property_editor/NuvraPanelComponentProperties.h"
#include "property_editor/NuvraPanelFindProperty.h"

NuvraPanelProperties::NuvraPanelProperties(NuvraPanelEditor& editor) : owner(editor)
{
    setName("Properties");

    tabs = std::make_unique<juce::TabbedComponent>(juce::TabbedButtonBar::TabsAtRight);
    addAndMakeVisible(*tabs);
    tabs->setTabBarDepth(getTabBarDepth());
    tabs->setOutline(0);

    const juce::Colour tabColour(0xffd3d3d3);
    auto* sheet = new NuvraPanelComponentProperties(owner);
    tabs->addTab("General", tabColour, sheet, true);
    tabs->addTab("Resources", tabColour, new NuvraPanelResourceEditor(owner), true);
    tabs->addTab("Utility", tabColour, new NuvraPanelUtilities(owner), true);
    tabs->setCurrentTabIndex(0);

    filterBox = std::make_unique<NuvraPanelFindProperty>(owner, sheet);
    addAndMakeVisible(*filterBox);

    updateTabOrientation();
    setSize(216, 364);
}

// The sheet leaves the manager's listeners itself.
NuvraPanelProperties::~NuvraPanelProperties()
{
    tabs.reset();
    filterBox.reset();
}

int NuvraPanelProperties::getTabBarDepth() const
{
    return owner.getPanel().getManager().getProperty(Ids::nuvraTabBarDepth);
}

NuvraPanelComponentProperties& NuvraPanelProperties::getSheet()
{
    return *dynamic_cast<NuvraPanelComponentProperties*>(tabs->getTabContentComponent(0));
}

void NuvraPanelProperties::visibilityChanged()
{
    if (isVisible())
        getSheet().paneShown();
}

void NuvraPanelProperties::refreshAllPanes()
{
    for (int i = 0; i < tabs->getNumTabs(); ++i)
        if (auto* sheet = dynamic_cast<NuvraPanelComponentProperties*>(tabs->getTabContentComponent(i)))
            sheet->refreshAll();
}

void NuvraPanelProperties::updateTabOrientation()
{
    const bool onRight = owner.getProperty(Ids::uiPanelPropertiesOnRight);
    tabs->setOrientation(onRight ? juce::TabbedButtonBar::TabsAtLeft : juce::TabbedButtonBar::TabsAtRight);
}

void NuvraPanelProperties::resized()
{
    const int depth = getTabBarDepth();
    filterBox->setBounds(0, 0, getWidth() - depth, 32);
    tabs->setBounds(0, 32, getWidth(), getHeight() - 32);
    repaint();
}

void NuvraPanelProperties::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
}
