/*
 * Exposes the panel to Lua: looking up modulators and components, sending MIDI, and moving many
 * modulator values at once through byte blocks. Objects go out as guarded pointers, and several
 * look-ups fall back to the manager's placeholder modulator so that a script always has something
 * to call. The bulk read and write use the same byte order, least significant byte first, and find
 * each value's place through a modulator property that holds its index. Registration collects
 * everything on one class object before handing it to Lua.
 */
#include "components/NuvraComponent.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua/bindings/SystemClasses.h"
#include "lua/bindings/TypedLookups.h"
#include "lua_bindings/LMemoryBlock.h"
#include "lua_bindings/LuaBinding.h"
#include "midi/NuvraModulator.h"
#include "midi/NuvraModulatorProcessor.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelCanvas.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "plugin/NuvraInstance.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraManager.h"
#include "shared/NuvraScriptLimits.h"

namespace
{
using Panel = NuvraPanel;

LuaGuardedPointer<NuvraModulator> getModulatorByName(const Panel& panel, const juce::String& name)
{
    // There is no placeholder here, unlike the look-up by index: whatever the panel returns for
    // the name goes straight into the guarded pointer.
    return guarded(panel.getModulatorByName(name));
}

/** Never nil: a script that does not check goes on with the placeholder. */
LuaGuardedPointer<NuvraModulator> getModulatorByIndex(const Panel& panel, int index)
{
    if (auto* modulator = panel.getModulatorByIndex(index))
        return guarded(modulator);

    // The script receives a usable object either way, so this log entry is the only sign that the
    // index was wrong.
    logAt(NuvraLog::LuaError, "NuvraPanel::getModulatorByIndex failed to fetch modulator index=" + juce::String(index));
    return guarded(&panel.getManager().getInvalidModulator());
}

void sendMessage(Panel& panel, const NuvraMidiMessage& message, double timeMs)
{
    // Held until sendMidi returns, so that no setter on another thread can change the message
    // halfway through the send.
    const NuvraMidiMessage::ScopedLock lock(message);
    panel.sendMidi(message, timeMs);
}

void sendMessageNow(Panel& panel, const NuvraMidiMessage& message)
{
    // Sending now is the timed send with a time of 0.0.
    sendMessage(panel, message, 0.0);
}

// sendMidi is overloaded, so its address is ambiguous; casting to this type selects the overload
// for one kind of MIDI data.
template <typename Midi>
using Send = void (Panel::*)(const Midi&, double);

LuaGuardedPointer<NuvraPanelEditor> getPanelEditor(Panel& panel)
{
    return guarded(panel.getEditor(true));
}

LuaComponentPointer<NuvraPanelCanvas> getCanvas(Panel& panel)
{
    // The editor can be null, so it is tested before its canvas is asked for; a null canvas
    // pointer is then passed on to the guard.
    auto* editor = panel.getEditor(true);
    return guardedComponent(editor != nullptr ? editor->getCanvas() : nullptr);
}

/** Never nil: an unknown name gives the placeholder modulator's component. */
LuaGuardedPointer<NuvraComponent> getComponent(const Panel& panel, const juce::String& name)
{
    auto* modulator = panel.getModulatorByName(name);
    // Two cases take the placeholder: no modulator has the name, or it has one but no component.
    if (modulator == nullptr || modulator->getComponent() == nullptr)
        modulator = &panel.getManager().getInvalidModulator();
    return guarded(modulator->getComponent());
}

// Only a threshold for warnings: 512 characters pass silently, 513 are logged, and the look-up
// runs in both cases.
constexpr int longTextLimit = 512;

LuaGuardedPointer<NuvraModulator> firstWithProperty(const Panel& panel, const juce::String& name,
                                                    const juce::var& value)
{
    // Several modulators may carry the same property value; the first one in the panel's list is
    // returned, and the placeholder if there is none.
    const auto found = panel.getModulatorsWithProperty(name, value);
    return guarded(found.isEmpty() ? &panel.getManager().getInvalidModulator() : found.getFirst());
}

// Numbers and texts have separate overloads so that the value reaches the panel as a juce::var of
// the type the script passed.
LuaGuardedPointer<NuvraModulator> getModulatorWithNumber(const Panel& panel, const juce::String& name, int value)
{
    if (name.length() > longTextLimit)
        logWarning("NuvraPanel::getModulatorWithProperty looks like the propertyName is longer then 512 bytes, that "
                   "might indicate a bad call");
    return firstWithProperty(panel, name, value);
}

LuaGuardedPointer<NuvraModulator> getModulatorWithText(const Panel& panel, const juce::String& name,
                                                       const juce::String& value)
{
    // Unlike the number overload, this one also measures the value, since a text can be too long
    // as well.
    if (name.length() > longTextLimit || value.length() > longTextLimit)
        logWarning("NuvraPanel::getModulatorWithProperty looks like the propertyName or the propertyValue are longer "
                   "then 512 bytes, that might indicate a bad call");
    return firstWithProperty(panel, name, value);
}

/** A sparse table: the keys are the positions plus one of the modulators whose property reads as the text. */
luabind::object getModulatorsWithProperty(const Panel& panel, const juce::String& name, const juce::String& value,
                                          lua_State* state)
{
    // With matches at positions 0 and 3 the keys are 1 and 4. Lua's ipairs would stop after the
    // first, so scripts need pairs to see both.
    auto table = luabind::newtable(state);
    for (int i = 0; i < panel.getNumModulators(); ++i)
        if (auto* modulator = panel.getModulatorByIndex(i);
            modulator != nullptr && modulator->getPropertyForScript(name).toString() == value)
            table[i + 1] = guarded(modulator);
    return table;
}

/** Every position gets an entry: the modulator when its text matches, else 0. */
luabind::object wildcard(const Panel& panel, const juce::String& pattern, const juce::String* property, bool ignoreCase,
                         lua_State* state)
{
    // For modulators named lfo1 and osc1, the pattern lfo* gives { lfo1's modulator, 0 }. In Lua 0
    // counts as true, so a script must compare an entry with 0 rather than just test it.
    auto table = luabind::newtable(state);
    for (int i = 0; i < panel.getNumModulators(); ++i)
    {
        auto* modulator = panel.getModulatorByIndex(i);
        // A null modulator is the exception to the rule above: its key stays unset and reads as
        // nil.
        if (modulator == nullptr)
            continue;

        // A null property pointer means that the pattern is matched against the modulator's name.
        const auto subject =
            property != nullptr ? modulator->getPropertyForScript(*property).toString() : modulator->getName();
        if (subject.matchesWildcard(pattern, ignoreCase))
            table[i + 1] = guarded(modulator);
        else
            table[i + 1] = 0;
    }
    return table;
}

luabind::object getModulatorsWildcard(const Panel& panel, const juce::String& pattern, bool ignoreCase,
                                      lua_State* state)
{
    return wildcard(panel, pattern, nullptr, ignoreCase, state);
}

luabind::object getModulatorsWildcardOf(const Panel& panel, const juce::String& pattern, const juce::String& property,
                                        bool ignoreCase, lua_State* state)
{
    // The address of the property is used only during this call, so pointing at the argument is
    // enough.
    return wildcard(panel, pattern, &property, ignoreCase, state);
}

/** No Lua class is registered for the comparator: scripts get an opaque handle. */
luabind::object getInputComparator(const Panel& panel, lua_State* state)
{
    lua_pushlightuserdata(state, &panel.getInputComparator());
    // The luabind object keeps its own reference to the value, so the stack slot can be popped
    // below, which leaves the stack as it was found.
    luabind::object handle(luabind::from_stack(state, -1));
    lua_pop(state, 1);
    return handle;
}

/** Each value at byte index × size, least significant byte first; every skipped modulator shortens the block by
    one byte, whatever the size. */
LMemoryBlock valuesAsData(const Panel& panel, const juce::String& indexProperty, int firstIndex, int endIndex,
                          bool ranged, int bytesPerValue, bool mapped)
{
    // The block is sized by the number of modulators, not by the largest index, so an index at or
    // above this count has no room in it.
    const int count = panel.getNumModulators();
    // A size below one would make the byte count zero or negative, so both cases give an empty
    // block.
    if (bytesPerValue < 1 || count == 0)
        return {};

    // The product is formed in double, so a huge bytesPerValue cannot overflow an int before the
    // limit is checked; the size_t product below comes only after that check.
    NuvraScriptLimits::checkSize("NuvraPanel:getModulatorValuesAsData", double(count) * bytesPerValue,
                                 double(NuvraScriptLimits::maxBlockBytes), "bytes");
    const size_t size = (size_t) count * (size_t) bytesPerValue;
    // Zero-filled, because places that no modulator claims are never written and must read as 0.
    juce::MemoryBlock block(size, true);
    int skipped = 0;

    for (int i = 0; i < count; ++i)
    {
        auto* modulator = panel.getModulatorByIndex(i);
        // A null modulator gets -1 and so joins those with a negative index in the skip below.
        const int index = modulator != nullptr ? (int) modulator->getPropertyForScript(indexProperty) : -1;

        // The end of the range is exclusive: 2 to 5 accepts the indices 2, 3 and 4. Without a
        // range only negative indices are refused.
        if (modulator == nullptr || index < 0 || (ranged && (index < firstIndex || index >= endIndex)))
        {
            ++skipped;
            continue;
        }

        const auto& processor = modulator->getProcessor();
        const int value = mapped ? processor.getValueMapped() : processor.getValue();
        for (int byte = 0; byte < bytesPerValue; ++byte)
        {
            // Index 3 with two bytes per value writes offsets 6 and 7. When two modulators share
            // an index, the later one overwrites the earlier.
            const size_t at = (size_t) index * (size_t) bytesPerValue + (size_t) byte;
            // An index past the end is dropped without being counted as skipped. The value 300
            // (0x12C) is stored as 0x2C, 0x01; from the fifth byte on zeros are written, since
            // shifting a 32-bit value by 32 or more is undefined.
            if (at < size)
                block[at] = (char) (byte < 4 ? ((juce::uint32) value >> (8 * byte)) & 0xff : 0);
        }
    }

    // This cannot go below zero: at most count modulators are skipped and size is at least count.
    // Four modulators at two bytes with one skipped leave 8 - 1 = 7 bytes, cut from the end.
    block.setSize(size - (size_t) skipped);
    return LMemoryBlock(std::move(block));
}

LMemoryBlock getValuesAsData(const Panel& panel, const juce::String& indexProperty, int, int bytesPerValue, bool mapped)
{
    // The unnamed encoding argument is accepted but ignored. The two zeros are unused as well,
    // because the range is switched off.
    return valuesAsData(panel, indexProperty, 0, 0, false, bytesPerValue, mapped);
}

LMemoryBlock getValuesAsDataOfTree(const Panel& panel, const juce::ValueTree&, const juce::String& indexProperty,
                                   int encoding, int bytesPerValue, bool mapped)
{
    // The tree is ignored: the values come from the panel's modulators, as in the overload without
    // it.
    return getValuesAsData(panel, indexProperty, encoding, bytesPerValue, mapped);
}

LMemoryBlock getValuesAsDataInRange(const Panel& panel, const juce::String& indexProperty, int, int firstIndex,
                                    int endIndex, int bytesPerValue, bool mapped)
{
    // Here both bounds count, and indices still count from the start of the block, so the first
    // index of the range does not move to offset 0.
    return valuesAsData(panel, indexProperty, firstIndex, endIndex, true, bytesPerValue, mapped);
}

void setValuesFromData(Panel& panel, const juce::MemoryBlock& data, const juce::String& indexProperty, int,
                       int indexOffset, int bytesPerValue, bool mapped)
{
    // Must come before the division below, which would otherwise divide by zero or by a negative
    // number turned into a huge size.
    if (bytesPerValue < 1)
        return;

    const auto* bytes = static_cast<const juce::uint8*>(data.getData());
    // Whole values only: 7 bytes at two per value give three values, and the last byte is left
    // unread.
    const size_t values = data.getSize() / (size_t) bytesPerValue;

    for (size_t i = 0; i < values; ++i)
    {
        // The place in the block selects the modulator: with an offset of 10, the third value goes
        // to the one whose property is 12.
        const auto found = panel.getModulatorsWithProperty(indexProperty, indexOffset + (int) i);
        // A gap uses up its bytes all the same, so later values keep their places.
        if (found.isEmpty())
            continue;

        auto* modulator = found.getFirst();
        // Static modulators keep their value even when the data holds one for them.
        if ((bool) modulator->getProperty(Ids::modulatorIsStatic))
            continue;

        juce::uint32 value = 0;
        // Rebuilds the value from its low byte up: 0x2C, 0x01 gives 300. Bytes after the fourth
        // are ignored. Shorter values are not sign-extended, so a single 0xFF reads as 255, and
        // only four bytes can carry a negative number.
        for (int byte = 0; byte < bytesPerValue && byte < 4; ++byte)
            value |= (juce::uint32) bytes[i * (size_t) bytesPerValue + (size_t) byte] << (8 * byte);

        auto& processor = modulator->getProcessor();
        // Mapped data holds mapped values, while the processor takes a position, so it is
        // converted first.
        const int position = mapped ? processor.getIndexForMappedValue((int) value) : (int) value;
        // Neither forced nor sent out: force is false and mute is true, so loading a block of
        // values is muted for each modulator.
        processor.setValue({position, changedByLua}, false, true);
    }
}

void dumpDebugData(Panel&) {}
} // namespace

void registerPanel(lua_State* state)
{
    using luabind::value;

    luabind::class_<Panel, NuvraLuaObject> panel("NuvraPanel");
    // The lua_State parameter that some of these functions take is filled in by luabind; scripts
    // do not pass it.
    panel.def("getModulatorByName", getModulatorByName)
        .def("getModulator", getModulatorByName)
        .def("getModulatorByIndex", getModulatorByIndex)
        .def("getNumModulators", &Panel::getNumModulators)
        .def("sendMidiMessageNow", sendMessageNow)
        .def("sendMidi", sendMessage)
        .def("sendMidi", static_cast<Send<juce::MidiMessage>>(&Panel::sendMidi))
        .def("sendMidi", static_cast<Send<juce::MidiBuffer>>(&Panel::sendMidi))
        .def("getPanelEditor", getPanelEditor)
        .def("getRestoreState", &Panel::getRestoreState)
        .def("getBootstrapState", &Panel::getBootstrapState)
        .def("isRestoring", &Panel::getRestoreState)
        .def("setRestoreState", &Panel::setRestoreState)
        .def("setProgramState", &Panel::setProgramState)
        .def("getProgramState", &Panel::getProgramState)
        .def("getComponent", getComponent)
        .def("getGlobalVariable", &Panel::getGlobalVariable)
        .def("setGlobalVariable", &Panel::setGlobalVariable)
        .def("getCanvas", getCanvas);

    // Must run before the class is handed to the module at the end, as it adds its look-ups to
    // this same class object.
    addTypedLookups(panel);

    // The number overload and the text overload share a name; luabind chooses between them by the
    // type of the Lua value.
    panel.def("getModulatorWithProperty", getModulatorWithNumber)
        .def("getModulatorWithProperty", getModulatorWithText)
        .def("getModulatorsWithProperty", getModulatorsWithProperty)
        .def("getModulatorsWildcard", getModulatorsWildcard)
        .def("getModulatorsWildcard", getModulatorsWildcardOf)
        .def("getInputComparator", getInputComparator)
        .def("getModulatorValuesAsData", getValuesAsData)
        .def("getModulatorValuesAsData", getValuesAsDataOfTree)
        .def("getModulatorValuesAsData", getValuesAsDataInRange)
        .def("setModulatorValuesFromData", setValuesFromData)
        .def("dumpDebugData", dumpDebugData);

    // These numbers are written out here and so form part of what scripts see; the notification
    // and file types further down take theirs from the C++ enumerators.
    panel.enum_("NuvraInstance")[value("InstanceSingle", 0), value("InstanceMulti", 1),
                                 value("InstanceSingleRestriced", 2), value("InstanceSingleEngine", 3),
                                 value("InstanceMultiEngine", 4), value("InstanceSingleRestrictedEngine", 5)];

    panel.enum_("NuvraByteSplit")[value("SplitNone", 0), value("Split4Bits", 1), value("Split7Bits", 2),
                                  value("Split8Bits", 3)];

    panel.enum_("NuvraByteEncoding")[value("EncodeNormal", 0), value("EncodeMSBFirst", 1), value("EncodeLSBFirst", 2),
                                     value("EncodeDSI", 3)];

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
