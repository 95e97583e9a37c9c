#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using juce::Identifier;
using juce::ValueTree;

juce::var getProperty(const ValueTree& tree, const Identifier& name)
{
    return tree[name];
}

juce::var getPropertyOr(const ValueTree& tree, const Identifier& name, const juce::var& fallback)
{
    return tree.getProperty(name, fallback);
}

/** Returns a handle of its own: Lua may collect the one it was called on. */
ValueTree setProperty(ValueTree& tree, const Identifier& name, const juce::var& value, juce::UndoManager* undo)
{
    return tree.setProperty(name, value, undo);
}
} // namespace

void registerValueTree(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<ValueTree> tree("ValueTree");
    tree.def(constructor<>())
        .def(constructor<const ValueTree&>())
        .def(constructor<const Identifier&>())
        .def("isValid", bindable(&ValueTree::isValid))
        .def("createCopy", &ValueTree::createCopy)
        .def("getParent", bindable(&ValueTree::getParent))
        .def("getType", bindable(&ValueTree::getType))
        .def("hasType", bindable(&ValueTree::hasType))
        .def("hasProperty", bindable(&ValueTree::hasProperty))
        .def("getProperty", getProperty)
        .def("getProperty", getPropertyOr)
        .def("setProperty", setProperty)
        .def("removeProperty", &ValueTree::removeProperty)
        .def("getNumProperties", bindable(&ValueTree::getNumProperties))
        .def("getPropertyName", bindable(&ValueTree::getPropertyName))
        .def("getNumChildren", bindable(&ValueTree::getNumChildren))
        .def("getChild", &ValueTree::getChild)
        .def("getChildWithName", &ValueTree::getChildWithName)
        .def("getOrCreateChildWithName", &ValueTree::getOrCreateChildWithName)
        .def("addChild", &ValueTree::addChild);

    luabind::module(state)[tree];
}
