/*
 * Opens the MIDI device manager and its devices to Lua. Scripts name a device type by number, and
 * deviceType checks that number before it becomes an enumeration value and reaches the manager.
 * The constants registered with the manager class give scripts names for those numbers.
 */
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "midi/NuvraMIDIDeviceManager.h"

namespace
{
/** A script's number made a device type only when it names one: any other is no value of the enumeration. */
NuvraMIDIDeviceType deviceType(const char* call, int type)
{
    // Relies on outputDevice being the lowest type and serialDevice the highest: a type added
    // beyond serialDevice is refused until this bound moves. For getNumDevices with -1 the message
    // starts with "NuvraMIDIDeviceManager:getNumDevices: -1 is no device type".
    if (type < outputDevice || type > serialDevice)
        throw std::invalid_argument(std::string("NuvraMIDIDeviceManager:") + call + ": " + std::to_string(type) +
                                    " is no device type (0 to " + std::to_string(serialDevice) + ")");

    return static_cast<NuvraMIDIDeviceType>(type);
}
} // namespace

void registerMidiDevices(lua_State* state)
{
    using Device = NuvraMIDIDevice;
    using Manager = NuvraMIDIDeviceManager;
    using luabind::value;

    luabind::class_<Device> device("NuvraMIDIDevice");
    device.def("openDevice", &Device::openDevice)
        .def("closeDevice", &Device::closeDevice)
        .def("sendMidiMessage", &Device::sendMidiMessage)
        .def("sendMidiBuffer", &Device::sendMidiBuffer)
        .def("getName", &Device::getName)
        .def("getState", &Device::getState)
        .def("getType", &Device::getType);

    luabind::class_<Manager> manager("NuvraMIDIDeviceManager");
    // The plus turns each lambda into a plain function pointer, from which luabind can read the
    // signature. deviceType runs while the arguments are evaluated, so a bad number throws before
    // the manager is called.
    manager
        .def(
            "getNumDevices",
            +[](const Manager& m, int type) { return m.getNumDevices(deviceType("getNumDevices", type)); })
        .def(
            "getDeviceName", +[](const Manager& m, int index, int type)
                             { return m.getDeviceName(index, deviceType("getDeviceName", type)); })
        .def(
            "isDeviceOpened", +[](const Manager& m, int index, int type)
                              { return m.isDeviceOpened(index, deviceType("isDeviceOpened", type)); })
        .def(
            "getDeviceByIndex", +[](const Manager& m, int index, int type)
                                { return m.getDeviceByIndex(index, deviceType("getDeviceByIndex", type)); })
        .def(
            "getDeviceByName", +[](const Manager& m, const juce::String& name, int type, bool openIt)
                               { return m.getDeviceByName(name, deviceType("getDeviceByName", type), openIt); })
        .def(
            "getManagedDevices",
            +[](const Manager& m, int type) { return m.getManagedDevices(deviceType("getManagedDevices", type)); })
        .def("refreshDevices", &Manager::refreshDevices);

    // luabind stores these as fields of the class, so a script writes
    // NuvraMIDIDeviceManager.opened and gets 1. The device types below go into the same class, so
    // a name must not occur in both lists.
    manager.enum_("NuvraMIDIDeviceState")[value("closed", 0), value("opened", 1), value("error", 2)];

    manager.enum_(
        "NuvraMIDIDeviceType")[value("outputDevice", outputDevice), value("inputDevice", inputDevice),
                               value("controllerDevice", controllerDevice), value("hostInputDevice", hostInputDevice),
                               value("hostOutputDevice", hostOutputDevice), value("oscInputDevice", oscInputDevice),
                               value("oscOutputDevice", oscOutputDevice), value("serialDevice", serialDevice)];

    luabind::module(state)[device, manager];
}
