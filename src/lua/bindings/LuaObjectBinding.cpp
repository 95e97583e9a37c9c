#include "lua/NuvraLuaObject.h"
#include "lua/NuvraLuaObjectWrapper.h"
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "shared/Threading.h"

namespace
{
/** A handle of its own, which stays good when the object goes. It is the tree itself, which only the message thread
    may touch: a hook on another thread gets a Lua error.
*/
juce::ValueTree getObjectTree(NuvraLuaObject& object)
{
    if (!isOnMessageThread())
        throw std::runtime_error("getObjectTree can only be used on the message thread");

    return object.getObjectTree();
}
} // namespace

void registerLuaObjectWrapper(lua_State* state)
{
    luabind::class_<NuvraLuaObject> object("NuvraLuaObject");
    object.def("getPropertyInt", &NuvraLuaObject::getPropertyInt)
        .def("getPropertyDouble", &NuvraLuaObject::getPropertyDouble)
        .def("getPropertyString", &NuvraLuaObject::getPropertyString)
        .def("setPropertyInt", &NuvraLuaObject::setPropertyInt)
        .def("setPropertyColour", &NuvraLuaObject::setPropertyColour)
        .def("setPropertyDouble", &NuvraLuaObject::setPropertyDouble)
        .def("setPropertyString", &NuvraLuaObject::setPropertyString)
        .def("removeProperty", &NuvraLuaObject::removePropertyForScript)
        .def("setProperty", &NuvraLuaObject::setPropertyForScript)
        .def("getProperty", &NuvraLuaObject::getPropertyForScript)
        .def("getObjectTree", getObjectTree);

    luabind::class_<NuvraLuaObjectWrapper> wrapper("NuvraLuaObjectWrapper");
    wrapper.def(luabind::constructor<>())
        .def(luabind::constructor<const luabind::object&>())
        .def("getObject", &NuvraLuaObjectWrapper::getObject);

    luabind::module(state)[object, wrapper];
}
