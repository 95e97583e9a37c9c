#pragma once

#include "plugin/NuvraWindowManager.h"

class NuvraPanel;

/** The tool windows of one panel. They are remembered in the panel's tree, and so in its file. */
class NuvraPanelWindowManager : public NuvraWindowManager
{
public:
    enum WindowType
    {
        LuaConsole,
        LuaMethodEditor,
        ModulatorList,
        LayerEditor,
        MIDILibrary,
        MIDISettings
    };

    NuvraPanelWindowManager(NuvraManager& manager, NuvraPanel& panel);

    juce::String getWindowName(int kind) const override;

    /** Shows the window, or closes it when it is visible already and alwaysShow is false. */
    void toggleWindow(int kind, bool alwaysShow);

    /** The method editor's content, its window made (hidden) when missing; null while it has no content. */
    NuvraChildWindowContent* getMethodEditorContent();
    void showMethodEditor();

    /** Brings an open method editor to the front and lets it ask about unsaved methods. */
    /** Asks the open method editor, without waiting; see NuvraChildWindowContent::canCloseWindow. */
    void canCloseMethodEditor(std::function<void(bool mayClose)> onAnswer);

protected:
    std::unique_ptr<NuvraChildWindowContent> createContent(int kind) override;

private:
    juce::String getOwnerName() const override;

    NuvraPanel& panel;
};
