/*
 * Lets Lua functions replace single methods of the framework's V2 look, while a method without a
 * function keeps the framework's behaviour. Functions come in through setImplementation or
 * setMethod, which keep them by method name; the first one also fixes the Lua state they belong
 * to. Each override ends in Call::run, which takes that state's lock, looks the name up, pushes
 * the arguments, calls the function and reads its results. The outcome then decides between the
 * base look, the function's result and a fallback, mostly in the wrappers draw, number, value and
 * object. Macros write out the overrides that need no special treatment. A function that fails is
 * logged, and its error does not travel on into the framework.
 */
#include "lookandfeel/NuvraLuaLookAndFeel.h"

#include "lua/LuaLending.h"
#include "lua/NuvraLuaCallLock.h"
#include "lua/NuvraLuaObjectWrapper.h"
#include "lua_bindings/LuaConverters.h"
#include "lua_bindings/LuaScriptContext.h"
#include "plugin/NuvraLog.h"
#include "shared/LuaUtilities.h"
#include <luabind/get_main_thread.hpp>

#include <optional>

using Base = juce::LookAndFeel_V2;

// What one look has received from Lua. The state and context are filled in once and stay when
// functions are removed later: with an emptied map Call::run still takes the lock, finds nothing
// and reports absent.
struct LookAndFeelBase::Overrides
{
    // The key is the exact C++ method name, upper and lower case included, since the macros look
    // it up as the stringized name. Each stored object holds a reference, so Lua's collector
    // leaves the function alone while it is in the map.
    juce::HashMap<juce::String, luabind::object> functions;

    /** The state that the functions belong to, known from the first one stored, and its context (null in a bare
        state). Read before the map, which only the holder of the state's lock touches. */
    std::atomic<lua_State*> state{nullptr};
    // Written before the state and read after it. A thread that sees a state therefore also sees
    // its context, and does not mistake a state with a context for a bare one and skip the lock.
    std::atomic<LuaScriptContext*> context{nullptr};
};

namespace
{
// Pushes one value onto the stack. Both overloads of push add exactly one slot per argument, null
// included, and Call::run relies on that when it works out the positions of the arguments, the
// message handler and the results.
template <typename Value>
void push(lua_State* L, const Value& value)
{
    // Enumerations such as the slider style or the alert icon travel as plain integers, so their
    // types need no registration with the binding library. A function compares them with numbers.
    if constexpr (std::is_enum_v<Value>)
        lua_pushinteger(L, static_cast<lua_Integer>(value));
    else
        luabind::detail::convert_to_lua(L, value);
}

/** A widget whose own class Lua does not know comes as the most specific of its classes that it knows, at least as a
    Component. */
template <typename Object>
void push(lua_State* L, const Lent<Object>& lent)
{
    // A null pointer becomes nil, not a wrapped null, so a script can test an optional argument
    // such as the owner given to createCaretComponent with a plain `if`. It still fills its slot,
    // which keeps later arguments in place.
    if (lent.object == nullptr)
        return lua_pushnil(L);

    // Only components have a known class to fall back on. For another lent object, such as a
    // Graphics or a Path, a failed conversion throws on to Call::run, which turns it into a logged
    // failure.
    if constexpr (std::is_base_of_v<juce::Component, std::remove_const_t<Object>>)
    {
        // Remembered because the conversion may throw after it has already pushed something.
        const int top = lua_gettop(L);

        // An exception is the sign that the conversion did not work, so the fallback sits in the
        // handler.
        try
        {
            luabind::detail::convert_to_lua(L, lent.object);
        }
        catch (const std::runtime_error&)
        {
            // Drops whatever the failed attempt left, so that the second attempt again adds a
            // single slot. The cast also takes away const, so a const widget arrives as an
            // ordinary Component.
            lua_settop(L, top);
            luabind::detail::convert_to_lua(
                L, static_cast<juce::Component*>(const_cast<std::remove_const_t<Object>*>(lent.object)));
        }
    }
    else
    {
        // No fallback class here: either the object converts or the whole call fails.
        luabind::detail::convert_to_lua(L, lent.object);
    }
}

// Counterpart of push for arguments given by value: nothing was lent, so nothing is taken back. It
// exists so that Call::run can go over all arguments with one expression and still advance its
// index for each.
template <typename Value>
void takeBack(lua_State*, int, const Value&)
{
}

// Ends the loan of an object once the function has returned. Parameters that a method is meant to
// change are lent as well, such as the path of createTabButtonShape: the function works on the
// framework's object, which is the framework's again afterwards. The index must be that of the
// original pushed by push, not of the duplicate the function received.
template <typename Object>
void takeBack(lua_State* L, int index, const Lent<Object>&)
{
    emptyInstance(L, index);
}

// Text for the value that a failed call left on the stack. The text is copied out, so it outlives
// the stack slot that Call::run clears right after.
juce::String errorTextAt(lua_State* L, int index)
{
    size_t size = 0;
    // The type is checked first because lua_tolstring would turn a number into a string in its
    // slot, and returns null for a table or nil. Those error values all come out as the fixed text
    // below.
    const char* bytes = lua_type(L, index) == LUA_TSTRING ? lua_tolstring(L, index, &size) : nullptr;
    return bytes != nullptr ? juce::String::createStringFromData(bytes, (int) size) : juce::String("(error object)");
}

// For the warning about a result of the wrong type. An index beyond the top of the stack has no
// type name of its own that would read well in that sentence, hence the separate word.
juce::String typeNameAt(lua_State* L, int index)
{
    return lua_type(L, index) == LUA_TNONE ? "nothing" : luaL_typename(L, index);
}

// How a call ended. The three cases are kept apart because "no function" and "function failed"
// have different consequences: the first hands the method to the base look, the second gives the
// wrapper's fallback.
enum class Outcome
{
    // No function is stored under the name, and nothing was run.
    absent,
    // The function returned and its reader accepted the results, so whatever the reader fills in
    // is set.
    done,
    // The function raised an error, was no function, gave a result of the wrong kind, an argument
    // did not convert, or the context is closing.
    failed
};

/** Reads the results, which start at `index`; false when they do not convert. */
using Reader = std::function<bool(lua_State*, int index)>;

// Reader for methods without a result. It goes with a result count of 0, for which lua_pcall
// discards what the function returns, so a drawing function that ends in `return 5` is no failure.
bool readNothing(lua_State*, int)
{
    return true;
}

// Wraps the value at `index` for the binding library's casts. It works on a pushed copy, so the
// original slot stays where it is for the ownership step in object and for the warning text in
// run.
luabind::object resultAt(lua_State* L, int index)
{
    lua_pushvalue(L, index);
    luabind::object result(luabind::from_stack(L, -1));
    // The object has its own reference to the value by now, so the copy can go and the stack is as
    // high as before.
    lua_pop(L, 1);
    return result;
}
} // namespace

/** The calling of stored functions, shared by every override. */
struct LookAndFeelBase::Call
{
    // Calls the function stored under `name` and leaves the Lua stack as it found it. Each wrapper
    // and hand-written override comes through here, so locking, stack positions and error handling
    // are settled in one place. `read` sees the results while they are still on the stack and must
    // take out what it needs.
    template <typename... Arguments>
    static Outcome run(const LookAndFeelBase& look, const char* name, int numResults, const Reader& read,
                       const Arguments&... arguments)
    {
        auto* L = look.luaOverrides->state.load();

        // Until a first function is stored, every method ends here without touching a lock or the
        // map, and the base look does the work.
        if (L == nullptr)
            return Outcome::absent;

        // Scripts on other threads and the audio thread's hook use the same state: one thread at a time. The map
        // too is only touched under this lock.
        auto* context = look.luaOverrides->context.load();
        // Empty for a bare state, which has no context to lock. It is declared before `function`
        // on purpose: locals are destroyed in reverse order, so the function's reference is given
        // back to Lua while the lock is still held.
        std::optional<ScopedLuaLock> lock;

        if (context != nullptr)
        {
            // Checked before the lock is requested. The answer is failed rather than absent, so a
            // drawing method paints nothing at all during closing, and a number comes out as 0. No
            // warning is logged on this path.
            if (context->isClosing())
                return Outcome::failed;

            // Held until this method returns, so the results are read and the stack restored
            // before another thread can use the state.
            lock.emplace(context->getLock());
        }

        // Must come after the lock: setMethod may change the map from a script on another thread.
        const auto function = look.find(name);

        if (function == nullptr)
            return Outcome::absent;

        // Lent and plain arguments count alike, one slot each.
        constexpr int numArguments = sizeof...(arguments);
        // All positions below are counted from this height. The stack need not be empty here,
        // since a script may be running that made the framework paint or lay something out.
        const int top = lua_gettop(L);
        // Empty means success. It holds the text instead of logging at once, so that the stack is
        // restored by the same line in every case.
        std::optional<juce::String> failure;

        // Converting arguments and results can throw. The callers are framework paint and layout
        // code, so the exception is turned into a failure here.
        try
        {
            // The function gets duplicates, so that the lent arguments are still at hand after the call.
            (push(L, arguments), ...);
            // The message handler has to lie below the function, because lua_pcall removes the
            // function and its arguments but leaves what is beneath them.
            lua_pushcfunction(L, add_file_and_line);
            function->push(L);

            // Lua's own words alone, as for any Lua error: the message handler finds no Lua frame to name here.
            if (lua_type(L, -1) != LUA_TFUNCTION)
            {
                // The test is for a real function: a table with a __call metamethod is refused
                // too. setMethod accepts any value but nil, so a number stored there shows up
                // here, at the first call.
                failure = "attempt to call a " + juce::String(luaL_typename(L, -1)) + " value";
            }
            else
            {
                // Positions counted from `top` are not shifted by the values being pushed, so the
                // duplicates come in the right order.
                for (int i = 1; i <= numArguments; ++i)
                    lua_pushvalue(L, top + i);

                // Example with drawLabel, two arguments and a `top` of 0: originals in slots 1 and
                // 2, handler in 3, function in 4, duplicates in 5 and 6. The call removes slots 4
                // to 6, so the results, or the error value, start at 4, which is top +
                // numArguments + 2.
                const int status = lua_pcall(L, numArguments, numResults, top + numArguments + 1);

                // Runs after an error as well as after success, and before the results are read.
                // The comma expression goes from left to right, as the pushing did, so the index
                // meets each original in turn. Without arguments it expands to nothing, which
                // leaves `index` unused.
                [[maybe_unused]] int index = top;
                (takeBack(L, ++index, arguments), ...);

                // The reader is asked only after a successful call; otherwise an error text could
                // be taken for a result.
                if (status != 0)
                    failure = errorTextAt(L, -1);
                else if (!read(L, top + numArguments + 2))
                    failure = "LookAndFeel: " + juce::String(name) +
                              " returned a result that does not convert: " + typeNameAt(L, top + numArguments + 2);
            }
        }
        catch (const std::exception& error)
        {
            // Conversion errors do not say which method they belong to, so the name is put in
            // front.
            failure = "LookAndFeel: " + juce::String(name) + ": " + error.what();
        }

        // Removes arguments, handler and results in every case. The failure text has been copied
        // by now and does not depend on these slots.
        lua_settop(L, top);

        if (!failure)
            return Outcome::done;

        // Logged with the lock still held, once for each failed call.
        logWarning(*failure);
        return Outcome::failed;
    }

    /** A drawing or layout method: true when a stored function took the call, whatever came of it. */
    template <typename... Arguments>
    static bool draw(const LookAndFeelBase& look, const char* name, const Arguments&... arguments)
    {
        // A failed function also counts as having taken the call, so the base look does not paint
        // over what the function had drawn before its error.
        return run(look, name, 0, readNothing, arguments...) != Outcome::absent;
    }

    /** A number's integer part, truncated toward zero; 0 after a failure. */
    template <typename BaseCall, typename... Arguments>
    static int number(const LookAndFeelBase& look, const char* name, const BaseCall& base,
                      const Arguments&... arguments)
    {
        // Stays 0 unless the reader accepts a number.
        int result = 0;
        const auto read = [&result](lua_State* L, int index)
        {
            // A numeric string is refused: "12" is logged as a wrong result and gives 0, although
            // Lua's own arithmetic would accept it.
            if (lua_type(L, index) != LUA_TNUMBER)
                return false;

            // 7.9 becomes 7 and -7.9 becomes -7. NaN is replaced by 0 and the rest limited to the
            // range of int before the cast, since casting a double outside that range is
            // undefined: 1e12 gives 2147483647.
            const auto value = std::trunc((double) lua_tonumber(L, index));
            result = (int) juce::jlimit((double) std::numeric_limits<int>::min(),
                                        (double) std::numeric_limits<int>::max(), std::isnan(value) ? 0.0 : value);
            return true;
        };

        switch (run(look, name, 1, read, arguments...))
        {
        // The base arrives as a callable, so the framework's own calculation is made only when no
        // function is stored.
        case Outcome::absent: return base();
        case Outcome::done: return result;
        case Outcome::failed: break;
        }

        return 0;
    }

    /** An object of a class that must come back, nil not accepted. */
    template <typename Result, typename BaseCall, typename... Arguments>
    static Result value(const LookAndFeelBase& look, const char* name, const Result& onFailure, const BaseCall& base,
                        const Arguments&... arguments)
    {
        // Optional, so that Result is not constructed before there is a value for it.
        std::optional<Result> result;
        const auto read = [&result](lua_State* L, int index)
        {
            // Nil is refused before the cast, so a function that forgets its return statement is a
            // logged failure and the caller gets `onFailure`.
            if (lua_isnoneornil(L, index))
                return false;

            const auto converted = luabind::object_cast_nothrow<Result>(resultAt(L, index));

            if (!converted)
                return false;

            result = *converted;
            return true;
        };

        switch (run(look, name, 1, read, arguments...))
        {
        case Outcome::absent: return base();
        // Set for certain: run reports done only when the reader returned true, and the reader
        // fills it in before that.
        case Outcome::done: return *result;
        case Outcome::failed: break;
        }

        return onFailure;
    }

    // Who deletes the object that a function returns. The choice must match what the framework
    // does with the pointer: if it deletes an object that Lua still owns, that object is deleted
    // twice.
    enum Handover
    {
        /** The framework takes the object over: Lua gives up its ownership, as the binding library's adopt does. */
        takenOver,
        // The framework uses the object without deleting it. If Lua owns the object, the script
        // has to keep a reference to it for as long as the framework uses it.
        borrowed
    };

    // What a nil result stands for. Nil is a valid answer in both cases and is not logged.
    enum NilMeans
    {
        // The method has to deliver something, so the base look's own object is used.
        baseObject,
        // The method may do without an object, so the caller gets a null pointer.
        none
    };

    /** An object pointer or nil. After a failure: the base object when nil means it, else none. */
    template <typename Object, typename BaseCall, typename... Arguments>
    static Object* object(const LookAndFeelBase& look, const char* name, Handover handover, NilMeans nilMeans,
                          const BaseCall& base, const Arguments&... arguments)
    {
        Object* result = nullptr;
        bool isNil = false;
        const auto read = [&](lua_State* L, int index)
        {
            // Assigns and returns true in one step: the reader accepts nil, and the flag lets the
            // code below choose what it means.
            if (lua_isnoneornil(L, index))
                return isNil = true;

            const auto pointer = luabind::object_cast_nothrow<Object*>(resultAt(L, index));

            if (!pointer)
                return false;

            // Ownership is given up only after the cast has succeeded. An object of the wrong
            // class stays with Lua and is collected there as usual.
            result = *pointer;

            if (handover == takenOver && lua_type(L, index) == LUA_TUSERDATA)
                if (auto* instance = luabind::detail::get_instance(L, index))
                    instance->release();

            return true;
        };

        switch (run(look, name, 1, read, arguments...))
        {
        case Outcome::absent: return base();
        case Outcome::done:
            // Nil leaves the switch and shares the last line with the failures.
            if (!isNil)
                return result;
            break;
        case Outcome::failed: break;
        }

        // Example: nil from createSliderButton gives the base look's button, while nil from
        // getSliderEffect gives no effect. A base object made here belongs to the framework, just
        // as one taken over from Lua.
        return nilMeans == baseObject ? base() : nullptr;
    }
};

// clang-format off
#define NUVRA_DRAW(name, parameters, baseArguments, ...) \
    void LookAndFeelBase::name parameters \
    { \
        if (!Call::draw(*this, #name, __VA_ARGS__)) \
            Base::name baseArguments; \
    }

// Parameters and base arguments are passed with their own parentheses, which keep their commas
// inside one macro argument. __VA_OPT__ leaves out the comma when there is nothing to push, as for
// getDefaultScrollbarWidth. NUVRA_DRAW has no such provision, so its uses need at least one
// argument to push.
#define NUVRA_NUMBER(name, parameters, baseArguments, ...) \
    int LookAndFeelBase::name parameters \
    { \
        return Call::number(*this, #name, [&] { return Base::name baseArguments; } __VA_OPT__(,) __VA_ARGS__); \
    }

// `onFailure` is an expression that is evaluated at every call, even when it is not needed, so it
// should be cheap. Result must be a type without a comma outside parentheses, or the macro would
// split it.
#define NUVRA_VALUE(Result, name, onFailure, parameters, baseArguments, ...) \
    Result LookAndFeelBase::name parameters \
    { \
        return Call::value<Result>(*this, #name, onFailure, [&] { return Base::name baseArguments; } __VA_OPT__(,) __VA_ARGS__); \
    }

// `handover` and `nilMeans` are given as bare enumerator names, which the macro qualifies with
// Call. Result is the pointed-to class, without the asterisk.
#define NUVRA_OBJECT(Result, name, handover, nilMeans, parameters, baseArguments, ...) \
    Result* LookAndFeelBase::name parameters \
    { \
        return Call::object<Result>(*this, #name, Call::handover, Call::nilMeans, [&] { return Base::name baseArguments; } __VA_OPT__(,) __VA_ARGS__); \
    }
// clang-format on

LookAndFeelBase::LookAndFeelBase() : luaOverrides(std::make_unique<Overrides>()) {}

// Defined here because Overrides is complete only in this file.
LookAndFeelBase::~LookAndFeelBase()
{
    // Gives the references back to Lua, which needs the state to exist still: a look that holds
    // functions must go before its state is closed.
    luaOverrides->functions.clear();
}

// Returns a copy of the stored function, or null when there is none. Call::run calls it under the
// lock.
std::unique_ptr<luabind::adl::object> LookAndFeelBase::find(const char* name) const
{
    const juce::String key(name);

    // Asked first because reading a missing key from the map gives a default object, which could
    // not be told from an entry.
    if (!luaOverrides->functions.contains(key))
        return nullptr;

    // A copy: the function may replace or remove its own entry while it runs.
    return std::make_unique<luabind::object>(luaOverrides->functions[key]);
}

// Tells only whether something is stored under the name, not whether the look has such a method: a
// misspelt name given to setMethod also answers true.
bool LookAndFeelBase::hasMethod(const juce::String& name) const
{
    return luaOverrides->functions.contains(name);
}

// Stores a function under a method name, replaces the earlier one, or removes it when given nil.
// It takes no lock itself, so the caller must hold the state's, as a running script does. The name
// is not compared with getOverridableMethodNames: an unknown one is kept but not called by any
// override.
void LookAndFeelBase::setMethod(const juce::String& name, const luabind::adl::object& function)
{
    // Removing the last function makes the methods go back to the base look. The state stays
    // known.
    if (!function.is_valid() || luabind::type(function) == LUA_TNIL)
        return luaOverrides->functions.remove(name);

    // Done for the first function only, so all functions of one look must come from the same Lua
    // state.
    if (luaOverrides->state == nullptr)
    {
        // The function may come from a coroutine, whose lua_State can be collected while the look
        // lives on. The main thread lasts as long as the state itself.
        auto* L = luabind::get_main_thread(function.interpreter());
        // Context first, then state: Call::run takes a non-null state as the sign that both are
        // ready.
        luaOverrides->context = LuaScriptContext::of(L);
        luaOverrides->state = L;
    }

    // Kept with the main thread as its interpreter, for the same reason as the state above.
    luaOverrides->functions.set(name, anchoredOnMainThread(function));
}

// Stores all functions of a table at once, for example `{ drawLabel = f, margin = 4 }`, of which
// only drawLabel is taken. Methods stored earlier under other names stay, so this adds to a look
// and does not reset it.
void LookAndFeelBase::setImplementation(const luabind::adl::object& table)
{
    // Anything but a table is ignored without an error.
    if (!table.is_valid() || luabind::type(table) != LUA_TTABLE)
        return;

    // Visits the table's own entries. Functions that it would only find through an __index
    // metamethod are not stored.
    for (luabind::iterator entry(table), end; entry != end; ++entry)
    {
        const luabind::object key = entry.key();

        // A list such as `{ f }` has the key 1 and ends in the error below. Lua's traversal order
        // is not defined, so some functions may have been stored before the bad key is met, and
        // they remain.
        if (luabind::type(key) != LUA_TSTRING)
        {
            auto* L = table.interpreter();
            const auto message = "setImplementation: the table's keys must be method names, not " +
                                 juce::String(lua_typename(L, luabind::type(key)));
            // luabind::error takes its message from the top of the Lua stack, so the text has to
            // be pushed before the throw.
            lua_pushstring(L, message.toRawUTF8());
            throw luabind::error(L);
        }

        const luabind::object function = *entry;

        // Other values are passed over, so a table may carry its own data beside its methods. Nil
        // cannot occur as a table value, so this way of storing does not remove a method.
        if (luabind::type(function) == LUA_TFUNCTION)
            setMethod(luabind::object_cast<juce::String>(key), function);
    }
}

// --- ScrollBar ---

bool LookAndFeelBase::areScrollbarButtonsVisible()
{
    // Also the answer after a failure, returned by the last line: the buttons are shown.
    bool result = true;
    const auto read = [&result](lua_State* L, int index)
    {
        // Lua's truth rules are not applied: 0, nil or a string is a wrong result here, not true
        // or false.
        if (lua_type(L, index) != LUA_TBOOLEAN)
            return false;

        result = lua_toboolean(L, index) != 0;
        return true;
    };

    // Calls run directly, since none of the wrappers reads a boolean.
    switch (Call::run(*this, "areScrollbarButtonsVisible", 1, read))
    {
    case Outcome::absent: return Base::areScrollbarButtonsVisible();
    case Outcome::done: return result;
    case Outcome::failed: break;
    }

    return true;
}

// The effect is borrowed: the scroll bar does not delete it, so the script must keep it alive. The
// sizes below go through Call::number, so 15.8 is used as 15 and a failing function gives 0. Lent
// arguments such as the bar are for use during the call and should not be stored by the script.
NUVRA_OBJECT(juce::ImageEffectFilter, getScrollbarEffect, borrowed, none, (), ())
NUVRA_NUMBER(getMinimumScrollbarThumbSize, (juce::ScrollBar & bar), (bar), lend(bar))
NUVRA_NUMBER(getDefaultScrollbarWidth, (), ())
NUVRA_NUMBER(getScrollbarButtonSize, (juce::ScrollBar & bar), (bar), lend(bar))

// --- LookAndFeel ---

NUVRA_VALUE(juce::Typeface::Ptr, getTypefaceForFont, juce::Typeface::Ptr(), (const juce::Font& font), (font), font)
NUVRA_VALUE(juce::MouseCursor, getMouseCursorFor, juce::MouseCursor(), (juce::Component & component), (component),
            lend(component))
NUVRA_DRAW(drawSpinningWaitAnimation, (juce::Graphics & g, const juce::Colour& colour, int x, int y, int w, int h),
           (g, colour, x, y, w, h), lend(g), colour, x, y, w, h)
NUVRA_VALUE(juce::Path, getTickShape, juce::Path(), (float height), (height), height)
NUVRA_VALUE(juce::Path, getCrossShape, juce::Path(), (float height), (height), height)

std::unique_ptr<juce::DropShadower> LookAndFeelBase::createDropShadowerForComponent(juce::Component& component)
{
    // The base gives a unique_ptr, which is released so that both ways lead to a raw pointer,
    // wrapped again at once. takenOver is essential here: the new unique_ptr deletes the object,
    // so Lua must no longer own it.
    return std::unique_ptr<juce::DropShadower>(Call::object<juce::DropShadower>(
        *this, "createDropShadowerForComponent", Call::takenOver, Call::baseObject,
        [&] { return Base::createDropShadowerForComponent(component).release(); }, lend(component)));
}

// --- Buttons ---

NUVRA_DRAW(drawButtonBackground,
           (juce::Graphics & g, juce::Button& button, const juce::Colour& colour, bool isOver, bool isDown),
           (g, button, colour, isOver, isDown), lend(g), lend(button), colour, isOver, isDown)
NUVRA_DRAW(drawButtonText, (juce::Graphics & g, juce::TextButton& button, bool isOver, bool isDown),
           (g, button, isOver, isDown), lend(g), lend(button), isOver, isDown)
NUVRA_DRAW(drawToggleButton, (juce::Graphics & g, juce::ToggleButton& button, bool isOver, bool isDown),
           (g, button, isOver, isDown), lend(g), lend(button), isOver, isDown)
NUVRA_DRAW(changeToggleButtonWidthToFitText, (juce::ToggleButton & button), (button), lend(button))
NUVRA_DRAW(drawTickBox,
           (juce::Graphics & g, juce::Component& component, float x, float y, float w, float h, bool ticked,
            bool isEnabled, bool isOver, bool isDown),
           (g, component, x, y, w, h, ticked, isEnabled, isOver, isDown), lend(g), lend(component), x, y, w, h, ticked,
           isEnabled, isOver, isDown)
NUVRA_DRAW(drawImageButton,
           (juce::Graphics & g, juce::Image* image, int x, int y, int w, int h, const juce::Colour& overlay,
            float opacity, juce::ImageButton& button),
           (g, image, x, y, w, h, overlay, opacity, button), lend(g), lend(image), x, y, w, h, overlay, opacity,
           lend(button))

// --- Text editors ---

NUVRA_DRAW(fillTextEditorBackground, (juce::Graphics & g, int width, int height, juce::TextEditor& editor),
           (g, width, height, editor), lend(g), width, height, lend(editor))
NUVRA_DRAW(drawTextEditorOutline, (juce::Graphics & g, int width, int height, juce::TextEditor& editor),
           (g, width, height, editor), lend(g), width, height, lend(editor))
NUVRA_OBJECT(juce::CaretComponent, createCaretComponent, takenOver, none, (juce::Component * owner), (owner),
             lend(owner))

// --- File browser ---

const juce::Drawable* LookAndFeelBase::getDefaultFolderImage()
{
    // Call::object works with non-const pointers. The const cast away from the base's image comes
    // back with the return type, and nothing here changes the image.
    return Call::object<juce::Drawable>(*this, "getDefaultFolderImage", Call::borrowed, Call::baseObject,
                                        [&] { return const_cast<juce::Drawable*>(Base::getDefaultFolderImage()); });
}

// Follows the same rules as the folder image: the drawable stays Lua's property, and nil or a
// failure gives the base look's image.
const juce::Drawable* LookAndFeelBase::getDefaultDocumentFileImage()
{
    return Call::object<juce::Drawable>(*this, "getDefaultDocumentFileImage", Call::borrowed, Call::baseObject,
                                        [&]
                                        { return const_cast<juce::Drawable*>(Base::getDefaultDocumentFileImage()); });
}

juce::AttributedString LookAndFeelBase::createFileChooserHeaderText(const juce::String& title,
                                                                    const juce::String& instructions)
{
    // After a failure the header is the title followed directly by the instructions, without the
    // base look's formatting. That formatting is used when no function is stored.
    return Call::value<juce::AttributedString>(
        *this, "createFileChooserHeaderText", juce::AttributedString(title + instructions),
        [&] { return Base::createFileChooserHeaderText(title, instructions); }, title, instructions);
}

// The browser takes the button over. With nil or a failing function it gets the base look's
// button, so it does not have to do without one.
NUVRA_OBJECT(juce::Button, createFileBrowserGoUpButton, takenOver, baseObject, (), ())
NUVRA_DRAW(layoutFileBrowserComponent,
           (juce::FileBrowserComponent & browser, juce::DirectoryContentsDisplayComponent* contents,
            juce::FilePreviewComponent* preview, juce::ComboBox* pathBox, juce::TextEditor* nameBox,
            juce::Button* goUp),
           (browser, contents, preview, pathBox, nameBox, goUp), lend(browser), lend(contents), lend(preview),
           lend(pathBox), lend(nameBox), lend(goUp))

// --- Tree views, bubbles, alerts ---

NUVRA_DRAW(drawTreeviewPlusMinusBox,
           (juce::Graphics & g, const juce::Rectangle<float>& area, juce::Colour background, bool isOpen,
            bool isMouseOver),
           (g, area, background, isOpen, isMouseOver), lend(g), area, background, isOpen, isMouseOver)
NUVRA_DRAW(drawBubble,
           (juce::Graphics & g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
            const juce::Rectangle<float>& body),
           (g, bubble, tip, body), lend(g), lend(bubble), tip, body)
NUVRA_OBJECT(juce::AlertWindow, createAlertWindow, takenOver, baseObject,
             (const juce::String& title, const juce::String& message, const juce::String& button1,
              const juce::String& button2, const juce::String& button3, juce::MessageBoxIconType iconType,
              int numButtons, juce::Component* component),
             (title, message, button1, button2, button3, iconType, numButtons, component), title, message, button1,
             button2, button3, iconType, numButtons, lend(component))
NUVRA_DRAW(drawAlertBox,
           (juce::Graphics & g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
            juce::TextLayout& layout),
           (g, window, textArea, layout), lend(g), lend(window), textArea, lend(layout))
NUVRA_NUMBER(getAlertBoxWindowFlags, (), ())
NUVRA_NUMBER(getAlertWindowButtonHeight, (), ())
NUVRA_VALUE(juce::Font, getAlertWindowMessageFont, juce::Font(), (), ())
NUVRA_VALUE(juce::Font, getAlertWindowFont, juce::Font(), (), ())

// --- Popup menus and menu bars ---

NUVRA_DRAW(drawPopupMenuBackground, (juce::Graphics & g, int width, int height), (g, width, height), lend(g), width,
           height)
NUVRA_VALUE(juce::Font, getPopupMenuFont, juce::Font(), (), ())
NUVRA_DRAW(drawPopupMenuUpDownArrow, (juce::Graphics & g, int width, int height, bool isScrollUpArrow),
           (g, width, height, isScrollUpArrow), lend(g), width, height, isScrollUpArrow)

/** Lua numbers cannot be changed through arguments: the function gives the two sizes back as its two results. A
    result that is no number leaves that size as it was. */
void LookAndFeelBase::getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardHeight,
                                                int& idealWidth, int& idealHeight)
{
    // Copies, so that a failing function leaves the caller's sizes alone. They start with the
    // present values, which is what a missing or unusable result falls back to.
    int width = idealWidth, height = idealHeight;
    // Each size is judged by itself. With 80 and 20 coming in, a function that returns 120 and a
    // string gives 120 and 20.
    const auto read = [&](lua_State* L, int index)
    {
        if (lua_type(L, index) == LUA_TNUMBER)
            width = (int) lua_tonumber(L, index);
        if (lua_type(L, index + 1) == LUA_TNUMBER)
            height = (int) lua_tonumber(L, index + 1);
        // Accepts whatever came back, so this method fails only through an error in the call, not
        // through its results.
        return true;
    };

    // Two results are requested, and lua_pcall fills missing ones with nil, so the slot at index +
    // 1 exists even when the function returns one value. The present sizes go in as the last two
    // arguments.
    const auto outcome = Call::run(*this, "getIdealPopupMenuItemSize", 2, read, text, isSeparator, standardHeight,
                                   idealWidth, idealHeight);

    // The base look writes to the references itself, so the copies are not used.
    if (outcome == Outcome::absent)
        return Base::getIdealPopupMenuItemSize(text, isSeparator, standardHeight, idealWidth, idealHeight);

    // After a failure both sizes stay as they came in.
    if (outcome == Outcome::done)
    {
        idealWidth = width;
        idealHeight = height;
    }
}

// The result is a set of window flags, so it should be a whole number. A failing function gives 0,
// which means no flags.
NUVRA_NUMBER(getMenuWindowFlags, (), ())
NUVRA_DRAW(drawMenuBarBackground,
           (juce::Graphics & g, int width, int height, bool isMouseOverBar, juce::MenuBarComponent& bar),
           (g, width, height, isMouseOverBar, bar), lend(g), width, height, isMouseOverBar, lend(bar))
NUVRA_NUMBER(getDefaultMenuBarHeight, (), ())
NUVRA_NUMBER(getMenuBarItemWidth, (juce::MenuBarComponent & bar, int itemIndex, const juce::String& itemText),
             (bar, itemIndex, itemText), lend(bar), itemIndex, itemText)
NUVRA_VALUE(juce::Font, getMenuBarFont, juce::Font(),
            (juce::MenuBarComponent & bar, int itemIndex, const juce::String& itemText), (bar, itemIndex, itemText),
            lend(bar), itemIndex, itemText)
NUVRA_DRAW(drawMenuBarItem,
           (juce::Graphics & g, int width, int height, int itemIndex, const juce::String& itemText,
            bool isMouseOverItem, bool isMenuOpen, bool isMouseOverBar, juce::MenuBarComponent& bar),
           (g, width, height, itemIndex, itemText, isMouseOverItem, isMenuOpen, isMouseOverBar, bar), lend(g), width,
           height, itemIndex, itemText, isMouseOverItem, isMenuOpen, isMouseOverBar, lend(bar))

// --- Combo boxes and labels ---

NUVRA_DRAW(drawComboBox,
           (juce::Graphics & g, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
            int buttonH, juce::ComboBox& box),
           (g, width, height, isButtonDown, buttonX, buttonY, buttonW, buttonH, box), lend(g), width, height,
           isButtonDown, buttonX, buttonY, buttonW, buttonH, lend(box))
NUVRA_VALUE(juce::Font, getComboBoxFont, juce::Font(), (juce::ComboBox & box), (box), lend(box))
NUVRA_OBJECT(juce::Label, createComboBoxTextBox, takenOver, baseObject, (juce::ComboBox & box), (box), lend(box))
NUVRA_DRAW(positionComboBoxText, (juce::ComboBox & box, juce::Label& label), (box, label), lend(box), lend(label))
NUVRA_DRAW(drawLabel, (juce::Graphics & g, juce::Label& label), (g, label), lend(g), lend(label))

// --- Sliders ---

#define NUVRA_LINEAR_SLIDER(name)                                                                                      \
    NUVRA_DRAW(name,                                                                                                   \
               (juce::Graphics & g, int x, int y, int width, int height, float position, float minimum, float maximum, \
                const juce::Slider::SliderStyle style, juce::Slider& slider),                                          \
               (g, x, y, width, height, position, minimum, maximum, style, slider), lend(g), x, y, width, height,      \
               position, minimum, maximum, style, lend(slider))

NUVRA_LINEAR_SLIDER(drawLinearSlider)
NUVRA_LINEAR_SLIDER(drawLinearSliderBackground)
NUVRA_LINEAR_SLIDER(drawLinearSliderThumb)
NUVRA_NUMBER(getSliderThumbRadius, (juce::Slider & slider), (slider), lend(slider))
NUVRA_DRAW(drawRotarySlider,
           (juce::Graphics & g, int x, int y, int width, int height, float position, float startAngle, float endAngle,
            juce::Slider& slider),
           (g, x, y, width, height, position, startAngle, endAngle, slider), lend(g), x, y, width, height, position,
           startAngle, endAngle, lend(slider))
NUVRA_OBJECT(juce::Button, createSliderButton, takenOver, baseObject, (juce::Slider & slider, bool isIncrement),
             (slider, isIncrement), lend(slider), isIncrement)
NUVRA_OBJECT(juce::Label, createSliderTextBox, takenOver, baseObject, (juce::Slider & slider), (slider), lend(slider))
NUVRA_OBJECT(juce::ImageEffectFilter, getSliderEffect, borrowed, none, (juce::Slider & slider), (slider), lend(slider))

// --- Windows ---

NUVRA_DRAW(drawCornerResizer, (juce::Graphics & g, int w, int h, bool isMouseOver, bool isMouseDragging),
           (g, w, h, isMouseOver, isMouseDragging), lend(g), w, h, isMouseOver, isMouseDragging)
NUVRA_DRAW(drawResizableFrame, (juce::Graphics & g, int w, int h, const juce::BorderSize<int>& border),
           (g, w, h, border), lend(g), w, h, border)
NUVRA_DRAW(fillResizableWindowBackground,
           (juce::Graphics & g, int w, int h, const juce::BorderSize<int>& border, juce::ResizableWindow& window),
           (g, w, h, border, window), lend(g), w, h, border, lend(window))
NUVRA_DRAW(drawResizableWindowBorder,
           (juce::Graphics & g, int w, int h, const juce::BorderSize<int>& border, juce::ResizableWindow& window),
           (g, w, h, border, window), lend(g), w, h, border, lend(window))
NUVRA_DRAW(drawDocumentWindowTitleBar,
           (juce::DocumentWindow & window, juce::Graphics& g, int w, int h, int titleSpaceX, int titleSpaceW,
            const juce::Image* icon, bool drawTitleTextOnLeft),
           (window, g, w, h, titleSpaceX, titleSpaceW, icon, drawTitleTextOnLeft), lend(window), lend(g), w, h,
           titleSpaceX, titleSpaceW, lend(icon), drawTitleTextOnLeft)
NUVRA_OBJECT(juce::Button, createDocumentWindowButton, takenOver, baseObject, (int buttonType), (buttonType),
             buttonType)
NUVRA_DRAW(positionDocumentWindowButtons,
           (juce::DocumentWindow & window, int titleBarX, int titleBarY, int titleBarW, int titleBarH,
            juce::Button* minimise, juce::Button* maximise, juce::Button* close, bool onLeft),
           (window, titleBarX, titleBarY, titleBarW, titleBarH, minimise, maximise, close, onLeft), lend(window),
           titleBarX, titleBarY, titleBarW, titleBarH, lend(minimise), lend(maximise), lend(close), onLeft)

// --- Tooltips ---

NUVRA_VALUE(juce::Rectangle<int>, getTooltipBounds, juce::Rectangle<int>(),
            (const juce::String& tipText, juce::Point<int> screenPos, juce::Rectangle<int> parentArea),
            (tipText, screenPos, parentArea), tipText, screenPos, parentArea)
NUVRA_DRAW(drawTooltip, (juce::Graphics & g, const juce::String& text, int width, int height), (g, text, width, height),
           lend(g), text, width, height)

// --- Tabs ---

NUVRA_NUMBER(getTabButtonSpaceAroundImage, (), ())
NUVRA_NUMBER(getTabButtonOverlap, (int tabDepth), (tabDepth), tabDepth)
NUVRA_NUMBER(getTabButtonBestWidth, (juce::TabBarButton & button, int tabDepth), (button, tabDepth), lend(button),
             tabDepth)
NUVRA_VALUE(juce::Rectangle<int>, getTabButtonExtraComponentBounds, juce::Rectangle<int>(),
            (const juce::TabBarButton& button, juce::Rectangle<int>& area, juce::Component& component),
            (button, area, component), lend(button), lend(area), lend(component))
NUVRA_DRAW(drawTabButton, (juce::TabBarButton & button, juce::Graphics& g, bool isMouseOver, bool isMouseDown),
           (button, g, isMouseOver, isMouseDown), lend(button), lend(g), isMouseOver, isMouseDown)
NUVRA_DRAW(drawTabButtonText, (juce::TabBarButton & button, juce::Graphics& g, bool isMouseOver, bool isMouseDown),
           (button, g, isMouseOver, isMouseDown), lend(button), lend(g), isMouseOver, isMouseDown)
NUVRA_DRAW(drawTabAreaBehindFrontButton, (juce::TabbedButtonBar & bar, juce::Graphics& g, int w, int h), (bar, g, w, h),
           lend(bar), lend(g), w, h)
NUVRA_DRAW(createTabButtonShape, (juce::TabBarButton & button, juce::Path& path, bool isMouseOver, bool isMouseDown),
           (button, path, isMouseOver, isMouseDown), lend(button), lend(path), isMouseOver, isMouseDown)
NUVRA_DRAW(fillTabButtonShape,
           (juce::TabBarButton & button, juce::Graphics& g, const juce::Path& path, bool isMouseOver, bool isMouseDown),
           (button, g, path, isMouseOver, isMouseDown), lend(button), lend(g), path, isMouseOver, isMouseDown)
NUVRA_OBJECT(juce::Button, createTabBarExtrasButton, takenOver, baseObject, (), ())

// --- Property panels ---

NUVRA_DRAW(drawPropertyPanelSectionHeader,
           (juce::Graphics & g, const juce::String& name, bool isOpen, int width, int height),
           (g, name, isOpen, width, height), lend(g), name, isOpen, width, height)
NUVRA_DRAW(drawPropertyComponentBackground,
           (juce::Graphics & g, int width, int height, juce::PropertyComponent& component),
           (g, width, height, component), lend(g), width, height, lend(component))
NUVRA_DRAW(drawPropertyComponentLabel, (juce::Graphics & g, int width, int height, juce::PropertyComponent& component),
           (g, width, height, component), lend(g), width, height, lend(component))
NUVRA_VALUE(juce::Rectangle<int>, getPropertyComponentContentPosition, juce::Rectangle<int>(),
            (juce::PropertyComponent & component), (component), lend(component))

// --- File names, groups, tables, call-outs ---

NUVRA_OBJECT(juce::Button, createFilenameComponentBrowseButton, takenOver, baseObject, (const juce::String& text),
             (text), text)
NUVRA_DRAW(layoutFilenameComponent, (juce::FilenameComponent & component, juce::ComboBox* box, juce::Button* button),
           (component, box, button), lend(component), lend(box), lend(button))
NUVRA_DRAW(drawGroupComponentOutline,
           (juce::Graphics & g, int w, int h, const juce::String& text, const juce::Justification& justification,
            juce::GroupComponent& group),
           (g, w, h, text, justification, group), lend(g), w, h, text, justification, lend(group))
NUVRA_DRAW(drawTableHeaderBackground, (juce::Graphics & g, juce::TableHeaderComponent& header), (g, header), lend(g),
           lend(header))
NUVRA_DRAW(drawCallOutBoxBackground,
           (juce::CallOutBox & box, juce::Graphics& g, const juce::Path& path, juce::Image& cachedImage),
           (box, g, path, cachedImage), lend(box), lend(g), path, lend(cachedImage))

// --- Toolbars ---

NUVRA_DRAW(paintToolbarBackground, (juce::Graphics & g, int width, int height, juce::Toolbar& toolbar),
           (g, width, height, toolbar), lend(g), width, height, lend(toolbar))
NUVRA_OBJECT(juce::Button, createToolbarMissingItemsButton, takenOver, baseObject, (juce::Toolbar & toolbar), (toolbar),
             lend(toolbar))
NUVRA_DRAW(paintToolbarButtonBackground,
           (juce::Graphics & g, int width, int height, bool isMouseOver, bool isMouseDown,
            juce::ToolbarItemComponent& item),
           (g, width, height, isMouseOver, isMouseDown, item), lend(g), width, height, isMouseOver, isMouseDown,
           lend(item))
NUVRA_DRAW(paintToolbarButtonLabel,
           (juce::Graphics & g, int x, int y, int width, int height, const juce::String& text,
            juce::ToolbarItemComponent& item),
           (g, x, y, width, height, text, item), lend(g), x, y, width, height, text, lend(item))

// --- The rest ---

NUVRA_DRAW(drawConcertinaPanelHeader,
           (juce::Graphics & g, const juce::Rectangle<int>& area, bool isMouseOver, bool isMouseDown,
            juce::ConcertinaPanel& concertina, juce::Component& panel),
           (g, area, isMouseOver, isMouseDown, concertina, panel), lend(g), area, isMouseOver, isMouseDown,
           lend(concertina), lend(panel))
NUVRA_DRAW(drawProgressBar,
           (juce::Graphics & g, juce::ProgressBar& bar, int width, int height, double progress,
            const juce::String& textToShow),
           (g, bar, width, height, progress, textToShow), lend(g), lend(bar), width, height, progress, textToShow)
NUVRA_DRAW(drawStretchableLayoutResizerBar,
           (juce::Graphics & g, int w, int h, bool isVerticalBar, bool isMouseOver, bool isMouseDragging),
           (g, w, h, isVerticalBar, isMouseOver, isMouseDragging), lend(g), w, h, isVerticalBar, isMouseOver,
           isMouseDragging)
NUVRA_DRAW(drawKeymapChangeButton,
           (juce::Graphics & g, int width, int height, juce::Button& button, const juce::String& keyDescription),
           (g, width, height, button, keyDescription), lend(g), width, height, lend(button), keyDescription)
NUVRA_DRAW(drawLevelMeter, (juce::Graphics & g, int width, int height, float level), (g, width, height, level), lend(g),
           width, height, level)
NUVRA_DRAW(drawLasso, (juce::Graphics & g, juce::Component& component), (g, component), lend(g), lend(component))

const juce::StringArray& LookAndFeelBase::getOverridableMethodNames()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The names follow the order of the overrides above and are kept by hand: a new
    // override needs its line here too. Calls do not consult this list, so a forgotten name would
    // still work as a method but be missing for whoever lists them.
    static const juce::StringArray names{"areScrollbarButtonsVisible",
                                         "getScrollbarEffect",
                                         "getMinimumScrollbarThumbSize",
                                         "getDefaultScrollbarWidth",
                                         "getScrollbarButtonSize",
                                         "getTypefaceForFont",
                                         "getMouseCursorFor",
                                         "drawSpinningWaitAnimation",
                                         "getTickShape",
                                         "getCrossShape",
                                         "createDropShadowerForComponent",
                                         "drawButtonBackground",
                                         "drawButtonText",
                                         "drawToggleButton",
                                         "changeToggleButtonWidthToFitText",
                                         "drawTickBox",
                                         "drawImageButton",
                                         "fillTextEditorBackground",
                                         "drawTextEditorOutline",
                                         "createCaretComponent",
                                         "getDefaultFolderImage",
                                         "getDefaultDocumentFileImage",
                                         "createFileChooserHeaderText",
                                         "createFileBrowserGoUpButton",
                                         "layoutFileBrowserComponent",
                                         "drawTreeviewPlusMinusBox",
                                         "drawBubble",
                                         "createAlertWindow",
                                         "drawAlertBox",
                                         "getAlertBoxWindowFlags",
                                         "getAlertWindowButtonHeight",
                                         "getAlertWindowMessageFont",
                                         "getAlertWindowFont",
                                         "drawPopupMenuBackground",
                                         "getPopupMenuFont",
                                         "drawPopupMenuUpDownArrow",
                                         "getIdealPopupMenuItemSize",
                                         "getMenuWindowFlags",
                                         "drawMenuBarBackground",
                                         "getDefaultMenuBarHeight",
                                         "getMenuBarItemWidth",
                                         "getMenuBarFont",
                                         "drawMenuBarItem",
                                         "drawComboBox",
                                         "getComboBoxFont",
                                         "createComboBoxTextBox",
                                         "positionComboBoxText",
                                         "drawLabel",
                                         "drawLinearSlider",
                                         "drawLinearSliderBackground",
                                         "drawLinearSliderThumb",
                                         "getSliderThumbRadius",
                                         "drawRotarySlider",
                                         "createSliderButton",
                                         "createSliderTextBox",
                                         "getSliderEffect",
                                         "drawCornerResizer",
                                         "drawResizableFrame",
                                         "fillResizableWindowBackground",
                                         "drawResizableWindowBorder",
                                         "drawDocumentWindowTitleBar",
                                         "createDocumentWindowButton",
                                         "positionDocumentWindowButtons",
                                         "getTooltipBounds",
                                         "drawTooltip",
                                         "getTabButtonSpaceAroundImage",
                                         "getTabButtonOverlap",
                                         "getTabButtonBestWidth",
                                         "getTabButtonExtraComponentBounds",
                                         "drawTabButton",
                                         "drawTabButtonText",
                                         "drawTabAreaBehindFrontButton",
                                         "createTabButtonShape",
                                         "fillTabButtonShape",
                                         "createTabBarExtrasButton",
                                         "drawPropertyPanelSectionHeader",
                                         "drawPropertyComponentBackground",
                                         "drawPropertyComponentLabel",
                                         "getPropertyComponentContentPosition",
                                         "createFilenameComponentBrowseButton",
                                         "layoutFilenameComponent",
                                         "drawGroupComponentOutline",
                                         "drawTableHeaderBackground",
                                         "drawCallOutBoxBackground",
                                         "paintToolbarBackground",
                                         "createToolbarMissingItemsButton",
                                         "paintToolbarButtonBackground",
                                         "paintToolbarButtonLabel",
                                         "drawConcertinaPanelHeader",
                                         "drawProgressBar",
                                         "drawStretchableLayoutResizerBar",
                                         "drawKeymapChangeButton",
                                         "drawLevelMeter",
                                         "drawLasso"};
    return names;
}
