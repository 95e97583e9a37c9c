#pragma once

#include "lua/LuaIncludes.h"
#include "shared/Juce.h"

/** What a script holds of a mouse event: a copy, and guards on the components it names, taken while they were
    alive. A script may keep the event after its callback; from then on its components may be gone. */
struct LMouseEvent
{
    explicit LMouseEvent(const juce::MouseEvent& source)
        : event(source), eventComponent(source.eventComponent), originalComponent(source.originalComponent)
    {
    }

    /** Whether the framework may use the event again: both its components still exist. */
    bool isIntact() const
    {
        return (event.eventComponent == nullptr || eventComponent != nullptr) &&
               (event.originalComponent == nullptr || originalComponent != nullptr);
    }

    juce::MouseEvent event;
    juce::Component::SafePointer<juce::Component> eventComponent, originalComponent;
};

namespace luabind
{
/** Events cross as "MouseEvent" objects; one whose components have gone matches no parameter. */
template <>
struct default_converter<juce::MouseEvent> : native_converter_base<juce::MouseEvent>
{
    static LMouseEvent* held(lua_State* state, int index)
    {
        return object_cast_nothrow<LMouseEvent*>(object(from_stack(state, index))).get_value_or(nullptr);
    }

    static int compute_score(lua_State* state, int index)
    {
        const auto* event = held(state, index);
        return event != nullptr && event->isIntact() ? 0 : -1;
    }

    juce::MouseEvent from(lua_State* state, int index) { return held(state, index)->event; }
    void to(lua_State* state, const juce::MouseEvent& event) { object(state, LMouseEvent(event)).push(state); }
};

template <>
struct default_converter<const juce::MouseEvent&> : default_converter<juce::MouseEvent>
{
};

template <>
struct default_converter<const juce::MouseEvent> : default_converter<juce::MouseEvent>
{
};
} // namespace luabind
