/*
 * Gives Lua scripts the classes "Time" and "Timer" through luabind. The time half passes 64-bit
 * and unsigned results to Lua as doubles and adds a wait that lets other threads run Lua. The
 * timer half keeps a Lua function and calls it from the framework's timer callback while holding
 * the Lua lock, and an error in the function stops the timer. A script sets the callback before
 * starting the timer, because a tick without one does nothing.
 */
#include "lua/NuvraLuaCallLock.h"
#include "lua/NuvraLuaObjectWrapper.h"
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaScriptContext.h"
#include "lua_bindings/LuaScriptThread.h"
#include "midi/NuvraModulatorExpression.h"

namespace
{
using juce::Time;

/** The companion of "Time": 64-bit values as Lua numbers. */
class LTime : public Time
{
public:
    // A double holds whole numbers exactly up to 2^53, far above present-day millisecond counts,
    // so nothing is lost here.
    double toMilliseconds() const { return static_cast<double>(Time::toMilliseconds()); }

    static Time getCurrentTime() { return Time::getCurrentTime(); }
    static double currentTimeMillis() { return static_cast<double>(Time::currentTimeMillis()); }
    static double getMillisecondCounter() { return Time::getMillisecondCounter(); }
    static double getApproximateMillisecondCounter() { return Time::getApproximateMillisecondCounter(); }
    static double getMillisecondCounterHiRes() { return Time::getMillisecondCounterHiRes(); }
    static double getHighResolutionTicks() { return static_cast<double>(Time::getHighResolutionTicks()); }

    static double getHighResolutionTicksPerSecond()
    {
        return static_cast<double>(Time::getHighResolutionTicksPerSecond());
    }

    // Lua supplies a double, so a fractional tick count goes through truncateTo before the
    // framework, which takes whole ticks, sees it.
    static double highResolutionTicksToSeconds(double ticks)
    {
        return Time::highResolutionTicksToSeconds(truncateTo<juce::int64>(ticks));
    }

    // The result is a whole number of ticks held in a double. At 1,000,000 ticks per second, 0.25
    // seconds gives 250000.
    static double secondsToHighResolutionTicks(double seconds)
    {
        // The framework's own form casts the product unchecked.
        return static_cast<double>(
            truncateTo<juce::int64>(seconds * static_cast<double>(Time::getHighResolutionTicksPerSecond())));
    }

    /** Lets other threads run Lua meanwhile, and gives up when the script's thread is being stopped. */
    static void waitForMillisecondCounter(lua_State* state, double target)
    {
        // The limits are the range of the 32-bit counter. A negative target becomes 0, so the loop
        // below ends without sleeping.
        const auto until = static_cast<juce::uint32>(juce::jlimit(0.0, 4294967295.0, target));
        // Stays in force until the function returns, on the early exit too, so the loop must not
        // touch the Lua state.
        const ScopedLuaWait noLua(state, "Time.waitForMillisecondCounter");

        for (auto now = Time::getMillisecondCounter(); now < until; now = Time::getMillisecondCounter())
        {
            if (LuaThreadRunner::currentRunShouldEnd())
                return;

            // Sleeping at most 20 ms keeps the stop check above frequent: with 50 ms left the
            // sleeps are about 20, 20 and 10. The loop condition guarantees now < until, so the
            // unsigned subtraction cannot wrap.
            juce::Thread::sleep(static_cast<int>(std::min<juce::uint32>(until - now, 20)));
        }
    }
};

// Bound as a method, with the Time object as its first argument. Default arguments do not survive
// binding, so Lua passes all four flags.
juce::String toString(const Time& time, bool date, bool clock, bool seconds, bool use24Hour)
{
    return time.toString(date, clock, seconds, use24Hour);
}
} // namespace

void registerTime(lua_State* state)
{
    using luabind::constructor;
    using luabind::def;

    // The month and weekday name methods are cast below because the framework also has static
    // overloads of the same names, and a bare address would be ambiguous.
    luabind::class_<Time, luabind::bases<LTime>> time("Time");
    time.def(constructor<>())
        .def(constructor<int, int, int, int, int, int, int, bool>())
        .def(constructor<juce::int64>())
        .def(constructor<const Time&>())
        .scope[def("getCurrentTime", &LTime::getCurrentTime), def("currentTimeMillis", &LTime::currentTimeMillis),
               def("getMillisecondCounter", &LTime::getMillisecondCounter),
               def("getApproximateMillisecondCounter", &LTime::getApproximateMillisecondCounter),
               def("getMillisecondCounterHiRes", &LTime::getMillisecondCounterHiRes),
               def("waitForMillisecondCounter", &LTime::waitForMillisecondCounter),
               def("getHighResolutionTicks", &LTime::getHighResolutionTicks),
               def("getHighResolutionTicksPerSecond", &LTime::getHighResolutionTicksPerSecond),
               def("highResolutionTicksToSeconds", &LTime::highResolutionTicksToSeconds),
               def("secondsToHighResolutionTicks", &LTime::secondsToHighResolutionTicks)]
        .def("toMilliseconds", bindable(&LTime::toMilliseconds))
        .def("getYear", bindable(&Time::getYear))
        .def("getMonth", bindable(&Time::getMonth))
        .def("getDayOfMonth", bindable(&Time::getDayOfMonth))
        .def("getDayOfWeek", bindable(&Time::getDayOfWeek))
        .def("getDayOfYear", bindable(&Time::getDayOfYear))
        .def("getHours", bindable(&Time::getHours))
        .def("getHoursInAmPmFormat", bindable(&Time::getHoursInAmPmFormat))
        .def("getMinutes", bindable(&Time::getMinutes))
        .def("getSeconds", bindable(&Time::getSeconds))
        .def("getMilliseconds", bindable(&Time::getMilliseconds))
        .def("getMonthName", static_cast<juce::String (Time::*)(bool) const>(&Time::getMonthName))
        .def("getWeekdayName", static_cast<juce::String (Time::*)(bool) const>(&Time::getWeekdayName))
        .def("isAfternoon", bindable(&Time::isAfternoon))
        .def("isDaylightSavingTime", bindable(&Time::isDaylightSavingTime))
        .def("setSystemTimeToThisTime", bindable(&Time::setSystemTimeToThisTime))
        .def("getTimeZone", bindable(&Time::getTimeZone))
        .def("toString", toString)
        .def("formatted", bindable(&Time::formatted));

    // LTime is registered first because Time names it as its base.
    luabind::module(state)[luabind::class_<LTime>("Ltime"), time];
}

namespace
{
/** The Lua class "Timer": a framework timer that calls a Lua function on the message thread. */
class LTimer : public juce::Timer
{
public:
    LTimer() = default;
    // Clearing the flag tells a timerCallback that is still on the stack that this object's
    // members are gone.
    ~LTimer() override
    {
        *alive = false;
        stopTimer();
    }

    void setCallback(lua_State* state, const luabind::object& function)
    {
        // The function may be set from a coroutine that is collected before the timer fires, so
        // both the function and the state used to call it belong to the main thread.
        callback = anchoredOnMainThread(function);
        mainState = luabind::get_main_thread(state);
    }

    void start(int intervalMs) { startTimer(intervalMs); }
    void stop() { stopTimer(); }
    bool isRunning() const { return isTimerRunning(); }
    int getInterval() const { return getTimerInterval(); }

private:
    void timerCallback() override
    {
        if (mainState == nullptr || !callback.is_valid())
            return;

        const auto* lock = luaLockOf(mainState);

        if (lock == nullptr)
            return;

        // Taken before the callback is copied, since copying a luabind object touches the Lua
        // state. The copies below are declared later, so they are destroyed while the lock is
        // still held.
        const ScopedLuaLock inLua(*lock);
        // A second owner of the flag, readable even after the timer has been destroyed during the
        // call.
        const auto stillHere = alive;

        // Kept for the length of the call: the function may replace itself, or have this timer collected.
        const auto function = callback;

        if (const auto error = callLuaFunction(mainState, function))
        {
            // Without the stop, a broken function would report its error again at each interval.
            // The callback itself is kept, so a later startTimer tries it again. Nothing after
            // this check uses a member.
            if (*stillHere)
                stopTimer();

            reportScriptError("Timer callback error", *error + "\n\nCallback disabled");
        }
    }

    luabind::object callback;
    lua_State* mainState = nullptr;
    // Shared rather than a plain bool, so that its storage can outlive the timer.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
} // namespace

void registerTimer(lua_State* state)
{
    luabind::class_<LTimer> timer("Timer");
    timer.def(luabind::constructor<>())
        .def("setCallback", bindable(&LTimer::setCallback))
        .def("startTimer", bindable(&LTimer::start))
        .def("stopTimer", bindable(&LTimer::stop))
        .def("isTimerRunning", bindable(&LTimer::isRunning))
        .def("getTimerInterval", bindable(&LTimer::getInterval));

    luabind::module(state)[timer];
}
