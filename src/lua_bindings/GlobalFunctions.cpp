#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "plugin/NuvraLog.h"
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
} // namespace

void registerGlobalFunctions(lua_State* state)
{
    for (const auto* name : {"_debug", "_DBG", "print_d", "print_debug"})
        luabind::module(state)[luabind::def(name, logText)];

    luabind::module(state)[luabind::def("console", logEscapedText)];
}
