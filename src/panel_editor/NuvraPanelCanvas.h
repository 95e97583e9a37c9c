#pragma once

#include "shared/Juce.h"

class NuvraComponent;
class NuvraPanelEditor;

/** The surface, of the panel's size, that carries its controls. The controls belong to their modulators. */
class NuvraPanelCanvas : public juce::Component
{
public:
    explicit NuvraPanelCanvas(NuvraPanelEditor& owner);

    /** Creates a modulator and its component for every modulator child of the saved panel. */
    void restoreState(const juce::ValueTree& savedPanelTree);

    /** Null, with the reason in the log, when the saved modulator has no component. */
    NuvraComponent* addNewComponent(const juce::ValueTree& savedModulator);

    void copyToClipboard();
    void pasteFromClipboard();
    void deleteSelectedComponents();

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    NuvraPanelEditor& owner;

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelCanvas)
};
