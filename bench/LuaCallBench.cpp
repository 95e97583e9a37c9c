#include "Floor.h"
#include "support/LuaSupport.h"
#include "support/PanelTest.h"

#include <luabind/lua_include.hpp>

/** One value-change callback. The floor is a bare lua_pcall of the same function with a ready-made modulator. */
static void LuaValueChangeCallback(benchmark::State& state)
{
    PanelRig rig;
    auto* modulator = &rig.addModulator("cutoff");
    auto& methods = rig.panel.getMethodManager();
    auto* lua = rig.panel.getLuaManager()->getLuaState();

    NuvraLuaMethodSlot slot;
    slot.bind(&addLuaMethod(rig.panel, "changed",
                            "function changed(mod, value, source) last = mod; sum = value + source end"));
    methods.call(slot, modulator, 0, 0);

    lua_getglobal(lua, "changed");
    lua_getglobal(lua, "last");

    measureAgainstFloor(
        state, [&] { methods.call(slot, modulator, 64, 4); },
        [&]
        {
            lua_pushvalue(lua, 1);
            lua_pushvalue(lua, 2);
            lua_pushinteger(lua, 64);
            lua_pushinteger(lua, 4);
            lua_pcall(lua, 3, 0, 0);
        });

    if (!slot.isCallable())
        state.SkipWithError(methods.getLastError().toRawUTF8());
}
BENCHMARK(LuaValueChangeCallback);
