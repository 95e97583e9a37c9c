#include "plugin/NuvraSettings.h"

#include "ids/NuvraIDManager.h"
#include "ids/NuvraIdentifiers.h"
#include "plugin/NuvraManager.h"
#include "property_editor/NuvraPropertyComponent.h"

NuvraSettings::NuvraSettings(NuvraManager& manager) : juce::Component("Global Properties")
{
    const auto& settings = manager.getManagerTree();
    juce::Array<juce::PropertyComponent*> rows;

    for (int i = 0; i < settings.getNumProperties(); ++i)
        rows.add(manager.getIDManager().createComponentForProperty(settings.getPropertyName(i), settings, nullptr));

    propertyPanel.addSection("Nuvra", rows);
    propertyPanel.getViewport().setScrollBarThickness(manager.getProperty(Ids::nuvraScrollbarThickness));
    addAndMakeVisible(propertyPanel);
    setSize(700, 600);
}

void NuvraSettings::paint(juce::Graphics& g)
{
    // A dark scheme's white text would vanish on the dialog's own light grey.
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
}

void NuvraSettings::resized()
{
    propertyPanel.setBounds(getLocalBounds());
}
