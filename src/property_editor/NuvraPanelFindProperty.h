#pragma once

#include "shared/Juce.h"

class NuvraPanelEditor;
class NuvraPanelComponentProperties;

/** The filter box above the property pane: Return narrows the sheet's rows to the text, Escape shows them all. */
class NuvraPanelFindProperty : public juce::Component
{
public:
    NuvraPanelFindProperty(NuvraPanelEditor& owner, NuvraPanelComponentProperties* sheet);

    juce::TextEditor& getTextBox() { return text; }
    void resized() override;

private:
    NuvraPanelComponentProperties* sheet;
    juce::TextEditor text;
};
