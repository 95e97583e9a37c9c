#pragma once

#include "dialogs/NuvraSysExEditor.h"
#include "property_editor/NuvraPropertyChild.h"

#include <memory>

class NuvraPanel;

/** A SysEx formula as one line of text, with the SysEx editor behind "Edit" and the clipboard behind two buttons. */
class NuvraSysExPropertyComponent : public NuvraPropertyChild, private juce::ChangeListener
{
public:
    NuvraSysExPropertyComponent(const juce::Value& value, const juce::ValueTree& propertyTree,
                                const juce::Identifier& propertyName, NuvraPanel* owner);
    ~NuvraSysExPropertyComponent() override;

    void refresh() override;
    void resized() override;

    /** Opens the SysEx editor in a dialog that does not block; the property follows it while it is open. */
    void openEditor();
    NuvraSysExEditor* getOpenEditor() const { return openedEditor; }
    juce::String getEditorTitle() const;

    void copyToClipboard();

    /** Takes the clipboard only when it holds a formula of plain bytes and the value tokens. */
    void pasteFromClipboard();
    static bool isPastableFormula(const juce::String& text);

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    juce::ValueTree propertyTree;
    const juce::Identifier propertyName;
    NuvraPanel* const owner;

    juce::Label preview{"sysexPreview"};
    juce::TextButton editButton{"Edit"};
    std::unique_ptr<juce::DrawableButton> copyButton, pasteButton;
    juce::Component::SafePointer<NuvraSysExEditor> openedEditor;
};
