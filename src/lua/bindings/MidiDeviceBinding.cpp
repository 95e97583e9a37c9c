#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "midi/NuvraMIDIDeviceManager.h"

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
    manager.def("getNumDevices", &Manager::getNumDevices)
        .def("getDeviceName", &Manager::getDeviceName)
        .def("isDeviceOpened", &Manager::isDeviceOpened)
        .def("getDeviceByIndex", &Manager::getDeviceByIndex)
        .def("getDeviceByName", &Manager::getDeviceByName)
        .def("getManagedDevices", &Manager::getManagedDevices)
        .def("refreshDevices", &Manager::refreshDevices);

    manager.enum_("NuvraMIDIDeviceState")[value("closed", 0), value("opened", 1), value("error", 2)];

    manager.enum_(
        "NuvraMIDIDeviceType")[value("outputDevice", outputDevice), value("inputDevice", inputDevice),
                               value("controllerDevice", controllerDevice), value("hostInputDevice", hostInputDevice),
                               value("hostOutputDevice", hostOutputDevice), value("oscInputDevice", oscInputDevice),
                               value("oscOutputDevice", oscOutputDevice), value("serialDevice", serialDevice)];

    luabind::module(state)[device, manager];
}
