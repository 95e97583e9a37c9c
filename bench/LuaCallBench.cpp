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

/** A script finds a control by name in a 1,000-control panel and sets its value. The floor is a hash look-up of the
    same name and a store of the value. */
static void LuaFindAndSetModulator(benchmark::State& state)
{
    PanelRig rig;
    std::unordered_map<juce::String, NuvraModulator*> byName;
    for (int i = 0; i < 1000; ++i)
    {
        const auto name = "control" + juce::String(i);
        byName[name] = &rig.addModulator(name);
    }

    auto& lua = *rig.panel.getLuaManager();
    lua.runCode(R"(names = {} for i = 0, 999 do names[i + 1] = 'control' .. i end
                   function step(i) panel:getModulatorByName(names[i]):setValue(i % 128, false) end)");
    auto* L = lua.getLuaState();
    lua_getglobal(L, "step");

    std::vector<juce::String> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("control" + juce::String(i));
    std::vector<int> values(1000);

    int i = 0, j = 0;
    measureAgainstFloor(
        state,
        [&]
        {
            lua_pushvalue(L, 1);
            lua_pushinteger(L, i % 1000 + 1);
            lua_pcall(L, 1, 0, 0);
            ++i;
        },
        [&]
        {
            auto* found = byName.find(names[(size_t) (j % 1000)])->second;
            benchmark::DoNotOptimize(found);
            values[(size_t) (j % 1000)] = j % 128;
            ++j;
        });
    lua_settop(L, 0);
    deliverMessages();
}
BENCHMARK(LuaFindAndSetModulator);
