#include "lua_bindings/GraphicsFastCalls.h"

#include "lua_bindings/LuaConverters.h"

#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/exception_handler.hpp>

#include <stdexcept>
#include <utility>

// Lua is built from our own copy of 5.1, whose stack layout does not change: the hottest reads look at the stack
// slots themselves, where each API call would first resolve its index.
extern "C"
{
#include <lobject.h>
#include <lstate.h>
}

namespace
{
using juce::Graphics;
using luabind::detail::class_id;
using luabind::detail::object_rep;
using luabind::detail::registered_class;

/** Holds the context lent to a paint call, and none between calls. */
class LentContextHolder final : public luabind::detail::instance_holder
{
public:
    LentContextHolder() : instance_holder(false) {}

    std::pair<void*, int> get(const luabind::detail::cast_graph& casts, class_id target) const override
    {
        // As an emptied instance answers: matching nothing, it gives the overloads' errors.
        if (context == nullptr)
            return {nullptr, -1};

        if (target == registered_class<Graphics*>::id)
            return {&context, 0};

        // In brackets: Lua's headers define a macro of the name.
        return (casts.cast)(context, registered_class<Graphics>::id, target, registered_class<Graphics>::id, context);
    }

    void release() override
    {
        // As for any pointer that the library holds: a script cannot adopt it.
        throw std::runtime_error("luabind: smart pointer does not allow ownership transfer");
    }

    mutable Graphics* context = nullptr;
};

// Inside the instance's own buffer, so that making it takes no allocation besides the userdata.
static_assert(sizeof(LentContextHolder) <= 32);

/** A state's instance for lending contexts. Lives in a userdata that the registry keeps for the state's life. */
struct LentContexts
{
    object_rep* instance = nullptr;      // the one kept, once made
    LentContextHolder* holder = nullptr; // inside it
    const void* fastMetatable = nullptr; // which it leaves for good when a script stores a field in it
    int instanceReference = LUA_NOREF;   // the registry slot that keeps it
    int fastMetatableReference = LUA_NOREF;
};

/** The registry's key for a state's LentContexts. */
const char lentContextsKey = 0;

LentContexts* lentContextsIn(lua_State* L)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &lentContextsKey);
    auto* lent = static_cast<LentContexts*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return lent;
}

const Udata* blockOf(const object_rep* instance)
{
    return static_cast<const Udata*>(static_cast<const void*>(instance)) - 1;
}

/** A kept instance that a script stored no field in, so it looks as a fresh one would. */
bool isPristine(const LentContexts& lent)
{
    return blockOf(lent.instance)->uv.metatable == lent.fastMetatable;
}

// The binding library gives the instances of every class one metatable, whose __index is a C function: it looks in
// the instance's own fields, if a script stored any, then in the class table. A Graphics instance without fields
// changes to a copy of that metatable whose __index is the class table itself, which the VM reads without a call.

enum Upvalue
{
    overloadsUpvalue = 1, // what the class table held under the method's name
    fastMetatableUpvalue,
    sharedMetatableUpvalue,
    classTableUpvalue,
    lentContextsUpvalue, // the state's LentContexts, as a light userdata
    numUpvalues = lentContextsUpvalue
};

int upvalue(Upvalue which)
{
    return lua_upvalueindex(which);
}

/** The argument at a stack index from 1 to lua_gettop. */
const TValue* slot(lua_State* L, int index)
{
    return L->base + (index - 1);
}

object_rep* instanceOf(const TValue* value)
{
    return static_cast<object_rep*>(static_cast<void*>(rawuvalue(value) + 1));
}

/** The context found through the library's search between classes, which any holder answers. */
[[gnu::noinline]] Graphics* searchedContext(const object_rep& instance, bool changesContext)
{
    if (changesContext && instance.is_const())
        return nullptr;

    const auto [object, score] = instance.get_instance(registered_class<Graphics>::id);
    return score >= 0 ? static_cast<Graphics*>(object) : nullptr;
}

Graphics* heldContext(const object_rep& instance, bool changesContext)
{
    // A context lent to a paint method is held as a plain pointer, which its holder hands out at once when asked
    // for the pointer itself; any other holder, or an emptied instance, takes the search.
    if (const auto [held, score] = instance.get_instance(registered_class<Graphics*>::id);
        score == 0 && held != nullptr)
        if (auto* context = *static_cast<Graphics* const*>(held))
            return context;

    return searchedContext(instance, changesContext);
}

/** Any value at index 1 but an instance on the fast metatable. An instance of the library's is served as its
    overloads would serve it; one of this class without fields of its own takes the fast metatable on the way. */
[[gnu::noinline]] Graphics* contextOfOtherValue(lua_State* L, bool changesContext)
{
    if (L->top == L->base || !ttisuserdata(slot(L, 1)) || !lua_getmetatable(L, 1))
        return nullptr;

    const bool isInstance = lua_rawequal(L, -1, upvalue(sharedMetatableUpvalue)) != 0;
    lua_pop(L, 1);

    if (!isInstance)
        return nullptr;

    lua_getfenv(L, 1);
    const bool hasNoFields = lua_rawequal(L, -1, upvalue(classTableUpvalue)) != 0;
    lua_pop(L, 1);

    if (hasNoFields)
    {
        lua_pushvalue(L, upvalue(fastMetatableUpvalue));
        lua_setmetatable(L, 1);
    }

    return heldContext(*instanceOf(slot(L, 1)), changesContext);
}

/** Any value at index 1 but the lent instance holding a context. */
[[gnu::noinline]] Graphics* contextOfOtherInstance(lua_State* L, bool changesContext)
{
    if (L->top != L->base)
        if (const TValue* self = slot(L, 1);
            ttisuserdata(self) && uvalue(self)->metatable == hvalue(&curr_func(L)->c.upvalue[fastMetatableUpvalue - 1]))
            return heldContext(*instanceOf(self), changesContext);

    return contextOfOtherValue(L, changesContext);
}

/** The context that the instance at index 1 holds; null when it is none, is gone, or is const and the call changes
    it. */
[[gnu::always_inline]] inline Graphics* contextAt(lua_State* L, bool changesContext)
{
    // The context lent to a paint method, the common case, is read from our own holder.
    if (L->top != L->base)
        if (const TValue* self = slot(L, 1); ttisuserdata(self))
            if (const auto& lent =
                    *static_cast<const LentContexts*>(pvalue(&curr_func(L)->c.upvalue[lentContextsUpvalue - 1]));
                instanceOf(self) == lent.instance && lent.holder->context != nullptr)
                return lent.holder->context;

    return contextOfOtherInstance(L, changesContext);
}

/** lua_gettop, without resolving an index. */
int numValues(lua_State* L)
{
    return static_cast<int>(L->top - L->base);
}

/** The first field that a script stores makes the instance a table of its own, which the class table does not show:
    the instance goes back to the shared metatable for good. */
int storeField(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_setmetatable(L, 1);
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 0);
    return 0;
}

int callOverloads(lua_State* L)
{
    lua_pushvalue(L, upvalue(overloadsUpvalue));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

/** Draws and answers true when the arguments after the context have the fast form; touches nothing otherwise. */
using Draw = bool (*)(lua_State* L, Graphics& g, int numArguments);

template <Draw draw, bool changesContext>
int fastCall(lua_State* L)
{
    if (auto* g = contextAt(L, changesContext))
    {
        bool drawn = false, failed = false;

        // Lua jumps over C++ frames: what the framework throws becomes the error the overloads would raise.
        try
        {
            drawn = draw(L, *g, numValues(L) - 1);
        }
        catch (...)
        {
            luabind::detail::handle_exception_aux(L);
            failed = true;
        }

        if (failed)
            return lua_error(L);
        if (drawn)
            return 0;
    }

    return callOverloads(L);
}

// --- Arguments, read as the binding library reads them; the callers have checked how many there are ---

bool areNumbers(lua_State* L, int first, int last)
{
    for (int index = first; index <= last; ++index)
        if (!ttisnumber(slot(L, index)))
            return false;

    return true;
}

template <typename Number>
Number numberAt(lua_State* L, int index)
{
    const lua_Number number = nvalue(slot(L, index));

    if constexpr (std::is_integral_v<Number>)
        return static_cast<Number>(static_cast<lua_Integer>(number));
    else
        return static_cast<Number>(number);
}

template <typename... Numbers, typename Method, std::size_t... Indices>
void callWithNumbers(lua_State* L, const Method& method, std::index_sequence<Indices...>)
{
    method(numberAt<Numbers>(L, 2 + static_cast<int>(Indices))...);
}

/** Calls the method when the arguments after the context are exactly these numbers. */
template <typename... Numbers, typename Method>
bool withNumbers(lua_State* L, int numArguments, const Method& method)
{
    constexpr int count = sizeof...(Numbers);

    if (numArguments != count || !areNumbers(L, 2, 1 + count))
        return false;

    callWithNumbers<Numbers...>(L, method, std::index_sequence_for<Numbers...>());
    return true;
}

template <typename Object>
const Object* objectAt(lua_State* L, int index)
{
    if (lua_type(L, index) != LUA_TUSERDATA)
        return nullptr;

    const auto* instance = luabind::detail::get_instance(L, index);

    if (instance == nullptr)
        return nullptr;

    const auto [object, score] = instance->get_instance(registered_class<Object>::id);
    return score >= 0 ? static_cast<const Object*>(object) : nullptr;
}

bool isBoolean(lua_State* L, int index)
{
    return ttisboolean(slot(L, index));
}

// --- The calls ---

bool setColour(lua_State* L, Graphics& g, int numArguments)
{
    const auto* colour = numArguments == 1 ? objectAt<juce::Colour>(L, 2) : nullptr;

    if (colour != nullptr)
        g.setColour(*colour);

    return colour != nullptr;
}

bool setOpacity(lua_State* L, Graphics& g, int numArguments)
{
    return withNumbers<float>(L, numArguments, [&g](float opacity) { g.setOpacity(opacity); });
}

bool setFont(lua_State* L, Graphics& g, int numArguments)
{
    if (withNumbers<float>(L, numArguments, [&g](float height) { g.setFont(height); }))
        return true;

    const auto* font = numArguments == 1 ? objectAt<juce::Font>(L, 2) : nullptr;

    if (font != nullptr)
        g.setFont(*font);

    return font != nullptr;
}

bool fillAll(lua_State* L, Graphics& g, int numArguments)
{
    if (numArguments == 0)
    {
        g.fillAll();
        return true;
    }

    const auto* colour = numArguments == 1 ? objectAt<juce::Colour>(L, 2) : nullptr;

    if (colour != nullptr)
        g.fillAll(*colour);

    return colour != nullptr;
}

bool fillRect(lua_State* L, Graphics& g, int numArguments)
{
    return withNumbers<int, int, int, int>(L, numArguments,
                                           [&g](int x, int y, int w, int h) { g.fillRect(x, y, w, h); });
}

bool drawRect(lua_State* L, Graphics& g, int numArguments)
{
    return withNumbers<int, int, int, int, int>(
        L, numArguments, [&g](int x, int y, int w, int h, int thickness) { g.drawRect(x, y, w, h, thickness); });
}

bool fillRoundedRectangle(lua_State* L, Graphics& g, int numArguments)
{
    return withNumbers<float, float, float, float, float>(L, numArguments,
                                                          [&g](float x, float y, float w, float h, float corner)
                                                          { g.fillRoundedRectangle(x, y, w, h, corner); });
}

bool drawRoundedRectangle(lua_State* L, Graphics& g, int numArguments)
{
    return withNumbers<float, float, float, float, float, float>(
        L, numArguments,
        [&g](float x, float y, float w, float h, float corner, float thickness)
        { g.drawRoundedRectangle(x, y, w, h, corner, thickness); });
}

bool fillEllipse(lua_State* L, Graphics& g, int numArguments)
{
    return withNumbers<float, float, float, float>(
        L, numArguments, [&g](float x, float y, float w, float h) { g.fillEllipse(x, y, w, h); });
}

bool drawEllipse(lua_State* L, Graphics& g, int numArguments)
{
    return withNumbers<float, float, float, float, float>(L, numArguments,
                                                          [&g](float x, float y, float w, float h, float thickness)
                                                          { g.drawEllipse(x, y, w, h, thickness); });
}

bool drawLine(lua_State* L, Graphics& g, int numArguments)
{
    return withNumbers<float, float, float, float>(
               L, numArguments, [&g](float x1, float y1, float x2, float y2) { g.drawLine(x1, y1, x2, y2); }) ||
           withNumbers<float, float, float, float, float>(L, numArguments,
                                                          [&g](float x1, float y1, float x2, float y2, float thickness)
                                                          { g.drawLine(x1, y1, x2, y2, thickness); });
}

bool drawHorizontalLine(lua_State* L, Graphics& g, int numArguments)
{
    return withNumbers<int, float, float>(
        L, numArguments, [&g](int y, float left, float right) { g.drawHorizontalLine(y, left, right); });
}

bool drawVerticalLine(lua_State* L, Graphics& g, int numArguments)
{
    return withNumbers<int, float, float>(L, numArguments,
                                          [&g](int x, float top, float bottom) { g.drawVerticalLine(x, top, bottom); });
}

bool fillPath(lua_State* L, Graphics& g, int numArguments)
{
    const auto* path = numArguments == 1 ? objectAt<juce::Path>(L, 2) : nullptr;

    if (path != nullptr)
        g.fillPath(*path);

    return path != nullptr;
}

/** Text as a Lua string, then an area of four numbers and a justification. */
const juce::Justification* textInArea(lua_State* L)
{
    return lua_type(L, 2) == LUA_TSTRING && areNumbers(L, 3, 6) ? objectAt<juce::Justification>(L, 7) : nullptr;
}

bool drawText(lua_State* L, Graphics& g, int numArguments)
{
    const auto* justification = numArguments == 7 && isBoolean(L, 8) ? textInArea(L) : nullptr;

    if (justification != nullptr)
        g.drawText(stringFromLua(L, 2), numberAt<int>(L, 3), numberAt<int>(L, 4), numberAt<int>(L, 5),
                   numberAt<int>(L, 6), *justification, lua_toboolean(L, 8) == 1);

    return justification != nullptr;
}

bool drawFittedText(lua_State* L, Graphics& g, int numArguments)
{
    const auto* justification = numArguments == 8 && areNumbers(L, 8, 9) ? textInArea(L) : nullptr;

    if (justification != nullptr)
        g.drawFittedText(stringFromLua(L, 2), numberAt<int>(L, 3), numberAt<int>(L, 4), numberAt<int>(L, 5),
                         numberAt<int>(L, 6), *justification, numberAt<int>(L, 8), numberAt<float>(L, 9));

    return justification != nullptr;
}

bool drawImageAt(lua_State* L, Graphics& g, int numArguments)
{
    const auto* image =
        numArguments == 4 && areNumbers(L, 3, 4) && isBoolean(L, 5) ? objectAt<juce::Image>(L, 2) : nullptr;

    if (image != nullptr)
        g.drawImageAt(*image, numberAt<int>(L, 3), numberAt<int>(L, 4), lua_toboolean(L, 5) == 1);

    return image != nullptr;
}

bool drawImage(lua_State* L, Graphics& g, int numArguments)
{
    if (numArguments == 10 && areNumbers(L, 3, 10) && isBoolean(L, 11))
    {
        const auto* image = objectAt<juce::Image>(L, 2);
        const auto integer = [L](int index) { return numberAt<int>(L, index); };

        if (image != nullptr)
            g.drawImage(*image, integer(3), integer(4), integer(5), integer(6), integer(7), integer(8), integer(9),
                        integer(10), lua_toboolean(L, 11) == 1);

        return image != nullptr;
    }

    const auto* image = numArguments == 4 && isBoolean(L, 5) ? objectAt<juce::Image>(L, 2) : nullptr;
    const auto* area = image != nullptr ? objectAt<juce::Rectangle<float>>(L, 3) : nullptr;
    const auto* placement = area != nullptr ? objectAt<juce::RectanglePlacement>(L, 4) : nullptr;

    if (placement != nullptr)
        g.drawImage(*image, *area, *placement, lua_toboolean(L, 5) == 1);

    return placement != nullptr;
}

struct FastCall
{
    const char* name;
    lua_CFunction call;
};

const FastCall fastCalls[] = {
    {"setColour", fastCall<setColour, true>},
    {"setOpacity", fastCall<setOpacity, true>},
    {"setFont", fastCall<setFont, true>},
    {"fillAll", fastCall<fillAll, false>},
    {"fillRect", fastCall<fillRect, false>},
    {"drawRect", fastCall<drawRect, false>},
    {"fillRoundedRectangle", fastCall<fillRoundedRectangle, false>},
    {"drawRoundedRectangle", fastCall<drawRoundedRectangle, false>},
    {"fillEllipse", fastCall<fillEllipse, false>},
    {"drawEllipse", fastCall<drawEllipse, false>},
    {"drawLine", fastCall<drawLine, false>},
    {"drawHorizontalLine", fastCall<drawHorizontalLine, false>},
    {"drawVerticalLine", fastCall<drawVerticalLine, false>},
    {"fillPath", fastCall<fillPath, false>},
    {"drawText", fastCall<drawText, false>},
    {"drawFittedText", fastCall<drawFittedText, false>},
    {"drawImageAt", fastCall<drawImageAt, false>},
    // The ten-argument form has never taken a const context.
    {"drawImage", fastCall<drawImage, true>},
};
} // namespace

void addGraphicsFastCalls(lua_State* L)
{
    lua_getglobal(L, "Graphics");
    auto* luaClass = static_cast<luabind::detail::class_rep*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    jassert(luaClass != nullptr);

    luaClass->get_table(L);
    const int classTable = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, luaClass->metatable_ref());
    const int sharedMetatable = classTable + 1;
    lua_newtable(L);
    const int fastMetatable = classTable + 2;

    // A copy keeps the tag by which the library knows its instances, the collector and the operators.
    for (lua_pushnil(L); lua_next(L, sharedMetatable) != 0;)
    {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, fastMetatable);
    }

    lua_pushliteral(L, "__index");
    lua_pushvalue(L, classTable);
    lua_rawset(L, fastMetatable);

    lua_pushliteral(L, "__newindex");
    lua_pushvalue(L, sharedMetatable);
    lua_pushliteral(L, "__newindex");
    lua_rawget(L, sharedMetatable);
    lua_pushcclosure(L, storeField, 2);
    lua_rawset(L, fastMetatable);

    auto* lent = new (lua_newuserdata(L, sizeof(LentContexts))) LentContexts();
    lua_rawsetp(L, LUA_REGISTRYINDEX, &lentContextsKey);
    lent->fastMetatable = lua_topointer(L, fastMetatable);
    lua_pushvalue(L, fastMetatable);
    lent->fastMetatableReference = luaL_ref(L, LUA_REGISTRYINDEX);
    // Never nil, so that replacing the instance takes no allocation.
    lua_pushboolean(L, false);
    lent->instanceReference = luaL_ref(L, LUA_REGISTRYINDEX);

    for (const auto& [name, call] : fastCalls)
    {
        lua_pushstring(L, name);
        lua_pushvalue(L, -1);
        lua_rawget(L, classTable);
        jassert(lua_isfunction(L, -1));
        lua_pushvalue(L, fastMetatable);
        lua_pushvalue(L, sharedMetatable);
        lua_pushvalue(L, classTable);
        lua_pushlightuserdata(L, lent);
        lua_pushcclosure(L, call, numUpvalues);
        lua_rawset(L, classTable);
    }

    lua_pop(L, 3);
}

juce::Graphics** pushLentGraphics(lua_State* L, juce::Graphics& g)
{
    auto* lent = lentContextsIn(L);

    if (lent == nullptr || lent->holder == nullptr || lent->holder->context != nullptr || !isPristine(*lent))
        return nullptr;

    lua_rawgeti(L, LUA_REGISTRYINDEX, lent->instanceReference);
    lent->holder->context = &g;
    return &lent->holder->context;
}

void keepLentGraphics(lua_State* L)
{
    auto* lent = lentContextsIn(L);

    // One that is lent stays, whatever a script stored in it: its caller empties it through the holder.
    if (lent == nullptr || (lent->holder != nullptr && (lent->holder->context != nullptr || isPristine(*lent))))
        return;

    lua_rawgetp(L, LUA_REGISTRYINDEX, &luabind::detail::class_map_tag);
    const auto& classes = *static_cast<const luabind::detail::class_map*>(lua_touserdata(L, -1));
    lua_pop(L, 1);

    auto* instance = luabind::detail::push_new_instance(L, classes.get(registered_class<Graphics>::id));
    auto* holder = new (instance->allocate(sizeof(LentContextHolder))) LentContextHolder();
    instance->set_instance(holder);
    lua_rawgeti(L, LUA_REGISTRYINDEX, lent->fastMetatableReference);
    lua_setmetatable(L, -2);

    lent->instance = instance;
    lent->holder = holder;
    lua_rawseti(L, LUA_REGISTRYINDEX, lent->instanceReference);
}
