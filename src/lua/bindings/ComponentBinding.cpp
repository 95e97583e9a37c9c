#include "components/NuvraComponent.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "midi/NuvraModulator.h"

namespace
{
LuaGuardedPointer<NuvraModulator> getOwner(NuvraComponent& component)
{
    return guarded(&component.getOwner());
}
} // namespace

void registerComponent(lua_State* state)
{
    luabind::class_<NuvraComponent, luabind::bases<NuvraLuaObject, juce::Component>> component("NuvraComponent");
    component.def("getOwner", getOwner);

    luabind::module(state)[component];
}
