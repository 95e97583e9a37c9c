#pragma once

#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaObject.h"

/** How to hand Lua an object that may be deleted while a script still holds it, as a modulator is when its control is
    removed. From then on the Lua value matches no argument, so using it is a Lua error and not a crash.
*/
template <typename Object, typename Lifetime = std::weak_ptr<const void>>
struct LuaGuardedPointer
{
    Object* object;
    Lifetime lifetime;
};

/** Null arrives as nil. */
template <typename Object>
LuaGuardedPointer<Object> guarded(Object* object)
{
    return {object, object != nullptr ? object->getLifetime() : nullptr};
}

struct LuaComponentLifetime
{
    bool expired() const { return component == nullptr; }

    juce::Component::SafePointer<juce::Component> component;
};

template <typename Component>
using LuaComponentPointer = LuaGuardedPointer<Component, LuaComponentLifetime>;

/** The same for a component that is no NuvraLuaObject. */
template <typename Component>
LuaComponentPointer<Component> guardedComponent(Component* component)
{
    return {component, {component}};
}

/** Makes the binding library take it for a smart pointer. */
template <typename Object, typename Lifetime>
Object* get_pointer(const LuaGuardedPointer<Object, Lifetime>& pointer)
{
    return pointer.object;
}

namespace luabind::detail
{
template <typename Object, typename Lifetime>
class pointer_holder<LuaGuardedPointer<Object, Lifetime>> : public pointer_holder<Object*>
{
public:
    pointer_holder(LuaGuardedPointer<Object, Lifetime> pointer, class_id dynamicId, void* dynamicPointer)
        : pointer_holder<Object*>(pointer.object, dynamicId, dynamicPointer), lifetime(std::move(pointer.lifetime))
    {
    }

    std::pair<void*, int> get(const cast_graph& casts, class_id target) const override
    {
        if (lifetime.expired())
            return {nullptr, -1};

        return pointer_holder<Object*>::get(casts, target);
    }

private:
    Lifetime lifetime;
};
} // namespace luabind::detail
