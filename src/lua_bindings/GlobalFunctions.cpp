#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "plugin/NuvraLog.h"
#include "plugin/NuvraNative.h"
#include "shared/LuaUtilities.h"

namespace
{
void logText(const juce::String& text)
{
    logAt(NuvraLog::Lua, text);
}

void logEscapedText(const juce::String& text)
{
    logText(escapeControlCharacters(text, true));
}

void registerNative(lua_State* state)
{
    using SendToWindow = juce::Result (NuvraNative::*)(const juce::KeyPress&, const juce::String&);
    using Send = juce::Result (NuvraNative::*)(const juce::KeyPress&);

    luabind::class_<NuvraNative> native("NuvraNative");
    native.def("sendKeyPressEvent", static_cast<SendToWindow>(&NuvraNative::sendKeyPressEvent))
        .def("sendKeyPressEvent", static_cast<Send>(&NuvraNative::sendKeyPressEvent));

    luabind::module(state)[native];
}
} // namespace

void registerGlobalFunctions(lua_State* state)
{
    for (const auto* name : {"_debug", "_DBG", "print_d", "print_debug"})
        luabind::module(state)[luabind::def(name, logText)];

    luabind::module(state)[luabind::def("console", logEscapedText)];
    registerNative(state);
}
