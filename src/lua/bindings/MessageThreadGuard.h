#pragma once

#include "shared/Threading.h"

#include <stdexcept>
#include <string>

class NuvraComponent;

/** The end of the error that a call made off the message thread gets, after what it used. */
inline constexpr const char* messageThreadOnly = " can only be used on the message thread";

/** A control lives on the message thread; a hook on another thread gets a Lua error instead of a race. */
inline void requireMessageThread()
{
    if (!isOnMessageThread())
        throw std::runtime_error(std::string("a control") + messageThreadOnly);
}

/** Binds a member function behind the message-thread check. */
template <auto method, typename Object = NuvraComponent>
struct OnMessageThread
{
    template <typename... Arguments>
    static auto call(Object& object, Arguments... arguments)
    {
        requireMessageThread();
        return (object.*method)(arguments...);
    }
};

template <auto method, typename Object, typename Result, typename... Arguments>
constexpr auto guardedMethod(Result (Object::*)(Arguments...))
{
    return &OnMessageThread<method, Object>::template call<Arguments...>;
}

template <auto method, typename Object, typename Result, typename... Arguments>
constexpr auto guardedMethod(Result (Object::*)(Arguments...) const)
{
    return &OnMessageThread<method, const Object>::template call<Arguments...>;
}

#define NUVRA_GUARDED(method) guardedMethod<&method>(&method)

/** The same for a class that is not a control. */
#define NUVRA_GUARDED_OF(Class, method) guardedMethod<&Class::method>(&Class::method)
