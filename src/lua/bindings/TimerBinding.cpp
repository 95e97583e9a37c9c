/*
 * Binds the multi-timer's methods to Lua directly, without wrappers or locks; no constructor is
 * registered, so a script can only use a timer object that C++ code hands it.
 */
#include "lua/NuvraLuaMultiTimer.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"

void registerMultiTimer(lua_State* state)
{
    using Timer = NuvraLuaMultiTimer;

    luabind::class_<Timer> timer("NuvraLuaMultiTimer");
    timer.def("setCallback", &Timer::setCallback)
        .def("startTimer", &Timer::startTimer)
        .def("isRegistered", &Timer::isRegistered)
        .def("stopTimer", &Timer::stopTimer)
        .def("isTimerRunning", &Timer::isTimerRunning)
        .def("getTimerInterval", &Timer::getTimerInterval);

    luabind::module(state)[timer];
}
