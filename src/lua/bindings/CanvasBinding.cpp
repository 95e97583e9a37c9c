#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "panel_editor/NuvraPanelCanvas.h"

void registerPanelCanvas(lua_State* state)
{
    luabind::module(state)[luabind::class_<NuvraPanelCanvas, juce::Component>("NuvraPanelCanvas")];
}
