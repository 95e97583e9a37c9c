#include "dialogs/NuvraMIDISettingsDialog.h"

#include "dialogs/NuvraMIDISettingsDevices.h"
#include "dialogs/NuvraMIDISettingsRouting.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelWindowManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "shared/NuvraDialogs.h"

NuvraMIDISettingsDialog::NuvraMIDISettingsDialog(NuvraPanel& owner) : panel(owner)
{
    addAndMakeVisible(tabs);
    tabs.setTabBarDepth(30);

    const auto tabColour = findColour(juce::ResizableWindow::backgroundColourId);
    tabs.addTab("Devices", tabColour, new NuvraMIDISettingsDevices(panel), true);
    tabs.addTab("Routing", tabColour, new NuvraMIDISettingsRouting(panel), true);
    tabs.setCurrentTabIndex(0, true);

    setSize(500, 500);
}

NuvraMIDISettingsDialog::~NuvraMIDISettingsDialog() = default;

juce::uint8 NuvraMIDISettingsDialog::getType()
{
    return NuvraPanelWindowManager::MIDISettings;
}

void NuvraMIDISettingsDialog::resized()
{
    tabs.setBounds(getLocalBounds());
}

void NuvraMIDISettingsDialog::lookAndFeelChanged()
{
    colourTabs();
}

void NuvraMIDISettingsDialog::parentHierarchyChanged()
{
    colourTabs();
}

void NuvraMIDISettingsDialog::colourTabs()
{
    const auto tabColour = findColour(juce::ResizableWindow::backgroundColourId);
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        if (tabs.getTabBackgroundColour(i) != tabColour)
            tabs.setTabBackgroundColour(i, tabColour);
}

void showMIDISettingsDialog(NuvraPanel& panel)
{
    auto* editor = panel.getEditor(true);

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = "MIDI Settings";
    options.content.setOwned(new NuvraMIDISettingsDialog(panel));
    options.componentToCentreAround = editor;
    options.dialogBackgroundColour =
        editor != nullptr
            ? editor->findColour(juce::ResizableWindow::backgroundColourId)
            : juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.useBottomRightCornerResizer = true;

    // The window goes with the editor, and the panel's editor with the panel.
    NuvraDialogs::get().showDialog(options, nullptr);
}
