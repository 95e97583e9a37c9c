#pragma once

/** The kinds of MIDI message. The numbers are stored in panel files and seen by scripts. */
enum NuvraMidiMessageType : int
{
    CC = 0,
    Aftertouch = 1,
    ChannelPressure = 2,
    NoteOn = 3,
    NoteOff = 4,
    SysEx = 5,
    Multi = 6,
    ProgramChange = 7,
    PitchWheel = 8,
    None = 9,
    MidiClock = 10,
    MidiClockContinue = 11,
    MidiClockStop = 12,
    MidiClockStart = 13,
    ActiveSense = 14
};

constexpr int numMidiMessageTypes = ActiveSense + 1;
