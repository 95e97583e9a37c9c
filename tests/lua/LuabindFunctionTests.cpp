#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaState.h"

#include <gtest/gtest.h>

// How the binding library files a function under a name: a second function under a name that holds one of its
// functions joins it as an overload, anything else under the name is replaced, and the chain of overloads stays
// alive as long as the newest one.

namespace
{
int one(int a)
{
    return a;
}

int two(int a, int b)
{
    return a + b;
}

int three(int a, int b, int c)
{
    return a + b + c;
}

struct Counter
{
    Counter() = default;
    explicit Counter(int start) : count(start) {}

    int count = 0;
    int add(int step) { return count += step; }
    int addTwice(int step, int times) { return count += step * times; }
};

struct LuabindFunctions : ::testing::Test
{
    NuvraLuaState lua{NuvraLuaState::Kind::main};
    lua_State* L = lua.get();

    /** The chunk's first result as text, or "error: " and the error's text. */
    std::string run(const char* code)
    {
        std::string result;
        const auto error = lua.protect(
            [&](lua_State* state)
            {
                if (luaL_loadstring(state, code) != 0)
                    lua_error(state);

                lua_call(state, 0, 1);
                result = lua_isnil(state, -1) ? "nil" : asText(state);
            });
        return error ? "error: " + error->toStdString() : result;
    }

    static const char* asText(lua_State* state)
    {
        lua_getglobal(state, "tostring");
        lua_insert(state, -2);
        lua_call(state, 1, 1);
        return lua_tostring(state, -1);
    }

    void registerGlobals()
    {
        luabind::module(L)[luabind::def("f", &one), luabind::def("f", &two)];
        luabind::module(L)[luabind::def("f", &three)];

        // The library's own way of filing a function it made.
        for (const auto& function : {luabind::make_function(L, &one), luabind::make_function(L, &two)})
            luabind::detail::add_overload(luabind::globals(L), "g", function);

        luabind::module(L)[luabind::class_<Counter>("Counter")
                               .def(luabind::constructor<>())
                               .def(luabind::constructor<int>())
                               .def("add", &Counter::add)
                               .def("add", &Counter::addTwice)];
    }
};
} // namespace

TEST_F(LuabindFunctions, OverloadsUnderOneNameAreChosenByTheirArguments)
{
    const int top = lua_gettop(L);
    registerGlobals();
    EXPECT_EQ(lua_gettop(L), top);

    struct Case
    {
        const char* code;
        std::string expected;
    };

    for (const auto& [code, expected] : std::initializer_list<Case>{
             {"return f(4)", "4"},
             {"return f(4, 5)", "9"},
             {"return f(4, 5, 6)", "15"},
             {"local c = Counter() c:add(2) return c:add(3, 4)", "14"},
             {"return Counter(10):add(1)", "11"},
             {"return g(1) + g(1, 2)", "4"},
         })
        EXPECT_EQ(run(code), expected) << code;
}

TEST_F(LuabindFunctions, ACallThatNoOverloadTakesListsEveryCandidateUnderTheName)
{
    registerGlobals();

    const auto error = run("return f('no', 'such', 'call', 'here')");
    EXPECT_NE(error.find("No matching overload found, candidates:"), std::string::npos) << error;

    int candidates = 0;
    for (auto at = error.find("\n"); at != std::string::npos; at = error.find("\n", at + 1))
        ++candidates;
    EXPECT_EQ(candidates, 3) << error;

    const auto methodError = run("return Counter():add()");
    EXPECT_NE(methodError.find("add("), std::string::npos) << methodError;
}

TEST(LuabindFunctionNames, AValueThatIsNotABoundFunctionIsReplacedRatherThanJoined)
{
    for (const auto* before : {"f = 5", "f = function() return 'lua' end", "f = false", "f = nil"})
    {
        NuvraLuaState lua{NuvraLuaState::Kind::second};
        auto* L = lua.get();
        ASSERT_EQ(luaL_dostring(L, before), 0) << before;
        luabind::module(L)[luabind::def("f", &one)];

        lua_getglobal(L, "f");
        lua_pushinteger(L, 7);
        ASSERT_EQ(lua_pcall(L, 1, 1, 0), 0) << before;
        EXPECT_EQ(lua_tointeger(L, -1), 7) << before;
        lua_pop(L, 1);

        // Had it been joined to what stood there, the error would list more than the one candidate.
        lua_getglobal(L, "f");
        lua_pushinteger(L, 1);
        lua_pushinteger(L, 2);
        ASSERT_NE(lua_pcall(L, 2, 1, 0), 0) << before;
        const std::string error = lua_tostring(L, -1);
        const auto firstLine = error.find('\n');
        ASSERT_NE(firstLine, std::string::npos) << error;
        EXPECT_EQ(error.find('\n', firstLine + 1), std::string::npos) << before << ": " << error;
        lua_pop(L, 1);
    }
}

// The older overloads are reachable only through the newest: collecting garbage must leave all of them callable.
TEST_F(LuabindFunctions, OlderOverloadsLiveAsLongAsTheNewestUnderTheName)
{
    registerGlobals();
    ASSERT_EQ(run("collectgarbage() collectgarbage() return 'collected'"), "collected");

    EXPECT_EQ(run("return f(1) + f(1, 2) + f(1, 2, 3)"), "10");
    EXPECT_EQ(run("local c = Counter() c:add(1) return c:add(2, 3)"), "7");

    // Once the name is overwritten, the whole chain goes with the last function, without harm to the state.
    EXPECT_EQ(run("f = nil collectgarbage() collectgarbage() return f"), "nil");
}
