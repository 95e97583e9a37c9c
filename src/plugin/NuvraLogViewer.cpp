#include "plugin/NuvraLogViewer.h"

#include "plugin/NuvraManager.h"
#include "plugin/NuvraManagerWindowManager.h"

NuvraLogViewer::NuvraLogViewer(NuvraManager& manager)
    : log(manager.getLog()), view(manager, "logEditor", document, &tokeniser, 14.0f, juce::Colours::white)
{
    view.setWantsKeyboardFocus(false);
    addAndMakeVisible(view);
    log.addListener(this);
    setSize(600, 400);
}

NuvraLogViewer::~NuvraLogViewer()
{
    log.removeListener(this);
}

juce::uint8 NuvraLogViewer::getType()
{
    return NuvraManagerWindowManager::LogViewer;
}

juce::PopupMenu NuvraLogViewer::getMenuForIndex(int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    if (menuIndex == 0)
        menu.addItem(closeItem, "Close");
    else if (menuIndex == 1)
        menu.addItem(clearItem, "Clear window");

    return menu;
}

void NuvraLogViewer::menuItemSelected(int itemId, int)
{
    if (itemId == closeItem)
        closeWindow();
    else if (itemId == clearItem)
        view.clear();
}

void NuvraLogViewer::messageLogged(const NuvraLogMessage& message)
{
    const bool shownElsewhere =
        message.level == NuvraLog::Lua || message.level == NuvraLog::MidiIn || message.level == NuvraLog::MidiOut;

    if (isWindowVisible() && !shownElsewhere)
        view.addLine(NuvraLog::formatLogLine(message));
}

void NuvraLogViewer::resized()
{
    view.setBounds(getLocalBounds());
}
