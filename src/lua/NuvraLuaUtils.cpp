/*
 * Packs bytes into a 7-bit form and back, opens dialogs and file choosers, lists MIDI port names
 * and splits the version text, then binds all this to Lua. The dialog functions pass the calling
 * Lua state through LuaScriptContext::servedBy() into a NuvraDialogs request. Those that hand an
 * answer back go through requireMessageThread() first, so a call from another thread throws before
 * any dialog opens. registerLuaUtils() has to register the class before it can copy the static
 * functions to where instances look them up.
 */
#include "lua/NuvraLuaUtils.h"

#include "lua/LuaIncludes.h"
#include "lua_bindings/LMemoryBlock.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaScriptContext.h"
#include "midi/NuvraMidiPorts.h"
#include "shared/NuvraDialogs.h"

#include <cstdlib>
#include <luabind/detail/class_rep.hpp>

namespace
{
// Seven, because the leading byte must keep its own bit 7 clear and so has room for the top bits
// of seven data bytes. A full packet takes packetSize + 1 = 8 bytes.
constexpr int packetSize = 7;

/** A nested message loop on another thread would wait for the message thread, which may be waiting for this one's
    Lua call lock. The error reaches the script.
*/
void requireMessageThread(const char* function)
{
    if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
        throw std::runtime_error(std::string(function) + " can only be used on the message thread");
}

// Makes no thread check, unlike the functions that hand an answer back.
void showAlert(lua_State* caller, const juce::String& title, const juce::String& message, juce::MessageBoxIconType icon)
{
    NuvraDialogs::get().showAlert({title, message, {"OK"}, icon, {}, LuaScriptContext::servedBy(caller)});
}

juce::Array<juce::File> chooseFiles(lua_State* caller, NuvraDialogs::FileRequest::Kind kind, const juce::String& title,
                                    const juce::File& initial, const juce::String& patterns, bool useNativeDialog)
{
    // This one check covers all four file windows, so its error names the group and not the
    // function that the script called.
    requireMessageThread("utils file choosers");
    return NuvraDialogs::get().chooseFiles(
        {kind, title, initial, patterns, useNativeDialog, LuaScriptContext::servedBy(caller)});
}

// Keeps the order of the devices and does not merge equal names: two ports with the same name give
// two entries.
juce::StringArray namesOf(const juce::Array<juce::MidiDeviceInfo>& devices)
{
    juce::StringArray names;
    for (const auto& device : devices)
        names.add(device.name);

    return names;
}

// Reads the leading digits and stops at the first other character: "2.3" gives 2, and an empty
// text gives 0.
int versionNumber(const juce::String& part)
{
    return std::atoi(part.toRawUTF8());
}

const juce::String version(NUVRA_VERSION);

// Scripts get blocks of the Lua class MemoryBlock.
LMemoryBlock packed(const juce::MemoryBlock& data)
{
    return LMemoryBlock(NuvraLuaUtils::packDsiData(data));
}

LMemoryBlock unpacked(const juce::MemoryBlock& data)
{
    return LMemoryBlock(NuvraLuaUtils::unpackDsiData(data));
}
/** The binding library finds a class's static functions only through the class. Scripts also call them through the
    global utils, with a dot and without the object, so they go into the table that its instances look in too.
*/
void exposeStaticsOnInstances(lua_State* L, const char* className)
{
    lua_getglobal(L, className);
    // Null when the global is not a userdata, as before the class is registered; nothing is copied
    // then. The cast is unchecked, so className must name a luabind class. The global still refers
    // to the class after the pop, which keeps the pointer valid.
    auto* classRep = static_cast<luabind::detail::class_rep*>(lua_touserdata(L, -1));
    lua_pop(L, 1);

    if (classRep == nullptr)
        return;

    classRep->get_default_table(L);
    classRep->get_table(L);

    // Walks the default table, at -3 below the instance table and the key. The key is doubled
    // because lua_rawset pops one key with the value, while lua_next needs the other to go on. Raw
    // writes call no metamethods, and a name already in the instance table is replaced.
    for (lua_pushnil(L); lua_next(L, -3) != 0;)
    {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -4);
    }

    lua_pop(L, 2);
}
} // namespace

// Bit k of the leading byte is the top bit of data byte k. For example, 81 02 ff (hex) has top
// bits 1, 0, 1, so it becomes 05 01 02 7f. Eight input bytes make packets of 8 and 2 bytes, 10 in
// all.
juce::MemoryBlock NuvraLuaUtils::packDsiData(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const juce::uint8*>(data.getData());
    const auto size = data.getSize();

    // An empty input still gives its top-bits byte.
    juce::MemoryOutputStream out(size + size / packetSize + 1);

    size_t start = 0;
    // The body has to run once even for no data: count is then 0, so bytes is not read and a
    // single zero byte goes out.
    do
    {
        const auto count = std::min<size_t>(packetSize, size - start);
        juce::uint8 topBits = 0;
        for (size_t k = 0; k < count; ++k)
            topBits |= static_cast<juce::uint8>((bytes[start + k] >> 7) << k);

        out.writeByte(static_cast<char>(topBits));
        for (size_t k = 0; k < count; ++k)
            out.writeByte(static_cast<char>(bytes[start + k] & 0x7f));

        start += count;
    } while (start < size);

    return out.getMemoryBlock();
}

// Reverses packDsiData(): 05 01 02 7f (hex) gives 81 02 ff again. Empty input gives an empty
// block, and so does a lone leading byte.
juce::MemoryBlock NuvraLuaUtils::unpackDsiData(const juce::MemoryBlock& packedData)
{
    const auto* bytes = static_cast<const juce::uint8*>(packedData.getData());
    const auto size = packedData.getSize();
    juce::MemoryOutputStream out(size);

    for (size_t start = 0; start < size; start += packetSize + 1)
    {
        const auto topBits = bytes[start];
        // Cannot wrap below zero, since start < size leaves at least the leading byte. The last
        // packet may be short: with 10 packed bytes, the second starts at 8 and holds 10 - 8 - 1 =
        // 1 data byte.
        const auto count = std::min<size_t>(packetSize, size - start - 1);

        for (size_t k = 0; k < count; ++k)
        {
            const auto topBit = static_cast<juce::uint8>(((topBits >> k) & 1) << 7);
            out.writeByte(static_cast<char>(bytes[start + 1 + k] | topBit));
        }
    }

    return out.getMemoryBlock();
}

void NuvraLuaUtils::warnWindow(lua_State* caller, const juce::String& title, const juce::String& message)
{
    showAlert(caller, title, message, juce::MessageBoxIconType::WarningIcon);
}

void NuvraLuaUtils::infoWindow(lua_State* caller, const juce::String& title, const juce::String& message)
{
    showAlert(caller, title, message, juce::MessageBoxIconType::InfoIcon);
}

bool NuvraLuaUtils::questionWindow(lua_State* caller, const juce::String& title, const juce::String& message,
                                   const juce::String& button1, const juce::String& button2)
{
    requireMessageThread("questionWindow");
    // Only the result 0 counts as true; button1 has index 0 in the list.
    return NuvraDialogs::get().ask({title,
                                    message,
                                    {button1, button2},
                                    juce::MessageBoxIconType::QuestionIcon,
                                    {},
                                    LuaScriptContext::servedBy(caller)}) == 0;
}

juce::File NuvraLuaUtils::openFileWindow(lua_State* caller, const juce::String& title, const juce::File& initial,
                                         const juce::String& patterns, bool useNativeDialog)
{
    // juce::Array returns a default-made element for an index out of range, so an empty array
    // gives juce::File() here and in the two functions below.
    return chooseFiles(caller, NuvraDialogs::FileRequest::openFile, title, initial, patterns, useNativeDialog)[0];
}

juce::File NuvraLuaUtils::saveFileWindow(lua_State* caller, const juce::String& title, const juce::File& initial,
                                         const juce::String& patterns, bool useNativeDialog)
{
    return chooseFiles(caller, NuvraDialogs::FileRequest::saveFile, title, initial, patterns, useNativeDialog)[0];
}

juce::File NuvraLuaUtils::getDirectoryWindow(lua_State* caller, const juce::String& title, const juce::File& initial)
{
    return chooseFiles(caller, NuvraDialogs::FileRequest::chooseFolder, title, initial, {}, true)[0];
}

void NuvraLuaUtils::openMultipleFilesWindow(lua_State* caller, const juce::String& title, const juce::File& initial,
                                            const juce::String& patterns, bool useNativeDialog,
                                            const luabind::object& target)
{
    const auto files =
        chooseFiles(caller, NuvraDialogs::FileRequest::openFiles, title, initial, patterns, useNativeDialog);

    // Checked only after the dialog has closed, so with another kind of target the user still
    // chooses but the files are dropped.
    if (luabind::type(target) != LUA_TTABLE)
        return;

    // Lua counts from 1, hence i + 1. The table is not cleared first: storing two files in a table
    // of three leaves the third entry.
    for (int i = 0; i < files.size(); ++i)
        target[i + 1] = files[i];
}

juce::String NuvraLuaUtils::askForTextInputWindow(lua_State* caller, const juce::String& title,
                                                  const juce::String& message, const juce::String& initialText,
                                                  const juce::String& onScreenLabel, bool isPassword,
                                                  const juce::String& button1, const juce::String& button2)
{
    requireMessageThread("askForTextInputWindow");
    const NuvraDialogs::Message box{title,
                                    message,
                                    {button1, button2},
                                    juce::MessageBoxIconType::QuestionIcon,
                                    {},
                                    LuaScriptContext::servedBy(caller)};
    return NuvraDialogs::get().askForText({box, initialText, onScreenLabel, isPassword}).second;
}

juce::StringArray NuvraLuaUtils::getMidiInputDevices()
{
    return namesOf(NuvraMidiPorts::get().listInputs());
}

juce::StringArray NuvraLuaUtils::getMidiOutputDevices()
{
    return namesOf(NuvraMidiPorts::get().listOutputs());
}

int NuvraLuaUtils::getVersionMajor()
{
    return versionNumber(version.upToFirstOccurrenceOf(".", false, false));
}

int NuvraLuaUtils::getVersionMinor()
{
    // Hands over all that follows the first dot and relies on versionNumber() to stop at the next
    // one: "1.2.3" passes "2.3" and gives 2.
    return version.containsChar('.') ? versionNumber(version.fromFirstOccurrenceOf(".", false, false)) : 0;
}

int NuvraLuaUtils::getVersionRevision()
{
    return versionNumber(version.fromLastOccurrenceOf(".", false, false));
}

juce::String NuvraLuaUtils::getVersionString()
{
    return version;
}

void registerLuaUtils(lua_State* state)
{
    using Utils = NuvraLuaUtils;

    luabind::class_<Utils> utils("NuvraLuaUtils");
    // Functions in scope become static ones of the Lua class, called without an object. luabind
    // fills in a lua_State* parameter itself, so scripts do not pass the caller.
    utils.scope[luabind::def("unpackDsiData", unpacked), luabind::def("packDsiData", packed),
                luabind::def("warnWindow", &Utils::warnWindow), luabind::def("infoWindow", &Utils::infoWindow),
                luabind::def("questionWindow", &Utils::questionWindow),
                luabind::def("openFileWindow", &Utils::openFileWindow)];
    // The one non-static member, so it is bound with def() and a script must call it on an
    // instance, with a colon.
    utils.def("openMultipleFilesWindow", &Utils::openMultipleFilesWindow);
    utils.scope[luabind::def("saveFileWindow", &Utils::saveFileWindow),
                luabind::def("getDirectoryWindow", &Utils::getDirectoryWindow),
                luabind::def("askForTextInputWindow", &Utils::askForTextInputWindow),
                luabind::def("getMidiInputDevices", &Utils::getMidiInputDevices),
                luabind::def("getMidiOutputDevices", &Utils::getMidiOutputDevices),
                luabind::def("getVersionMajor", &Utils::getVersionMajor),
                luabind::def("getVersionMinor", &Utils::getVersionMinor),
                luabind::def("getVersionRevision", &Utils::getVersionRevision),
                luabind::def("getVersionString", &Utils::getVersionString), luabind::def("getPi", &Utils::getPi)];

    luabind::module(state)[utils];
    // Must follow the registration above, which creates the global that this looks up.
    exposeStaticsOnInstances(state, "NuvraLuaUtils");
}
