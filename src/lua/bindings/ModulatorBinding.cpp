/*
 * Exposes modulators to Lua. Reads go to the modulator or its processor, and every value a script
 * writes ends in the four-argument setValue below, which marks the change as coming from Lua.
 * Components and MIDI messages are handed out as guarded pointers, because a script can keep them
 * longer than the C++ object exists. No constructor is bound, so scripts work on modulators they
 * are given.
 */
#include "components/NuvraComponent.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "midi/NuvraModulator.h"

namespace
{
using Modulator = NuvraModulator;
using Processor = NuvraModulatorProcessor;

template <auto getter>
int fromProcessor(const Modulator& modulator)
{
    // The getter is a template argument, so each use yields a plain function that luabind can bind
    // as if it were a modulator method.
    return (modulator.getProcessor().*getter)();
}

void setValue(Modulator& modulator, int value, bool force, bool mute)
{
    // The value travels with its source, changedByLua, so the processor can tell a script's change
    // from a host or GUI change.
    modulator.getProcessor().setValue({value, changedByLua}, force, mute);
}

void setValueMapped(Modulator& modulator, int mappedValue, bool force, bool mute)
{
    // The processor stores positions, not mapped values, so the mapped value is first turned into
    // its index and then takes the ordinary path.
    setValue(modulator, modulator.getProcessor().getIndexForMappedValue(mappedValue), force, mute);
}

// Gives a setter its shorter Lua form: setValue(5, true) runs as setValue(5, true, false), that is
// forced and not muted.
template <auto setter>
void unmuted(Modulator& modulator, int value, bool force)
{
    setter(modulator, value, force, false);
}

void setModulatorValue(Modulator& modulator, int value, bool, bool sendMidi, bool)
{
    // The two unnamed flags are accepted but have no effect: force is always true. The MIDI flag
    // is inverted, so sendMidi = false becomes mute = true.
    setValue(modulator, value, true, !sendMidi);
}

LuaGuardedPointer<NuvraComponent> getComponent(const Modulator& modulator)
{
    return guarded(modulator.getComponent());
}

LuaGuardedPointer<NuvraMidiMessage> getMidiMessage(Modulator& modulator, int deviceType)
{
    // The message is guarded by the modulator's lifetime, not by one of its own, so the handle
    // expires together with the modulator.
    return {modulator.getMidiMessage(deviceType), modulator.getLifetime()};
}

LuaGuardedPointer<NuvraMidiMessage> getMainMidiMessage(Modulator& modulator)
{
    // The Lua form without a device type means the input device.
    return getMidiMessage(modulator, inputDevice);
}
} // namespace

void registerModulator(lua_State* state)
{
    using luabind::value;

    luabind::class_<Modulator, NuvraLuaObject> modulator("NuvraModulator");
    // Several Lua names lead to the same function. Where one name is registered twice, as setValue
    // is, luabind picks the overload by the arguments of the call.
    modulator.def("getValue", &Modulator::getModulatorValue)
        .def("getModulatorValue", &Modulator::getModulatorValue)
        .def("getValueNonMapped", &Modulator::getModulatorValue)
        .def("getValueMapped", &fromProcessor<&Processor::getValueMapped>)
        .def("setValue", setValue)
        .def("setValue", &unmuted<setValue>)
        .def("setValueNonMapped", setValue)
        .def("setValueMapped", setValueMapped)
        .def("setValueMapped", &unmuted<setValueMapped>)
        .def("setModulatorValue", setModulatorValue)
        .def("getVstIndex", &Modulator::getVstIndex)
        .def("getMaxModulatorValue", &Modulator::getMaxModulatorValue)
        .def("getMaxNonMapped", &Modulator::getMaxModulatorValue)
        .def("getMinModulatorValue", &Modulator::getMinModulatorValue)
        .def("getMinNonMapped", &Modulator::getMinModulatorValue)
        .def("getMaxMapped", &fromProcessor<&Processor::getMaxMapped>)
        .def("getMinMapped", &fromProcessor<&Processor::getMinMapped>)
        .def("getComponent", getComponent)
        .def("getRestoreState", &Modulator::getRestoreState)
        .def("isRestoring", &Modulator::getRestoreState)
        .def("setRestoreState", &Modulator::setRestoreState)
        .def("getMidiMessage", getMainMidiMessage)
        .def("getMidiMessage", getMidiMessage)
        .def("getName", &Modulator::getName)
        .def("getLuaName", &Modulator::getName)
        .def("getModulatorName", &Modulator::getName);

    // The values become constants on the Lua class, for example NuvraModulator.changedByLua.
    modulator.enum_(
        "NuvraValueChangeSource")[value("initialValue", initialValue), value("changedByHost", changedByHost),
                                  value("changedByMidiIn", changedByMidiIn),
                                  value("changedByMidiController", changedByMidiController),
                                  value("changedByGUI", changedByGUI), value("changedByLua", changedByLua),
                                  value("changedByProgram", changedByProgram), value("changedByLink", changedByLink),
                                  value("changeByUnknown", changeByUnknown)];

    luabind::module(state)[modulator];
}
