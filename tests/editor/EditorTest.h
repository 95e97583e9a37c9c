#pragma once

#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraCommands.h"
#include "plugin/NuvraDocumentPanel.h"
#include "plugin/NuvraEditor.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraProcessor.h"
#include "support/TestSupport.h"

using Properties = std::initializer_list<juce::NamedValueSet::NamedValue>;

/** A saved panel named "Synth", of 500 by 320, whose editor has these properties too. */
juce::ValueTree savedPanel(Properties editorProperties = {});

template <typename Type>
Type* findChild(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
        if (auto* found = dynamic_cast<Type*>(child))
            return found;

    return nullptr;
}

/** The plug-in with its window open and no panel. */
struct EditorTest : testing::Test
{
    /** Its clock moves only when the test says so. */
    struct Window : NuvraEditor
    {
        using NuvraEditor::NuvraEditor;
        double getCommandTime() const override { return now; }
        double now = 0;
    };

    EditorTest() { restart(); }

    /** Starts afresh as an exported instance of a panel whose editor has these properties. */
    void restartAsInstance(NuvraInstance mode, Properties editorProperties = {});
    void restart();
    void reopenWindow();

    NuvraPanel& addPanel(const juce::String& name, Properties editorProperties = {});

    /** As a menu would, a while after the last command. False when the command is disabled. */
    bool invoke(juce::CommandID command);

    /** Hands the key to the window as its peer would. */
    bool press(const juce::String& keyDescription);

    NuvraManager& manager() { return processor->getManager(); }
    NuvraDocumentPanel& documents() { return manager().getDocumentPanel(); }
    juce::MenuBarComponent& menuBar() { return *findChild<juce::MenuBarComponent>(*window); }

    std::unique_ptr<NuvraProcessor> processor;
    std::unique_ptr<Window> window;
};
