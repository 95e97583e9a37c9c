/*
 * Drives the MIDI device manager against virtual ports that a test can add, remove, refuse to open
 * and read back. Incoming bytes go from a port through its device to the listeners, and outgoing
 * ones from a device to the port, where the tests collect them as hex text. The manager also
 * mirrors its devices in a tree and reports trouble in the log, so many tests compare those two as
 * well. A change to the ports shows in the manager after refreshDevices(), which therefore follows
 * plugging and unplugging.
 */
#include "midi/NuvraMIDIDeviceManager.h"
#include "support/PanelTest.h"

#include <thread>

using Texts = juce::StringArray;

namespace
{
// Keeps what it hears as hex text in order of arrival. With channel 0 it hears the messages of
// every channel sent here; with 5 it hears those of channel 5 and the ones that carry no channel.
struct RecordingListener : NuvraMIDIDevice::Listener
{
    explicit RecordingListener(int wantedChannel = 0) : channel(wantedChannel) {}

    int getListenerInputMidiChannel() override { return channel; }
    void handleMIDIFromDevice(const juce::MidiMessage& message) override { heard.add(hex(message)); }
    void handleMIDIFromHost(const juce::MidiBuffer&) override {}
    void handlePartialSysexFromDevice(const juce::uint8*, int, double) override {}

    const int channel;
    Texts heard;
};

// Member order matters: the log capture is built before the manager and destroyed after it, and
// the listener too outlives the devices that may still point to it.
struct MidiDevices : testing::Test
{
    MidiDevices()
    {
        ports().addInput("Keys");
        ports().addInput("Knobs");
        ports().addOutput("Synth");
        devices.refreshDevices();
    }

    // Opens the device as well as finding it. The result is dereferenced unchecked, so the name
    // must belong to a port of that type.
    NuvraMIDIDevice& open(const juce::String& name, NuvraMIDIDeviceType type)
    {
        return *devices.getDeviceByName(name, type, true);
    }

    // Gives one row per device, such as "Keys in 0 open": name, direction, index, and the last
    // word only while the device is open.
    Texts describeTree() const
    {
        Texts rows;
        for (const auto& child : devices.getManagerTree())
            rows.add(child[Ids::name].toString() + ((bool) child[Ids::midiDevType] ? " in " : " out ") +
                     child[Ids::midiDevIndex].toString() + ((bool) child[Ids::midiDevState] ? " open" : ""));
        return rows;
    }

    LogCapture log;
    RecordingListener listener;
    NuvraMIDIDeviceManager devices;
};

// The id stands in front of each text, so a gap in the numbering shows.
Texts itemsOf(const juce::ComboBox& combo)
{
    Texts items;
    for (int i = 0; i < combo.getNumItems(); ++i)
        items.add(juce::String(combo.getItemId(i)) + " " + combo.getItemText(i));
    return items;
}

using MidiDeviceCombo = PanelTest;
} // namespace

TEST_F(MidiDevices, ListsPortsByType)
{
    EXPECT_EQ(devices.getManagedDevices(inputDevice), (Texts{"Keys", "Knobs"}));
    EXPECT_EQ(devices.getManagedDevices(outputDevice), Texts{"Synth"});
    EXPECT_EQ(devices.getDeviceName(1, controllerDevice), "Knobs");
    // Controller and input are two roles of one device: opening "Keys" as a controller yields the
    // very object that input index 0 names.
    EXPECT_EQ(&open("Keys", controllerDevice), devices.getDeviceByIndex(0, inputDevice));
    EXPECT_EQ(describeTree(), (Texts{"Keys in 0 open", "Knobs in 1", "Synth out 0"}));

    // With two inputs the valid indices are 0 and 1, so these lie just outside at either end.
    for (const int index : {-1, 2})
    {
        EXPECT_EQ(devices.getDeviceByIndex(index, inputDevice), nullptr);
        EXPECT_EQ(devices.getDeviceName(index, inputDevice), "");
        EXPECT_FALSE(devices.isDeviceOpened(index, inputDevice));
    }

    // A lookup needs the exact case and the right direction. The host type has no devices to find,
    // yet counts as opened below.
    EXPECT_EQ(devices.getDeviceByName("keys", inputDevice, true), nullptr);
    EXPECT_EQ(devices.getDeviceByName("Keys", outputDevice, true), nullptr);
    EXPECT_EQ(devices.getDeviceByName("Keys", hostInputDevice, true), nullptr);
    EXPECT_EQ(devices.getNumDevices(hostInputDevice), 0);
    EXPECT_TRUE(devices.isDeviceOpened(0, hostInputDevice));
    EXPECT_FALSE(devices.isDeviceOpened(0, outputDevice));
    // Failed lookups are ordinary answers and leave nothing in the log.
    EXPECT_EQ(log.texts(), Texts());
}

TEST_F(MidiDevices, ReportsAPortThatDoesNotOpenAndCanTryAgain)
{
    const std::tuple<const char*, NuvraMIDIDeviceType, const char*> cases[] = {
        {"Keys", inputDevice, "IN"}, {"Knobs", controllerDevice, "CONTROL"}, {"Synth", outputDevice, "OUT"}};

    for (const auto& [name, type, word] : cases)
    {
        // A capture for each round holds that round's entries alone, so the exact comparisons
        // below are not upset by the earlier ports.
        LogCapture entries;
        ports().setRefusesToOpen(name, true);
        auto& device = open(name, type);
        // Sending to a device that did not open must add no error or warning of its own; the two
        // exact lists below would show it.
        device.sendMidiMessage(midi("b0 01 01"), 0);

        const auto quoted = juce::String(name).quoted();
        EXPECT_FALSE(device.getState());
        EXPECT_EQ(entries.texts(NuvraLog::Error), Texts("NuvraMIDIDevice::openDevice failed to open device " + quoted));
        EXPECT_EQ(entries.texts(NuvraLog::Warning), Texts("NuvraMidiDeviceManager::getDeviceByName " +
                                                          juce::String(word) + " " + quoted + " failed to open"));

        // The same device object recovers once the port gives way, without another lookup or
        // refresh.
        ports().setRefusesToOpen(name, false);
        EXPECT_TRUE(device.openDevice());
        EXPECT_TRUE(ports().isOpen(name));
    }
}

TEST_F(MidiDevices, FiltersChannelMessagesForEachListenerUntilClosed)
{
    RecordingListener channel5(5);
    auto& keys = open("Keys", inputDevice);
    keys.addListener(&listener);
    // Adding a listener twice must not make it hear twice.
    keys.addListener(&listener);
    keys.addListener(&channel5);

    // b0 is channel 1 and b4 channel 5. The clock byte f8 and the SysEx have no channel, so the
    // filter lets them through to both listeners.
    ports().send("Keys", {"b0 07 01", "b4 07 02", "f8", "f0 01 f7"});
    keys.closeDevice();
    keys.openDevice();
    // Closing drops the listeners and reopening does not bring them back: this message is on
    // channel 5, which both would accept, and neither hears it.
    ports().send("Keys", {"b4 07 03"});

    EXPECT_EQ(listener.heard, (Texts{"b0 07 01", "b4 07 02", "f8", "f0 01 f7"}));
    EXPECT_EQ(channel5.heard, (Texts{"b4 07 02", "f8", "f0 01 f7"}));
}

TEST_F(MidiDevices, LogsTrafficUnderTheDeviceName)
{
    // showDevice puts the "Dev:[...]" part into an entry and showRaw the "RAW:[...]" part.
    NuvraLog::getInstance()->setMidiLogOptions(NuvraLog::logInput | NuvraLog::logOutput | NuvraLog::showDevice |
                                               NuvraLog::showRaw);
    open("Keys", inputDevice);
    ports().send("Keys", {"c0 01"});
    open("Synth", outputDevice).sendMidiMessage(midi("c0 02"), 0);
    ports().takeSent("Synth", 1);

    EXPECT_EQ(log.texts(NuvraLog::MidiIn), Texts{"Dev:[Keys] RAW:[c0 01]"});
    EXPECT_EQ(log.texts(NuvraLog::MidiOut), Texts{"Dev:[Synth[JUCE]] RAW:[c0 02]"});
}

TEST_F(MidiDevices, KeepWorkingAcrossRefreshesAndReplugging)
{
    auto& keys = open("Keys", inputDevice);
    auto& synth = open("Synth", outputDevice);
    keys.addListener(&listener);

    // One round of proof that the references taken at the start still hold: a refresh must keep
    // the same objects, the listener must still be attached, and both directions must carry a
    // message. exchange() empties the list, so each round sees just its own traffic.
    const auto expectWorking = [&](const char* when)
    {
        SCOPED_TRACE(when);
        devices.refreshDevices();
        ASSERT_EQ(devices.getDeviceByName("Keys", inputDevice, false), &keys);
        ASSERT_EQ(devices.getDeviceByName("Synth", outputDevice, false), &synth);

        ports().send("Keys", {"c0 01"});
        synth.sendMidiMessage(midi("c0 02"), 0);
        EXPECT_EQ(std::exchange(listener.heard, {}), Texts{"c0 01"});
        EXPECT_EQ(ports().takeSent("Synth", 1), Texts{"c0 02"});
    };
    const auto unplug = []
    {
        ports().remove("Keys");
        ports().remove("Synth");
    };
    const auto plug = []
    {
        ports().addInput("Keys");
        ports().addOutput("Synth");
    };

    expectWorking("nothing changed");

    unplug();
    plug();
    expectWorking("plugged in again between two refreshes");

    unplug();
    ports().addOutput("Stranger"); // takes over the identifier
    // This refresh happens while the ports are gone, so the devices leave the tree and "Knobs"
    // moves from index 1 to 0. The objects behind keys and synth must survive, as both are used
    // below.
    devices.refreshDevices();
    EXPECT_EQ(describeTree(), (Texts{"Knobs in 0", "Stranger out 0"}));
    EXPECT_FALSE(keys.getState());
    EXPECT_FALSE(synth.openDevice());
    // Sent while unplugged, this is lost and not saved up: the next round finds c0 02 alone at the
    // port.
    synth.sendMidiMessage(midi("c0 03"), 0);

    plug();
    expectWorking("back under another identifier");
    // The returning devices line up behind those that stayed, under new indices, and are open
    // again without a call to openDevice().
    EXPECT_EQ(describeTree(), (Texts{"Knobs in 0", "Keys in 1 open", "Stranger out 0", "Synth out 1 open"}));
}

TEST_F(MidiDevices, TwinsOfOneNameKeepTheirOwnPorts)
{
    ports().addInput("Keys");
    devices.refreshDevices();
    // The inputs are now Keys, Knobs, Keys, so the twin has index 2. A lookup by name finds the
    // first.
    auto* second = devices.getDeviceByIndex(2, inputDevice);
    EXPECT_EQ(devices.getDeviceByName("Keys", inputDevice, false), devices.getDeviceByIndex(0, inputDevice));

    ports().remove("Keys");
    devices.refreshDevices();
    // Once the first twin is gone, the name must lead to the object that already stood for the
    // second port.
    EXPECT_EQ(devices.getDeviceByName("Keys", inputDevice, false), second);
}

TEST_F(MidiDevices, ChangesFromOtherThreadsReachTheTreeOnTheMessageThread)
{
    const auto before = describeTree();
    ports().remove("Knobs");
    runOnOtherThread(
        [this]
        {
            devices.refreshDevices();
            open("Synth", outputDevice);
        });
    // The other thread has finished, but the tree still shows the old state: its changes wait for
    // the message thread, which runs in deliverMessages().
    EXPECT_EQ(describeTree(), before);

    deliverMessages();
    EXPECT_EQ(describeTree(), (Texts{"Keys in 0", "Synth out 0 open"}));
}

TEST_F(MidiDevices, PacedSendsNeverLeaveEarlyNorOvertake)
{
    auto& synth = open("Synth", outputDevice);
    const double start = juce::Time::getMillisecondCounterHiRes();

    juce::MidiBuffer pair;
    pair.addEvent(midi("c0 03"), 1);
    pair.addEvent(midi("c0 04"), 2);

    // The delays add up along the queue: three sends of 10 ms each put the first three messages no
    // earlier than 10, 20 and 30 ms after the start. The last, with a delay of -1, still has to
    // wait its turn.
    synth.sendMidiMessage(midi("c0 01"), 10);
    synth.sendMidiBytes(midi("c0 02").getRawData(), 2, 10);
    synth.sendMidiBuffer(pair, 10);
    synth.sendMidiMessage(midi("c0 05"), -1);

    // An assertion, because the loop below indexes the list and must not run on a short one.
    ASSERT_TRUE(waitUntil([] { return ports().getSent("Synth").size() == 5; }));
    const auto sent = ports().getSent("Synth");
    for (size_t i = 0; i < 3; ++i)
        EXPECT_GE(sent[i].getTimeStamp() - start, 10.0 * double(i + 1) - 0.001);
    EXPECT_EQ(ports().takeSent("Synth", 5), (Texts{"c0 01", "c0 02", "c0 03", "c0 04", "c0 05"}));
}

TEST_F(MidiDevices, AnEventPlannedForLaterHoldsNothingUpAndGoesWithTheClosing)
{
    auto& synth = open("Synth", outputDevice);
    juce::MidiBuffer note;
    note.addEvent(midi("90 3c 40"), 0);
    // 44100 * 3600 samples is an hour at 44.1 kHz, so this note-off is still waiting when the
    // device closes and is the one message counted as not sent.
    note.addEvent(midi("80 3c 00"), 44100 * 3600);

    synth.sendMidiBuffer(note, 0);
    synth.sendMidiMessage(midi("c0 01"), 0);
    synth.closeDevice();
    EXPECT_TRUE(log.contains("messages not sent: 1", NuvraLog::Warning));

    // A closed device drops what it is given; reopening sends neither this message nor the planned
    // note-off.
    synth.sendMidiMessage(midi("c0 02"), 0);
    synth.openDevice();
    synth.sendMidiMessage(midi("c0 03"), 0);
    EXPECT_EQ(ports().takeSent("Synth", 3), (Texts{"90 3c 40", "c0 01", "c0 03"}));
}

TEST_F(MidiDevices, BurstsFromSeveralThreadsLoseNothingAndKeepTheirOrder)
{
    // A pitch wheel value has 14 bits, 0 to 16383, so 16000 messages can each carry their own
    // position in the sequence.
    constexpr int perThread = 16000;
    auto& synth = open("Synth", outputDevice);

    const auto sendAll = [&synth](int channel)
    {
        for (int i = 0; i < perThread; ++i)
            synth.sendMidiMessage(juce::MidiMessage::pitchWheel(channel, i), 0);
    };
    std::thread other(sendAll, 1);
    sendAll(2);
    devices.refreshDevices();
    other.join();
    // The port is read without waiting afterwards, so everything queued with no delay must have
    // gone out by the time this returns.
    synth.closeDevice();

    // One counter per channel: channel 1 uses next[0], channel 2 next[1]. The threads may
    // interleave freely, but a lost or swapped message breaks its own channel's count.
    int next[2] = {};
    for (const auto& message : ports().getSent("Synth"))
        ASSERT_EQ(message.getPitchWheelValue(), next[message.getChannel() - 1]++);
    EXPECT_EQ(next[0], perThread);
    EXPECT_EQ(next[1], perThread);
}

TEST_F(MidiDevices, TheAudioThreadSendsWithoutAllocatingAndHearsOfWhatDidNotFit)
{
    auto& synth = open("Synth", outputDevice);
    const juce::uint8 sysEx[] = {0xf0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xf7};
    // Made outside the counted lambda, since building the vector allocates.
    const std::vector<juce::uint8> tooLarge(1 << 20);

    EXPECT_EQ(countAllocations(
                  [&]
                  {
                      synth.sendMidiBytes(tooLarge.data(), (int) tooLarge.size(), 0);
                      // A message that fits must still go out after one that did not.
                      synth.sendMidiBytes(sysEx, sizeof(sysEx), 0);
                  }),
              0);

    EXPECT_EQ(ports().takeSent("Synth", 1), Texts{"f0 01 02 03 04 05 06 07 08 09 f7"});
    EXPECT_TRUE(waitUntil([this] { return log.contains("had no room", NuvraLog::Warning); }));
}

TEST_F(MidiDeviceCombo, OffersNoneAndTheNamedDevicesAndSelectsThePanels)
{
    auto& devices = manager.getMIDIDeviceManager();
    juce::ComboBox combo;

    devices.fillDeviceCombo(combo, outputDevice, &panel);
    EXPECT_EQ(itemsOf(combo), Texts{"1 -- None"});
    EXPECT_EQ(combo.getSelectedId(), 1);

    // Ids are the port's index plus 2, after 1 for none. The nameless port at index 1 is left out
    // but keeps its id 3, so "Knobs" at index 2 gets 4.
    for (const auto* name : {"Keys", "", "Knobs"})
        ports().addInput(name);
    devices.refreshDevices();
    panel.setProperty(Ids::panelMidiControllerDevice, "Knobs");
    panel.setProperty(Ids::panelMidiInputDevice, "Gone");

    devices.fillDeviceCombo(combo, controllerDevice, &panel);
    EXPECT_EQ(itemsOf(combo), (Texts{"1 -- None", "2 Keys", "4 Knobs"}));
    EXPECT_EQ(combo.getSelectedId(), 4);

    devices.fillDeviceCombo(combo, inputDevice, &panel);
    // "Gone" is not in the list, so nothing is selected, rather than the entry for none.
    EXPECT_EQ(combo.getSelectedId(), 0);

    devices.fillDeviceCombo(combo, hostInputDevice, nullptr);
    EXPECT_EQ(itemsOf(combo), Texts());
}
