#include "dialogs/NuvraMIDIMon.h"

#include "ids/NuvraIdentifiers.h"
#include "plugin/NuvraManager.h"
#include "plugin/NuvraManagerWindowManager.h"

namespace
{
constexpr int fileMenuIndex = 0;
constexpr int viewMenuIndex = 1;
constexpr int filterMenuIndex = 2;

/** A View item's id is its option bit plus this. */
constexpr int optionItemOffset = 10;
} // namespace

NuvraMIDIMon::NuvraMIDIMon(NuvraManager& owner)
    : manager(owner), outputView(owner, "outMon", outputDocument, nullptr, 12.0f, juce::Colour(0xffffacac)),
      inputView(owner, "inMon", inputDocument, nullptr, 12.0f, juce::Colour(0xffb3ffac))
{
    layout.setItemLayout(0, -0.001, -1.0, -0.49);
    layout.setItemLayout(1, -0.001, -0.01, -0.01);
    layout.setItemLayout(2, -0.001, -1.0, -0.49);

    addAndMakeVisible(outputView);
    addAndMakeVisible(divider);
    addAndMakeVisible(inputView);
    manager.getLog().addListener(this);
    setSize(500, 400);
}

NuvraMIDIMon::~NuvraMIDIMon()
{
    manager.getLog().removeListener(this);
}

juce::uint8 NuvraMIDIMon::getType()
{
    return NuvraManagerWindowManager::MidiMonWindow;
}

juce::PopupMenu NuvraMIDIMon::getMenuForIndex(int menuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    if (menuIndex == fileMenuIndex)
        menu.addItem(1, "Close");

    if (menuIndex == filterMenuIndex)
    {
        menu.addItem(8192, "Create new");
        menu.addSectionHeader("Active filters");
    }

    if (menuIndex != viewMenuIndex)
        return menu;

    const int options = manager.getProperty(Ids::nuvraLogOptions);
    const auto addOption = [&](int bit, const char* text, juce::Colour colour = {})
    { menu.addColouredItem(bit + optionItemOffset, text, colour, true, (options & bit) != 0); };

    addOption(NuvraLog::showLabel, "Show name");
    addOption(NuvraLog::showChannel, "Show channel");
    addOption(NuvraLog::showNumber, "Show number");
    addOption(NuvraLog::showValue, "Show value");
    addOption(NuvraLog::showRaw, "Show RAW data");
    addOption(NuvraLog::showTime, "Show timestamp");
    addOption(NuvraLog::rawInDecimal, "RAW data in decimal");
    addOption(NuvraLog::showDevice, "Show device name");
    addOption(NuvraLog::showSize, "Show RAW data size");
    menu.addSeparator();
    addOption(NuvraLog::logInput, "Monitor input", juce::Colour(0xff21c630));
    addOption(NuvraLog::logOutput, "Monitor output", juce::Colour(0xffc62121));
    return menu;
}

void NuvraMIDIMon::menuItemSelected(int itemId, int menuIndex)
{
    const int options = manager.getProperty(Ids::nuvraLogOptions);

    if (menuIndex == viewMenuIndex)
        manager.setProperty(Ids::nuvraLogOptions, options ^ (itemId - optionItemOffset));
    else if (menuIndex == fileMenuIndex && itemId == 1)
        closeWindow();
}

void NuvraMIDIMon::messageLogged(const NuvraLogMessage& message)
{
    if (!isWindowVisible())
        return;

    if (message.level == NuvraLog::MidiIn)
        addLine(inputView, Ids::nuvraMidiMonInputBufferSize, message);
    else if (message.level == NuvraLog::MidiOut)
        addLine(outputView, Ids::nuvraMidiMonOutputBufferSize, message);
}

void NuvraMIDIMon::resized()
{
    juce::Component* parts[] = {&outputView, &divider, &inputView};
    layout.layOutComponents(parts, 3, 0, 0, getWidth(), getHeight(), true, true);
}

void NuvraMIDIMon::addLine(NuvraLogTextView& view, const juce::Identifier& limitSetting, const NuvraLogMessage& message)
{
    if (view.getDocument().getNumCharacters() > static_cast<int>(manager.getProperty(limitSetting)))
        view.clear();

    view.addLine(NuvraLog::formatLogLine(message, false));
}
