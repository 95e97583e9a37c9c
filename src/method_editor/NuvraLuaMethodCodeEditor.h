#pragma once

#include "lua/NuvraLuaMethodSlot.h"

#include <juce_gui_extra/juce_gui_extra.h>

/** The editor tab of one method, named after it. The method triggers the update when it is renamed. */
class NuvraLuaMethodCodeEditor : public juce::Component, public juce::AsyncUpdater
{
public:
    explicit NuvraLuaMethodCodeEditor(NuvraLuaMethod& method);

    juce::CodeDocument& getDocument() { return document; }
    juce::String getText() const { return document.getAllContent(); }

    /** The document counts as saved only when the method could store its text. */
    void save(bool compileAfterSave);

    void resized() override { view.setBounds(getLocalBounds()); }

private:
    void handleAsyncUpdate() override;

    NuvraLuaMethodSlot methodSlot;
    juce::CodeDocument document;
    juce::CodeEditorComponent view{document, nullptr};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaMethodCodeEditor)
};
