#pragma once

enum NuvraMIDIDeviceType
{
    outputDevice,
    inputDevice,
    controllerDevice,
    hostInputDevice,
    hostOutputDevice,
    oscInputDevice,
    oscOutputDevice,
    serialDevice
};

/** The bits of a panel's MIDI option word, each named after its property. */
enum NuvraPanelMidiOption
{
    panelMidiInputFromHost = 2,
    panelMidiInputFromHostCompare = 4,
    panelMidiOutputToHost = 8,
    panelMidiThruH2H = 16,
    panelMidiThruH2HChannelize = 32,
    panelMidiThruH2D = 64,
    panelMidiThruH2DChannelize = 128,
    panelMidiThruD2D = 256,
    panelMidiThruD2DChannelize = 512,
    panelMidiThruD2H = 1024,
    panelMidiThruD2HChannelize = 2048,
    panelMidiRealtimeIgnore = 4096,
    panelMidiControllerToLua = 8192
};

/** A panel's five MIDI channels, each named after its property. Scripts see the numbers. */
enum NuvraPanelMidiChannel
{
    panelMidiInputChannelDevice,
    panelMidiOutputChannelDevice,
    panelMidiInputChannelHost,
    panelMidiOutputChannelHost,
    panelMidiControllerChannelDevice
};

/** How a panel tells its processor and its input threads about changed options and channels. */
class NuvraPanelMidiProcessor
{
public:
    virtual ~NuvraPanelMidiProcessor() = default;

    virtual void midiOptionChanged(int option) = 0;
    virtual void midiChannelChanged(int channelKind) = 0;
};
