#pragma once

#include <luabind/class.hpp>

/** The body of a constructor that checks its arguments before it builds the object. Registered as the method
    "__init", the name under which the binding library keeps its own constructors, so that the new object belongs to
    its Lua value exactly as one built by them does. */
template <typename Object, typename... Arguments>
void constructInstance(const luabind::argument& self, Arguments&&... arguments)
{
    using Pointer = typename luabind::detail::default_pointer<luabind::detail::null_type, Object>::type;
    using Holder = luabind::detail::pointer_holder<Pointer, Object>;

    auto* instance = luabind::touserdata<luabind::detail::object_rep>(self);
    Pointer object(new Object(std::forward<Arguments>(arguments)...));
    void* naked = object.get();
    void* storage = instance->allocate(sizeof(Holder));
    instance->set_instance(new (storage)
                               Holder(std::move(object), luabind::detail::registered_class<Object>::id, naked));
}
