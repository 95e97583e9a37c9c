#pragma once

#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaObject.h"

/** How to hand Lua an object that may be deleted while a script still holds it, as a modulator is when its control is
    removed. From then on the Lua value matches no argument, so using it is a Lua error and not a crash.
*/
template <typename Object>
struct LuaGuardedPointer
{
    Object* object;
    std::weak_ptr<const void> lifetime;
};

/** Null arrives as nil. */
template <typename Object>
LuaGuardedPointer<Object> guarded(Object* object)
{
    return {object, object != nullptr ? object->getLifetime() : nullptr};
}

/** Makes the binding library take it for a smart pointer. */
template <typename Object>
Object* get_pointer(const LuaGuardedPointer<Object>& pointer)
{
    return pointer.object;
}

namespace luabind::detail
{
template <typename Object>
class pointer_holder<LuaGuardedPointer<Object>> : public pointer_holder<Object*>
{
public:
    pointer_holder(LuaGuardedPointer<Object> pointer, class_id dynamicId, void* dynamicPointer)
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
    std::weak_ptr<const void> lifetime;
};
} // namespace luabind::detail
