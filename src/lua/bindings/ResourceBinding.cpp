#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "panel/NuvraPanelResourceManager.h"

void registerResources(lua_State* state)
{
    luabind::class_<NuvraPanelResourceManager> manager("NuvraPanelResourceManager");
    manager.def("getNumResources", &NuvraPanelResourceManager::getNumResources);

    luabind::module(state)[manager];
}
