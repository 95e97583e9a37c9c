#pragma once

/** Why a modulator's value changed. Scripts see the names and the numbers. */
enum NuvraValueChangeSource : int
{
    initialValue,
    changedByHost,
    changedByMidiIn,
    changedByMidiController,
    changedByGUI,
    changedByLua,
    changedByProgram,
    changedByLink,
    changeByUnknown
};

/** A value and the source of its last change; small enough for one lock-free atomic. */
struct alignas(8) NuvraModulatorValue
{
    int value = -1;
    NuvraValueChangeSource source = initialValue;
};
