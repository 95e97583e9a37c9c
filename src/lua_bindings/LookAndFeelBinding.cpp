/*
 * Lets scripts define a look and feel, create the widgets, effects and drawables it may hand out,
 * and pass a look back to C++. The create functions all end in handOver, which gives Lua a
 * reference without ownership, guarded in the case of components. lookAndFeelFromLua goes the
 * other way and turns a Lua value into a framework pointer, logging a warning when it cannot.
 */
#include "lua_bindings/LookAndFeelBinding.h"

#include "lookandfeel/NuvraLuaLookAndFeel.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "plugin/NuvraLog.h"

namespace
{
/** Hands Lua a new object that Lua does not own. When Lua knows no class for it, the binding library's error ends the
    call and the object goes with it. */
template <typename PassedAs, typename Object>
luabind::object handOver(lua_State* L, std::unique_ptr<Object> object)
{
    // Widgets that the framework took over and deleted give a Lua error, not a dangling pointer.
    if constexpr (std::is_base_of_v<juce::Component, PassedAs>)
        luabind::detail::convert_to_lua(L, guardedComponent(static_cast<PassedAs*>(object.get())));
    else
        luabind::detail::convert_to_lua(L, static_cast<PassedAs*>(object.get()));

    // Must follow the conversion: if that throws, the unique_ptr still holds the object and
    // deletes it.
    object.release();
    // The result keeps its own reference to the value, so the stack slot can be popped and the
    // stack is left as it was found.
    luabind::object result(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    return result;
}

// Object is the type that is built, PassedAs the base class under which Lua sees it: a TextButton
// reaches the script as a Button.
template <typename PassedAs, typename Object>
luabind::object make(lua_State* L)
{
    return handOver<PassedAs>(L, std::make_unique<Object>());
}

luabind::object makeLabel(lua_State* L)
{
    return handOver<juce::Label>(L, std::make_unique<juce::Label>(juce::String(), juce::String()));
}

luabind::object makeImageButton(lua_State* L)
{
    return handOver<juce::Button>(L, std::make_unique<juce::ImageButton>(juce::String()));
}

void setMethod(LookAndFeelBase& look, const juce::String& name, const luabind::object& function)
{
    look.setMethod(name, function);
}

void setImplementation(LookAndFeelBase& look, const luabind::object& table)
{
    look.setImplementation(table);
}
} // namespace

void registerLookAndFeel(lua_State* state)
{
    luabind::class_<LookAndFeelBase> look("LookAndFeel");
    look.def(luabind::constructor<>())
        .def("setMethod", setMethod)
        .def("setImplementation", setImplementation)
        .scope[luabind::def("createLabel", makeLabel),
               luabind::def("createTextButton", make<juce::Button, juce::TextButton>),
               luabind::def("createImageButton", makeImageButton),
               luabind::def("createToggleButton", make<juce::Button, juce::ToggleButton>),
               luabind::def("createDropShadowEffect", make<juce::ImageEffectFilter, juce::DropShadowEffect>),
               luabind::def("createGlowEffect", make<juce::ImageEffectFilter, juce::GlowEffect>),
               luabind::def("createDrawableComposite", make<juce::Drawable, juce::DrawableComposite>),
               luabind::def("createDrawableImage", make<juce::Drawable, juce::DrawableImage>),
               luabind::def("createDrawablePath", make<juce::Drawable, juce::DrawablePath>),
               luabind::def("createDrawableRectangle", make<juce::Drawable, juce::DrawableRectangle>),
               luabind::def("createDrawableText", make<juce::Drawable, juce::DrawableText>)];

    luabind::module(state)[look];
}

// The return value tells whether the argument was usable, not whether there is a look: nil gives
// true with a null pointer. On false, lookAndFeel keeps its former value.
bool lookAndFeelFromLua(const luabind::object& value, juce::LookAndFeel*& lookAndFeel)
{
    // is_valid is asked first, because an object that was never set has no Lua state in which to
    // look up a type.
    if (!value.is_valid() || luabind::type(value) == LUA_TNIL)
    {
        lookAndFeel = nullptr;
        return true;
    }

    // The cast without exceptions gives an empty optional for a wrong type, which leads on to the
    // warning.
    if (const auto look = luabind::object_cast_nothrow<LookAndFeelBase*>(value))
    {
        lookAndFeel = *look;
        return true;
    }

    // Userdata gets its own wording, as its Lua type name would only say "userdata"; a number is
    // reported as "cannot convert number to a LookAndFeel".
    const auto type = luabind::type(value);
    logWarning(
        "Unable to cast passed LookAndFeel object to anything usable: cannot convert " +
        juce::String(type == LUA_TUSERDATA ? "an object of another class" : lua_typename(value.interpreter(), type)) +
        " to a LookAndFeel");
    return false;
}
