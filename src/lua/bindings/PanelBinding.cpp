#include "lua/bindings/LuaGuardedPointer.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "plugin/NuvraInstance.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"

namespace
{
using Panel = NuvraPanel;

LuaGuardedPointer<NuvraModulator> getModulatorByName(const Panel& panel, const juce::String& name)
{
    return guarded(panel.getModulatorByName(name));
}

/** Never nil: a script that does not check goes on with the placeholder. */
LuaGuardedPointer<NuvraModulator> getModulatorByIndex(const Panel& panel, int index)
{
    if (auto* modulator = panel.getModulatorByIndex(index))
        return guarded(modulator);

    logAt(NuvraLog::LuaError, "NuvraPanel::getModulatorByIndex failed to fetch modulator index=" + juce::String(index));
    return guarded(&panel.getManager().getInvalidModulator());
}

void sendMessage(Panel& panel, const NuvraMidiMessage& message, double timeMs)
{
    const NuvraMidiMessage::ScopedLock lock(message);
    panel.sendMidi(message, timeMs);
}

void sendMessageNow(Panel& panel, const NuvraMidiMessage& message)
{
    sendMessage(panel, message, 0.0);
}

template <typename Midi>
using Send = void (Panel::*)(const Midi&, double);
} // namespace

void registerPanel(lua_State* state)
{
    using luabind::value;

    luabind::class_<Panel, NuvraLuaObject> panel("NuvraPanel");
    panel.def("getModulatorByName", getModulatorByName)
        .def("getModulator", getModulatorByName)
        .def("getModulatorByIndex", getModulatorByIndex)
        .def("getNumModulators", &Panel::getNumModulators)
        .def("sendMidiMessageNow", sendMessageNow)
        .def("sendMidi", sendMessage)
        .def("sendMidi", static_cast<Send<juce::MidiMessage>>(&Panel::sendMidi))
        .def("sendMidi", static_cast<Send<juce::MidiBuffer>>(&Panel::sendMidi))
        .def("getRestoreState", &Panel::getRestoreState)
        .def("getBootstrapState", &Panel::getBootstrapState)
        .def("isRestoring", &Panel::getRestoreState)
        .def("getProgramState", &Panel::getProgramState)
        .def("getGlobalVariable", &Panel::getGlobalVariable)
        .def("setGlobalVariable", &Panel::setGlobalVariable);

    panel.enum_("NuvraInstance")[value("InstanceSingle", InstanceSingle), value("InstanceMulti", InstanceMulti),
                                 value("InstanceSingleRestriced", InstanceSingleRestriced)];

    panel.enum_(
        "NuvraNotificationType")[value("NotifySuccess", NotifySuccess), value("NotifyFailure", NotifyFailure),
                                 value("NotifyInformation", NotifyInformation), value("NotifyWarning", NotifyWarning)];

    panel.enum_("NuvraPanelFileType")[value("PanelFileXML", PanelFileXML),
                                      value("PanelFileXMLCompressed", PanelFileXMLCompressed),
                                      value("PanelFileBinary", PanelFileBinary),
                                      value("PanelFileBinaryCompressed", PanelFileBinaryCompressed),
                                      value("PanelFileExport", PanelFileExport)];

    luabind::module(state)[panel];
}
