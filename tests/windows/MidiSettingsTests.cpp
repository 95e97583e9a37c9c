/*
 * Tests the MIDI settings at three depths: the device and routing tabs built directly on a panel,
 * the launch options of the modal dialog, and the real window worked with the mouse. The fixture
 * adds one input and one output port and refreshes the device list before a tab is built. The tabs
 * write panel properties, which the tests read back and in part undo. The last test follows a
 * chosen output from the combo box to the bytes that are sent and on to the monitor window.
 */
#include "windows/WindowTestSupport.h"

#include "dialogs/NuvraLogTextView.h"
#include "dialogs/NuvraMIDIMon.h"
#include "dialogs/NuvraMIDISettingsDevices.h"
#include "dialogs/NuvraMIDISettingsDialog.h"
#include "dialogs/NuvraMIDISettingsRouting.h"
#include "midi/NuvraMIDIDeviceManager.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorProcessor.h"
#include "panel/NuvraPanelUndoManager.h"
#include "panel/NuvraPanelWindowManager.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "support/PanelTest.h"
#include "support/UserActions.h"

namespace
{
/** The dialog's tabs, in a dialog of their own, as the panel's window shows them. */
struct MidiSettings : PanelTest
{
    // The refresh has to follow the new ports, and both have to come before a tab is built: the
    // tests expect "Keys" and "Synth" at index 1 of the device boxes.
    MidiSettings()
    {
        ports().addInput("Keys");
        ports().addOutput("Synth");
        manager.getMIDIDeviceManager().refreshDevices();
    }

    // The checked access throws when the tab has fewer boxes than expected, so the test fails
    // instead of reading past the list.
    juce::ComboBox& combo(int index) { return *combos().at((size_t) index); }

    /** The combo boxes of the devices tab in the order they are built. */
    std::vector<juce::ComboBox*> combos()
    {
        std::vector<juce::ComboBox*> found;
        for (auto* child : devices->getChildren())
            if (auto* box = dynamic_cast<juce::ComboBox*>(child))
                found.push_back(box);
        return found;
    }

    // Searches direct children only and returns the first toggle with this text. It throws when
    // there is none, so callers can use the reference without a check.
    juce::ToggleButton& toggle(juce::Component& tab, const juce::String& text)
    {
        for (auto* child : tab.getChildren())
            if (auto* button = dynamic_cast<juce::ToggleButton*>(child);
                button != nullptr && button->getButtonText() == text)
                return *button;
        throw std::runtime_error("no toggle " + text.toStdString());
    }

    // Notifies synchronously, so the box's listeners have run when this returns. A text that the
    // box does not offer selects nothing and raises no error; the caller's check of the property
    // has to notice that.
    void choose(juce::ComboBox& box, const juce::String& text)
    {
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText(i) == text)
                box.setSelectedItemIndex(i, juce::sendNotificationSync);
    }

    void undo() { panel.getUndoManager()->undo(); }

    // Empty until a test builds the tab, which lets the test set panel properties first. combos()
    // and combo() need it to be set.
    std::unique_ptr<NuvraMIDISettingsDevices> devices;
};

// The values index the list from combos(), so they must keep the tab's child order. A box inserted
// in the middle of the tab shifts all those after it.
enum Combo
{
    inputDeviceBox,
    controllerDeviceBox,
    outputDeviceBox,
    oscProtocolBox,
    inputChannelBox,
    controllerChannelBox,
    outputChannelBox,
    hostOutputChannelBox,
    hostInputChannelBox
};
} // namespace

TEST_F(MidiSettings, ANewPanelShowsItsDefaults)
{
    devices = std::make_unique<NuvraMIDISettingsDevices>(panel);
    deliverMessages();

    for (auto index : {inputDeviceBox, controllerDeviceBox, outputDeviceBox})
        EXPECT_EQ(combo(index).getText(), "-- None") << index;
    for (auto index :
         {inputChannelBox, controllerChannelBox, outputChannelBox, hostOutputChannelBox, hostInputChannelBox})
        EXPECT_EQ(combo(index).getText(), "1") << index;
    EXPECT_EQ(combo(oscProtocolBox).getText(), "Default");
    EXPECT_EQ(childOf<juce::Label>(*devices, "OSC Port").getText(), "-1");
    EXPECT_FALSE(toggle(*devices, "Enable output to plugin host").getToggleState());
    EXPECT_FALSE(toggle(*devices, "Enable input from plugin host").getToggleState());
    EXPECT_EQ(combo(inputDeviceBox).getItemText(1), "Keys");
    EXPECT_EQ(combo(controllerDeviceBox).getItemText(1), "Keys");
    EXPECT_EQ(combo(outputDeviceBox).getItemText(1), "Synth");
}

TEST_F(MidiSettings, EachChangeIsStoredAtOnceAndCanBeUndone)
{
    // These values are stored before the tab exists, to see how it shows what its own boxes would
    // not have written.
    panel.setProperty(Ids::panelMidiOutputChannelHost, 5);
    panel.setProperty(Ids::panelMidiInputChannelDevice, 0); // as the property editor writes "all"
    panel.setProperty(Ids::panelMidiOutputDevice, "Gone");
    panel.setProperty(Ids::panelOSCProtocol, 9);
    devices = std::make_unique<NuvraMIDISettingsDevices>(panel);
    deliverMessages();

    // The item id lies one above the stored channel here: 5 selects id 6. In a JUCE combo box, id
    // 0 means that nothing is selected.
    EXPECT_EQ(combo(hostOutputChannelBox).getSelectedId(), 6);
    // A stored 0 matches no item, so the box shows it as bare text with no id selected.
    EXPECT_EQ(combo(inputChannelBox).getText(), "0");
    EXPECT_EQ(combo(inputChannelBox).getSelectedId(), 0);
    EXPECT_EQ(combo(outputDeviceBox).getSelectedId(), 0);
    EXPECT_EQ(combo(outputDeviceBox).getTextWhenNothingSelected(), "No device selected");
    // Showing a device that is not connected must not overwrite its stored name.
    EXPECT_EQ(panel.getProperty(Ids::panelMidiOutputDevice), "Gone");
    EXPECT_EQ(combo(oscProtocolBox).getSelectedId(), 0);
    EXPECT_EQ(combo(oscProtocolBox).getTextWhenNothingSelected(), "TCP");

    // Channels and devices are expected back as the text of the chosen item, the OSC protocol as a
    // number: "TCP" gives 3 and "UDP" gives 1.
    const std::tuple<Combo, const char*, juce::Identifier, juce::var> choices[] = {
        {inputChannelBox, "7", Ids::panelMidiInputChannelDevice, "7"},
        {inputChannelBox, "All", Ids::panelMidiInputChannelDevice, "All"},
        {hostInputChannelBox, "16", Ids::panelMidiInputChannelHost, "16"},
        {outputDeviceBox, "-- None", Ids::panelMidiOutputDevice, "-- None"},
        {controllerDeviceBox, "Keys", Ids::panelMidiControllerDevice, "Keys"},
        {oscProtocolBox, "TCP", Ids::panelOSCProtocol, 3},
        {oscProtocolBox, "UDP", Ids::panelOSCProtocol, 1},
    };
    for (const auto& [index, text, property, stored] : choices)
    {
        // Read before the choice, because a single undo has to bring back exactly this value. A
        // choice that took two undo steps would fail here.
        const auto before = panel.getProperty(property);
        choose(combo(index), text);
        EXPECT_EQ(panel.getProperty(property), stored) << text;
        undo();
        EXPECT_EQ(panel.getProperty(property), before) << text;
        // Leaves the box on this text for the next case, so "All" is chosen in a box that shows
        // "7", and "UDP" in one that shows "TCP".
        choose(combo(index), text);
    }

    auto& port = childOf<juce::Label>(*devices, "OSC Port");
    // The number is read after leading spaces and a sign, up to the first character that is not a
    // digit: "80a0" stores 80, "  -12x" stores -12, and "port", without digits, stores 0.
    for (const auto& [typed, stored] : {std::pair{"8000", 8000}, {"80a0", 80}, {"  -12x", -12}, {"port", 0}})
    {
        port.setText(typed, juce::sendNotificationSync);
        EXPECT_EQ(panel.getProperty(Ids::panelOSCPort), juce::var(stored)) << typed;
    }

    auto& hostOutput = toggle(*devices, "Enable output to plugin host");
    hostOutput.setToggleState(true, juce::sendNotificationSync);
    EXPECT_EQ(panel.getProperty(Ids::panelMidiOutputToHost), juce::var(true));
    undo();
    EXPECT_EQ(panel.getProperty(Ids::panelMidiOutputToHost), juce::var(false));
}

TEST_F(MidiSettings, RoutingTogglesWriteTheirFlags)
{
    // Set before the tab is built so that one channel switch starts on. The loop at the end
    // expects it in the row at y 400.
    panel.setProperty(Ids::panelMidiThruD2HChannelize, true);
    NuvraMIDISettingsRouting routing(panel);

    auto& hostToHost = toggle(routing, "HOST -> HOST");
    // triggerClick() only posts the click, so the property changes once the messages have been
    // delivered.
    hostToHost.triggerClick();
    deliverMessages();
    EXPECT_EQ(panel.getProperty(Ids::panelMidiThruH2H), juce::var(true));
    hostToHost.triggerClick();
    deliverMessages();
    EXPECT_EQ(panel.getProperty(Ids::panelMidiThruH2H), juce::var(false));
    // Takes back the second click alone, so the flag returns to true and not to its state before
    // both clicks.
    undo();
    EXPECT_EQ(panel.getProperty(Ids::panelMidiThruH2H), juce::var(true));

    // The panel's tree does not hold this flag yet: the toggle has to read that as off, and the
    // first click has to create the property.
    EXPECT_FALSE(panel.getObjectTree().hasProperty(Ids::panelMidiThruC2D));
    auto& controllerToDevice = toggle(routing, "CTRL Device -> OUT Device");
    EXPECT_FALSE(controllerToDevice.getToggleState());
    controllerToDevice.triggerClick();
    deliverMessages();
    EXPECT_EQ(panel.getProperty(Ids::panelMidiThruC2D), juce::var(true));

    // The channel switches have no text and follow their rows.
    int switches = 0;
    for (auto* child : routing.getChildren())
        if (auto* button = dynamic_cast<juce::ToggleButton*>(child);
            button != nullptr && button->getButtonText().isEmpty())
        {
            // Counted because the loop would also pass if it found no switch at all.
            ++switches;
            EXPECT_EQ(button->getWidth(), 24);
            EXPECT_EQ(button->getX(), 320);
            EXPECT_EQ(button->getToggleState(), button->getY() == 400) << "only the last row is on";
        }
    EXPECT_EQ(switches, 5);
    EXPECT_EQ(childOf<juce::Label>(routing, "new label").getText(), "Change\nMIDI\nChannel");
}

TEST_F(MidiSettings, APanelControlOpensItModallyOnTheEditor)
{
    juce::String title;
    juce::Rectangle<int> size;
    bool escapes = false, resizable = false;
    // The options are looked at while the dialog is being launched, so the hook copies what the
    // later checks need. If it were never called, the title would stay empty and those checks
    // would fail.
    dialogs().onModal = [&](juce::DialogWindow::LaunchOptions& options)
    {
        title = options.dialogTitle;
        size = options.content->getLocalBounds();
        escapes = options.escapeKeyTriggersCloseButton;
        resizable = options.resizable && options.useBottomRightCornerResizer;
        EXPECT_EQ(options.componentToCentreAround, static_cast<juce::Component*>(panel.getEditor(false)));
        return 0;
    };

    showMIDISettingsDialog(panel);

    EXPECT_EQ(title, "MIDI Settings");
    EXPECT_EQ(size, juce::Rectangle<int>(500, 500));
    EXPECT_TRUE(escapes);
    EXPECT_TRUE(resizable);
}

TEST_F(MidiSettings, AnOutputChosenWithTheMouseGetsTheControlsBytesAndTheMonitorShowsThem)
{
    auto& modulator = addModulator("cutoff", 0, 74);
    panel.setProperty(Ids::panelMidiOutputToHost, false);
    panel.setProperty(Ids::name, "Synth panel");

    auto& monitorWindow = *manager.getWindowManager().getWindow(NuvraManagerWindowManager::MidiMonWindow);
    manager.getWindowManager().showWindow(NuvraManagerWindowManager::MidiMonWindow);
    // Output monitoring has to be on before the control sends its value, or the monitor has
    // nothing to show at the end.
    chooseMenuItem(monitorWindow, "View", "Monitor output");

    auto& windows = panel.getWindowManager();
    windows.showWindow(NuvraPanelWindowManager::MIDISettings);
    auto* window = windows.getWindow(NuvraPanelWindowManager::MIDISettings);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Synth panel/Unknown");
    // Moves the two windows apart so that the monitor does not cover the combo box that the mouse
    // has to hit.
    monitorWindow.setTopLeftPosition(900, 100);
    window->setTopLeftPosition(100, 100);
    window->toFront(true);

    auto& tab = childOf<NuvraMIDISettingsDevices>(*window);
    juce::ComboBox* output = nullptr;
    // Only an output box can offer "Synth" at index 1, as the input and controller boxes list
    // "Keys" there.
    for (auto* child : tab.getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*>(child); box != nullptr && box->getItemText(1) == "Synth")
            output = box;
    ASSERT_NE(output, nullptr);
    // The desktop moves windows in its own time, so a click sent before the window has arrived
    // could miss the box.
    ASSERT_TRUE(waitForDesktop(*window, [&] { return output->isShowing() && window->getScreenPosition().x < 400; }));

    XInput mouse;
    ASSERT_TRUE(mouse.waitForWindow(*window));
    mouse.click(settledCentre(mouse, *output));
    ASSERT_TRUE(waitForDesktop(*window, [] { return openMenuItem(1) != nullptr; })) << "the combo's menu opened";
    mouse.click(settledCentre(mouse, *openMenuItem(1)));
    // The menu passes on its result after the click, so the property is polled rather than read at
    // once.
    ASSERT_TRUE(waitForDesktop(*window, [&] { return panel.getProperty(Ids::panelMidiOutputDevice) == "Synth"; }));

    modulator.getProcessor().setValue({99, changedByGUI}, true);
    // A control change on channel 1 starts with b0; controller 74 is 4a and value 99 is 63 in
    // hexadecimal.
    EXPECT_EQ(ports().takeSent("Synth", 1), juce::StringArray("b0 4a 63"));

    auto& shown = childOf<NuvraLogTextView>(monitorWindow, "outMon").getDocument();
    ASSERT_TRUE(waitUntil([&] { return shown.getAllContent().contains("b0 4a 63"); })) << shown.getAllContent();
}
