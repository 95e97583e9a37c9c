/*
 * Supplies what is particular to a panel's tool windows, their names, contents and owner name, and
 * leaves finding and showing them to the base class. The kinds are plain ints that carry
 * WindowType values, so both switches also have an answer for a number outside the enum.
 */
#include "panel/NuvraPanelWindowManager.h"

#include "dialogs/NuvraChildWindow.h"
#include "dialogs/NuvraMIDISettingsDialog.h"
#include "ids/NuvraIdentifiers.h"
#include "method_editor/NuvraLuaConsole.h"
#include "method_editor/NuvraLuaMethodEditor.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelLayerList.h"
#include "panel_editor/NuvraPanelModulatorList.h"

NuvraPanelWindowManager::NuvraPanelWindowManager(NuvraManager& applicationManager, NuvraPanel& owner)
    : NuvraWindowManager(applicationManager), panel(owner)
{
}

juce::String NuvraPanelWindowManager::getWindowName(int kind) const
{
    switch (kind)
    {
    case LuaMethodEditor: return "LuaMethodEditor";
    case ModulatorList: return "ModulatorList";
    case LayerEditor: return "LayerEditor";
    case MIDILibrary: return "MIDILibrary";
    case MIDISettings: return "MIDISettings";
    // Serves LuaConsole itself and any unknown kind alike.
    default: return "LuaConsole";
    }
}

void NuvraPanelWindowManager::toggleWindow(int kind, bool alwaysShow)
{
    auto* window = getWindow(kind);

    // Only a visible window with alwaysShow false is closed. A missing or hidden one is shown in
    // either case, and a visible one with alwaysShow true goes through showWindow() again.
    if (window != nullptr && window->isVisible() && !alwaysShow)
        window->closeButtonPressed();
    else
        showWindow(kind);
}

std::unique_ptr<NuvraChildWindowContent> NuvraPanelWindowManager::createContent(int kind)
{
    // The one place where each tool gets its window. A kind that has none yet answers "Window not available".
    switch (kind)
    {
    case MIDISettings: return std::make_unique<NuvraMIDISettingsDialog>(panel);
    case LuaMethodEditor: return std::make_unique<NuvraLuaMethodEditor>(panel);
    case LuaConsole: return std::make_unique<NuvraLuaConsole>(panel);
    case ModulatorList: return std::make_unique<NuvraPanelModulatorList>(panel);
    case LayerEditor: return std::make_unique<NuvraPanelLayerList>(panel);
    case MIDILibrary: // never has a window
    default: return nullptr;
    }
}

juce::String NuvraPanelWindowManager::getOwnerName() const
{
    // Read from the panel at each call, so a renamed panel gives its new name from the next call
    // on.
    return panel.getProperty(Ids::name);
}

NuvraChildWindowContent* NuvraPanelWindowManager::getMethodEditorContent()
{
    auto* window = getWindow(LuaMethodEditor);
    return window != nullptr ? window->getContent() : nullptr;
}

void NuvraPanelWindowManager::showMethodEditor()
{
    showWindow(LuaMethodEditor);
}

void NuvraPanelWindowManager::canCloseMethodEditor(std::function<void(bool)> onAnswer)
{
    // With no open editor nothing can object, so the answer is true and arrives before this method
    // returns. Testing this first also keeps getWindow() from being called for an editor that is
    // not open.
    if (!isWindowOpen(LuaMethodEditor))
        return onAnswer(true);

    auto* window = getWindow(LuaMethodEditor);
    window->toFront(true);
    // The callback is moved into the content, which from here on is the one to answer; it must not
    // be used after this line.
    window->getContent()->canCloseWindow(std::move(onAnswer));
}
