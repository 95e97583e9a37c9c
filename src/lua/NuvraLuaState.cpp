#include "lua/NuvraLuaState.h"

#include "lua/LuaIncludes.h"
#include "lua_bindings/UsbModule.h"
#include "shared/LuaUtilities.h"

#include <luabind/class_info.hpp>
#include <mutex>

namespace
{
void openLibraries(lua_State* L, std::initializer_list<luaL_Reg> libraries)
{
    for (const auto& library : libraries)
    {
        lua_pushcfunction(L, library.func);
        lua_pushstring(L, library.name);
        lua_call(L, 1, 0);
    }
}

void openMainLibraries(lua_State* L)
{
    luaL_openlibs(L);
    openLibraries(L, {{"bit", luaopen_bit}, {"usb", luaopen_usb}});
}

void openSecondLibraries(lua_State* L)
{
    openLibraries(L, {{"base", luaopen_base},
                      {"table", luaopen_table},
                      {"string", luaopen_string},
                      {"math", luaopen_math},
                      {"debug", luaopen_debug},
                      {"package", luaopen_package},
                      {"bit", luaopen_bit}});
}

int keepFunction(lua_State* L, lua_CFunction function)
{
    lua_pushcfunction(L, function);
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

juce::String errorValueAsText(lua_State* L)
{
    // Not lua_tostring for a number: it allocates, which can run a finaliser that raises another error.
    if (lua_type(L, -1) == LUA_TNUMBER)
        return juce::String::formatted(LUA_NUMBER_FMT, lua_tonumber(L, -1));

    if (lua_type(L, -1) != LUA_TSTRING)
        return {};

    // Scripts can raise any bytes; this copes with those that are not UTF-8.
    size_t size = 0;
    const auto* bytes = lua_tolstring(L, -1, &size);
    return juce::String::createStringFromData(bytes, (int) size);
}
} // namespace

NuvraLuaState::NuvraLuaState(Kind kind) : state(luaL_newstate())
{
    if (state == nullptr)
        throw std::bad_alloc();

    if (kind == Kind::main)
        openMainLibraries(state);
    else
        openSecondLibraries(state);

    luabind::open(state);
    luabind::bind_class_info(state);

    // One setting for the whole process, which the threads of other panels may be reading.
    static std::once_flag handlerInstalled;
    std::call_once(handlerInstalled, luabind::set_pcall_callback, add_file_and_line);

    jobRunner = keepFunction(state, runJob);
    errorHandler = keepFunction(state, add_file_and_line);

    lua_newtable(state);
    lua_newtable(state);
    lua_pushliteral(state, "v");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    reusedInstances = luaL_ref(state, LUA_REGISTRYINDEX);

    // Never nil, so that the slot stays where it is.
    lua_pushboolean(state, false);
    lastReused = luaL_ref(state, LUA_REGISTRYINDEX);
}

NuvraLuaState::~NuvraLuaState()
{
    lua_close(state);
}

void NuvraLuaState::pushErrorHandler()
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, errorHandler);
}

bool NuvraLuaState::pushReusedInstance(const void* key)
{
    if (key == lastReusedKey)
    {
        lua_rawgeti(state, LUA_REGISTRYINDEX, lastReused);
        return true;
    }

    lua_rawgeti(state, LUA_REGISTRYINDEX, reusedInstances);
    lua_rawgetp(state, -1, key);
    lua_remove(state, -2);

    if (lua_isnil(state, -1))
        return false;

    // Into a slot that exists already, which takes no allocation.
    lua_pushvalue(state, -1);
    lua_rawseti(state, LUA_REGISTRYINDEX, lastReused);
    lastReusedKey = key;
    return true;
}

void NuvraLuaState::keepReusedInstance(const void* key)
{
    lua_pushvalue(state, -1);
    lua_rawseti(state, LUA_REGISTRYINDEX, lastReused);
    lastReusedKey = key;

    lua_rawgeti(state, LUA_REGISTRYINDEX, reusedInstances);
    lua_insert(state, -2);
    lua_rawsetp(state, -2, key);
    lua_pop(state, 1);
}

std::optional<juce::String> NuvraLuaState::call(int numArguments, int numResults)
{
    const int handlerIndex = lua_gettop(state) - numArguments - 1;

    if (lua_pcall(state, numArguments, numResults, handlerIndex) == 0)
        return {};

    return errorValueAsText(state);
}

int NuvraLuaState::runJob(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TLIGHTUSERDATA);
    auto& job = *static_cast<Job*>(lua_touserdata(L, 1));
    lua_settop(L, 0);

    try
    {
        job.run(job.body, L);
    }
    catch (const std::exception& exception)
    {
        job.error = exception.what();
    }

    return 0;
}

std::optional<juce::String> NuvraLuaState::run(Job job)
{
    if (!lua_checkstack(state, 2))
        return "stack overflow";

    lua_rawgeti(state, LUA_REGISTRYINDEX, jobRunner);
    lua_pushlightuserdata(state, &job);

    if (lua_pcall(state, 1, 0, 0) != 0)
    {
        job.error = errorValueAsText(state);
        lua_pop(state, 1);
    }

    return std::move(job.error);
}
