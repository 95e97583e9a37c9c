/*
 * Puts closures that check the calling thread in place of bound functions, directly in the binding
 * library's class tables. guardFrameworkComponents picks registered classes by their ancestors,
 * sorts them and hands each to guardClass, which passes both tables of the class to guardTable. A
 * scratch table keyed by the original function lives through the run, so that classes sharing a
 * function also share its wrapper. checkedCall is what a script then reaches, and
 * pushUncheckedFunction gets the original back out of it.
 */
#include "lua_bindings/MessageThreadCalls.h"

#include "lua/LuaIncludes.h"
#include "lua/bindings/MessageThreadGuard.h"

#include <algorithm>
#include <cstring>
#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/lua_include.hpp>
#include <luabind/make_function.hpp>
#include <vector>

namespace
{
namespace lb = luabind::detail;

/** Upvalues: the bound function and its name for the error. Holds nothing of C++ where Lua may raise an error. */
int checkedCall(lua_State* L)
{
    if (!isOnMessageThread())
    {
        // The message is put together on the Lua stack, so no C++ string is alive when lua_error
        // leaves the function.
        lua_pushvalue(L, lua_upvalueindex(2));
        lua_pushstring(L, messageThreadOnly);
        lua_concat(L, 2);
        return lua_error(L);
    }

    // With n arguments the insert makes n + 1 values, so the count passed on is n again. After the
    // call only the results are left, and gettop counts them.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

bool derives(const lb::class_rep* rep, const lb::class_rep* base)
{
    if (rep == base)
        return true;
    return std::any_of(rep->bases().begin(), rep->bases().end(),
                       [base](const lb::class_rep* parent) { return derives(parent, base); });
}

// The longest chain counts: a class with no bases is 0, its child 1. A class is thus deeper than
// each of its bases, which the sort in guardFrameworkComponents relies on.
int depth(const lb::class_rep* rep)
{
    int deepest = 0;
    for (const auto* parent : rep->bases())
        deepest = std::max(deepest, depth(parent) + 1);
    return deepest;
}

bool opensMenu(const char* name)
{
    for (const char* call : {"show", "showAt", "showMenu", "showMenuAsync", "dismissAllActiveMenus"})
        if (std::strcmp(name, call) == 0)
            return true;
    return false;
}

/** Replaces the bound functions of the table at the top. The same function, copied into a derived class's table,
    gets the same checked one, named after the class that registered it; the table of those is at `made`. */
void guardTable(lua_State* L, int made, const char* className, const char* separator, bool menuCallsOnly)
{
    const int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0)
    {
        // The key's type is tested first because lua_tostring would turn a number key into a
        // string in place and upset lua_next.
        if (lua_type(L, -2) == LUA_TSTRING && lb::is_luabind_function(L, -1))
        {
            const char* name = lua_tostring(L, -2);
            if (std::strncmp(name, "__", 2) != 0 && (!menuCallsOnly || opensMenu(name)))
            {
                lua_pushvalue(L, -1);
                lua_rawget(L, made);
                if (lua_isnil(L, -1))
                {
                    // Not met before: upvalue 1 becomes the function and upvalue 2 its name, the
                    // order in which checkedCall reads them.
                    lua_pop(L, 1);
                    lua_pushvalue(L, -1);
                    lua_pushfstring(L, "%s%s%s", className, separator, name);
                    lua_pushcclosure(L, checkedCall, 2);
                    lua_pushvalue(L, -2);
                    lua_pushvalue(L, -2);
                    lua_rawset(L, made);
                }
                // Replacing the value of a key that is there keeps the traversal valid.
                lua_pushvalue(L, -3);
                // The stack goes from key, function, wrapper to key, function, key, wrapper. The
                // set takes the last two, and the pop below leaves the key for lua_next.
                lua_insert(L, -2);
                lua_rawset(L, table);
            }
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

void guardClass(lua_State* L, int made, const lb::class_rep* rep, bool menuCallsOnly)
{
    const char* name = rep->name() != nullptr ? rep->name() : "?";
    rep->get_table(L);
    guardTable(L, made, name, ":", menuCallsOnly);
    rep->get_default_table(L);
    guardTable(L, made, name, ".", menuCallsOnly);
}

const lb::class_rep* find(lua_State* L, const std::type_info& type)
{
    return lb::class_registry::get_registry(L)->find_class(luabind::type_id(type));
}
} // namespace

void guardFrameworkComponents(lua_State* L)
{
    const std::vector<const lb::class_rep*> wholeClasses{
        find(L, typeid(juce::Component)), find(L, typeid(juce::ComponentPeer)), find(L, typeid(juce::DropShadower))};
    const auto* menu = find(L, typeid(juce::PopupMenu));

    std::vector<std::pair<const lb::class_rep*, bool>> classes;
    for (const auto& [type, rep] : lb::class_registry::get_registry(L)->get_classes())
    {
        if (rep == nullptr || rep->get_class_type() != lb::class_rep::cpp_class)
            continue;
        // This test comes before the menu test, so a class with both kinds of ancestor has all its
        // methods checked.
        if (std::any_of(wholeClasses.begin(), wholeClasses.end(),
                        [rep = rep](const lb::class_rep* root) { return root != nullptr && derives(rep, root); }))
            classes.emplace_back(rep, false);
        else if (menu != nullptr && derives(rep, menu))
            classes.emplace_back(rep, true);
    }

    // Bases first, so that an inherited method is named after the class that has it.
    std::stable_sort(classes.begin(), classes.end(),
                     [](const auto& a, const auto& b) { return depth(a.first) < depth(b.first); });

    lua_newtable(L);
    const int made = lua_gettop(L);
    for (const auto& [rep, menuCallsOnly] : classes)
        guardClass(L, made, rep, menuCallsOnly);
    lua_pop(L, 1);
}

void guardFrameworkClass(lua_State* L, const std::type_info& type)
{
    if (const auto* rep = find(L, type))
    {
        lua_newtable(L);
        guardClass(L, lua_gettop(L), rep, false);
        lua_pop(L, 1);
    }
}

void pushUncheckedFunction(lua_State* L, int index)
{
    if (lua_tocfunction(L, index) == checkedCall)
        lua_getupvalue(L, index, 1);
    else
        lua_pushvalue(L, index);
}
