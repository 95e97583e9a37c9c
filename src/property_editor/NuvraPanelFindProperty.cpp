#include "property_editor/NuvraPanelFindProperty.h"

#include "property_editor/NuvraPanelComponentProperties.h"

NuvraPanelFindProperty::NuvraPanelFindProperty(NuvraPanelEditor&, NuvraPanelComponentProperties* filtered)
    : sheet(filtered)
{
    text.setTextToShowWhenEmpty("Filter properties", juce::Colours::grey);
    text.setTooltip("Return shows only the properties whose name matches; Escape shows all");
    text.onReturnKey = [this]
    {
        if (sheet != nullptr)
            text.setText(sheet->setPropertyFilter(text.getText()), false);
    };
    text.onEscapeKey = [this]
    {
        text.clear();
        if (sheet != nullptr)
            sheet->setPropertyFilter({});
    };
    addAndMakeVisible(text);
}

void NuvraPanelFindProperty::resized()
{
    text.setBounds(getLocalBounds().reduced(4));
}
