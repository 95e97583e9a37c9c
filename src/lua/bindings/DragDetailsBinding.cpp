/*
 * Lets scripts make the details of a drag and read them back, with the position split into two
 * plain integers.
 */
#include "components/DragAndDropSourceDetails.h"
#include "lua/bindings/LuaGuardedPointer.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using Details = DragAndDropSourceDetails;

juce::String getDescription(const Details& details)
{
    return details.description;
}

LuaComponentPointer<juce::Component> getSourceComponent(const Details& details)
{
    // The stored pointer is asked at each call and the answer wrapped anew, so a source that is
    // null by then reaches the script as nil.
    return guardedComponent(details.sourceComponent.getComponent());
}

int getLocalPositionX(const Details& details)
{
    return details.localPosition.x;
}

int getLocalPositionY(const Details& details)
{
    return details.localPosition.y;
}
} // namespace

void registerDragDetails(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<Details> details("DragAndDropSourceDetails");
    // The second and third forms differ in their second argument alone, a component or an image,
    // and luabind chooses by its type.
    details.def(constructor<>())
        .def(constructor<const juce::String&, juce::Component*, int, int>())
        .def(constructor<const juce::String&, const juce::Image&, int, int>())
        .def("getDescription", getDescription)
        .def("getSourceComponent", getSourceComponent)
        .def("getLocalPositionX", getLocalPositionX)
        .def("getLocalPositionY", getLocalPositionY);

    luabind::module(state)[details];
}
