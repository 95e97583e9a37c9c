/*
 * Builds and rebuilds the processor and window that the editor tests share, and supplies saved
 * panels and input for them.
 */
#include "editor/EditorTest.h"

#include "support/SavedPanels.h"

juce::ValueTree savedPanel(Properties editorProperties)
{
    auto panel = makeSavedPanel("Synth");
    // Set before the caller's properties, so that a test can still override it.
    auto editor = panel.getChildWithName(Ids::uiPanelEditor).setProperty(Ids::uiPanelLegacyMode, false, nullptr);

    for (const auto& property : editorProperties)
        editor.setProperty(property.name, property.value, nullptr);

    return panel;
}

void EditorTest::restartAsInstance(NuvraInstance mode, Properties editorProperties)
{
    // Must come before restart(), whose new processor is to find the embedded panel.
    embedInstance(savedPanel(editorProperties).setProperty(Ids::restricted, (int) mode, nullptr));
    restart();
    ASSERT_EQ(manager().getInstanceMode(), mode);
}

void EditorTest::restart()
{
    // The window goes first because it was built on the processor.
    window.reset();
    processor.reset();
    processor = std::make_unique<NuvraProcessor>();
    reopenWindow();
}

void EditorTest::reopenWindow()
{
    window.reset();
    window = std::make_unique<Window>(*processor, manager());
}

NuvraPanel& EditorTest::addPanel(const juce::String& name, Properties editorProperties)
{
    auto& panel = *manager().addPanel(savedPanel(editorProperties).setProperty(Ids::name, name, nullptr));
    deliverMessages();
    return panel;
}

bool EditorTest::invoke(juce::CommandID command)
{
    // Well past the twenty milliseconds within which a command is dropped.
    window->now += 1000;
    // Not asynchronous, so the command has run on return.
    return manager().getCommandManager().invokeDirectly(command, false);
}

bool EditorTest::press(const juce::String& keyDescription)
{
    window->now += 1000;

    // Only a window on the desktop has the peer that takes the key.
    if (!window->isOnDesktop())
        window->addToDesktop(0);

    return window->getPeer()->handleKeyPress(juce::KeyPress::createFromDescription(keyDescription));
}
