#include "components/NuvraCustomComponent.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerCustomComponent(lua_State* state)
{
    // The base class's methods only: everything else the control does is the script's.
    luabind::module(state)[luabind::class_<NuvraCustomComponent, luabind::bases<NuvraComponent, NuvraLuaObject>>(
        "NuvraCustomComponent")];
}
