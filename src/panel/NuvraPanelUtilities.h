#pragma once

#include "shared/Juce.h"

#include <juce_gui_extra/juce_gui_extra.h>

class NuvraPanelEditor;

/** The "Utility" page: the panel's tree, or the selected component's modulator, as XML. A viewer only: what is typed
    into it is applied nowhere.
*/
class NuvraPanelUtilities : public juce::Component, private juce::ChangeListener
{
public:
    explicit NuvraPanelUtilities(NuvraPanelEditor& owner);
    ~NuvraPanelUtilities() override;

    /** Shows the tree that the selection stands for. */
    void update();

    juce::String getText() const { return document.getAllContent(); }

    void visibilityChanged() override;
    void resized() override;

private:
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    NuvraPanelEditor& owner;
    juce::CodeDocument document;
    juce::XmlTokeniser tokeniser;
    std::unique_ptr<juce::CodeEditorComponent> preview;
};
