#pragma once

#include "lookandfeel/NuvraPopupMenuLook.h"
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

    /** Null, with the reason in the log, when the saved modulator has no component. Outside a panel's restore (a
        paste, say) the modulator's links, export and value take effect at once. */
    NuvraComponent* addNewComponent(const juce::ValueTree& savedModulator);

    /** A new control of the type, with its top left corner there: what the "Add component" menu does. */
    NuvraComponent* addComponentOfType(const juce::Identifier& type, juce::Point<int> position);

    void copyToClipboard();
    void pasteFromClipboard();
    void deleteSelectedComponents();

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;

private:
    void place(NuvraComponent& component);

    NuvraPanelEditor& owner;
    NuvraPopupMenuLook menuLook; // the look of the canvas's menus

    JUCE_DECLARE_NON_COPYABLE(NuvraPanelCanvas)
};
