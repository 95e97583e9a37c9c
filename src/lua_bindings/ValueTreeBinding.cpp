#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
using juce::Identifier;
using juce::UndoManager;
using juce::ValueTree;
using juce::var;

// Only nil can be given for an undo manager, a listener or an output stream; their pointers arrive as null.

juce::var getProperty(const ValueTree& tree, const Identifier& name)
{
    return tree[name];
}

juce::var getPropertyOr(const ValueTree& tree, const Identifier& name, const var& fallback)
{
    return tree.getProperty(name, fallback);
}

/** Returns a handle of its own: Lua may collect the one it was called on. */
ValueTree setProperty(ValueTree& tree, const Identifier& name, const var& value, LuaNil)
{
    return tree.setProperty(name, value, nullptr);
}

void removeProperty(ValueTree& tree, const Identifier& name, LuaNil)
{
    tree.removeProperty(name, nullptr);
}

void removeAllProperties(ValueTree& tree, LuaNil)
{
    tree.removeAllProperties(nullptr);
}

void removeAllChildren(ValueTree& tree, LuaNil)
{
    tree.removeAllChildren(nullptr);
}

ValueTree getOrCreateChildWithName(ValueTree& tree, const Identifier& type, LuaNil)
{
    return tree.getOrCreateChildWithName(type, nullptr);
}

void addChild(ValueTree& tree, const ValueTree& child, int index, LuaNil)
{
    tree.addChild(child, index, nullptr);
}

void removeChild(ValueTree& tree, const ValueTree& child, LuaNil)
{
    tree.removeChild(child, nullptr);
}

void removeChildAt(ValueTree& tree, int index, LuaNil)
{
    tree.removeChild(index, nullptr);
}

void moveChild(ValueTree& tree, int from, int to, LuaNil)
{
    tree.moveChild(from, to, nullptr);
}

void noListener(ValueTree&, LuaNil) {}

/** No Lua value is a text format or an output stream, so these match no call. */
juce::String toXmlString(const ValueTree& tree, const juce::XmlElement::TextFormat& format)
{
    return tree.toXmlString(format);
}

void writeToStream(const ValueTree& tree, juce::OutputStream& stream)
{
    tree.writeToStream(stream);
}

bool isValidIdentifier(const juce::String& name)
{
    return Identifier::isValidIdentifier(name);
}

juce::String identifierToString(const Identifier& name)
{
    return name.toString();
}

/** Only nil can be given for a wide character pointer. */
struct NoWideText
{
    operator const wchar_t*() const noexcept { return L""; }
};
} // namespace

namespace luabind
{
template <>
struct default_converter<NoWideText> : native_converter_base<NoWideText>
{
    static int compute_score(lua_State* state, int index) { return lua_isnil(state, index) ? 0 : -1; }
    NoWideText from(lua_State*, int) { return {}; }
    void to(lua_State* state, NoWideText) { lua_pushnil(state); }
};
} // namespace luabind

void registerValueTree(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<ValueTree> tree("ValueTree");
    tree.def(constructor<>())
        .def(constructor<const ValueTree&>())
        .def(constructor<const Identifier&>())
        .def("isEquivalentTo", bindable(&ValueTree::isEquivalentTo))
        .def("isAChildOf", bindable(&ValueTree::isAChildOf))
        .def("indexOf", bindable(&ValueTree::indexOf))
        .def("isValid", bindable(&ValueTree::isValid))
        .def("createCopy", bindable(&ValueTree::createCopy))
        .def("getParent", bindable(&ValueTree::getParent))
        .def("getType", bindable(&ValueTree::getType))
        .def("hasType", bindable(&ValueTree::hasType))
        .def("hasProperty", bindable(&ValueTree::hasProperty))
        .def("getProperty", getProperty)
        .def("getProperty", getPropertyOr)
        .def("setProperty", setProperty)
        .def("removeProperty", removeProperty)
        .def("removeAllProperties", removeAllProperties)
        .def("removeAllChildren", removeAllChildren)
        .def("getNumProperties", bindable(&ValueTree::getNumProperties))
        .def("getNumChildren", bindable(&ValueTree::getNumChildren))
        .def("getPropertyName", bindable(&ValueTree::getPropertyName))
        .def("getChild", bindable(&ValueTree::getChild))
        .def("getSibling", bindable(&ValueTree::getSibling))
        .def("getChildWithName", bindable(&ValueTree::getChildWithName))
        .def("getOrCreateChildWithName", getOrCreateChildWithName)
        .def("getChildWithProperty", bindable(&ValueTree::getChildWithProperty))
        .def("addChild", addChild)
        .def("removeChild", removeChild)
        .def("removeChild", removeChildAt)
        .def("moveChild", moveChild)
        .def("addListener", noListener)
        .def("removeListener", noListener)
        .def("sendPropertyChangeMessage", bindable(&ValueTree::sendPropertyChangeMessage))
        .def("toXmlString", toXmlString)
        .def("writeToStream", writeToStream);

    luabind::class_<var> value("var");
    value.def(constructor<const var&>())
        .def(constructor<int>())
        .def(constructor<juce::int64>())
        .def(constructor<bool>())
        .def(constructor<double>())
        .def(constructor<LuaText>())
        .def(constructor<NoWideText>())
        .def(constructor<const juce::String&>());

    luabind::class_<Identifier> name("Identifier");
    name.def(constructor<LuaText>())
        .def(constructor<const juce::String&>())
        .def("toString", identifierToString)
        .scope[luabind::def("isValidIdentifier", isValidIdentifier)];

    luabind::module(state)[tree, value, name];
}

void registerValue(lua_State* state)
{
    using juce::Value;
    using luabind::constructor;

    struct Calls
    {
        static var getValue(const Value& value) { return value.getValue(); }
        static void setValue(Value& value, const var& newValue) { value.setValue(newValue); }
        static void noListener(Value&, LuaNil) {}
        static juce::Value::ValueSource& getValueSource(Value& value) { return value.getValueSource(); }
    };

    // The copy takes a plain reference: the binding library ranks a constant one below the var, which takes any
    // value, and a Value made from a Value would quietly hold the var of a userdata. So the two tie, and the call is
    // ambiguous.
    luabind::class_<Value> value("Value");
    value.def(constructor<>())
        .def(constructor<Value&>())
        .def(constructor<const var&>())
        .def("getValue", Calls::getValue)
        .def("toString", bindable(&Value::toString))
        .def("setValue", Calls::setValue)
        .def("referTo", bindable(&Value::referTo))
        .def("refersToSameSourceAs", bindable(&Value::refersToSameSourceAs))
        .def("addListener", Calls::noListener)
        .def("removeListener", Calls::noListener)
        .def("getValueSource", Calls::getValueSource);

    luabind::module(state)[value];
}
