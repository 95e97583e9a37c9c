/*
 * Makes the value map and its single values usable from Lua. registerValueMap describes both
 * classes to luabind; their methods and fields are bound directly, except for the two getters that
 * return arrays. Those go through free functions that copy the array into a new Lua table, so
 * adding or removing entries in such a table leaves the map itself as it was.
 */
#include "lua/bindings/SystemClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "midi/NuvraValueMap.h"

namespace
{
/** Copies, in a table that counts from 1. */
template <typename Element>
luabind::object toTable(lua_State* state, const juce::Array<Element>& elements)
{
    auto table = luabind::newtable(state);

    // Shifts the index by one: three elements land in keys 1 to 3, without a gap, so ipairs and
    // the length operator see them all. An empty array gives an empty table, not nil.
    for (int i = 0; i < elements.size(); ++i)
        table[i + 1] = elements[i];

    return table;
}

luabind::object getMap(const NuvraValueMap& map, lua_State* state)
{
    return toTable(state, map.getMap());
}

luabind::object getNumericValues(const NuvraValueMap& map, lua_State* state)
{
    return toTable(state, map.getNumericValues());
}
} // namespace

void registerValueMap(lua_State* state)
{
    using Map = NuvraValueMap;

    luabind::class_<NuvraValue> value("NuvraValue");
    value.def_readwrite("numericValue", &NuvraValue::numericValue)
        .def_readwrite("textRepresentation", &NuvraValue::textRepresentation);

    luabind::class_<Map> map("NuvraValueMap");
    // getMappedValue has two overloads, one for a text and one for an int, so a cast must pick
    // each; luabind then chooses by the argument a script passes. getMap and getNumericValues take
    // the map as their first parameter, which lets a script call them as methods.
    map.def("parseString", &Map::parseString)
        .def("copyFrom", &Map::copyFrom)
        .def("getMappedMax", &Map::getMappedMax)
        .def("getMappedMin", &Map::getMappedMin)
        .def("getNonMappedMax", &Map::getNonMappedMax)
        .def("getNonMappedMin", &Map::getNonMappedMin)
        .def("getIndexForValue", &Map::getIndexForValue)
        .def("getMappedValue", static_cast<int (Map::*)(const juce::String&) const>(&Map::getMappedValue))
        .def("getMappedValue", static_cast<int (Map::*)(int) const>(&Map::getMappedValue))
        .def("getNonMappedValue", &Map::getNonMappedValue)
        .def("getTextForIndex", &Map::getTextForIndex)
        .def("increment", &Map::increment)
        .def("decrement", &Map::decrement)
        .def("mappedValueExists", &Map::mappedValueExists)
        .def("getCurrentNonMappedValue", &Map::getCurrentNonMappedValue)
        .def("getCurrentMappedValue", &Map::getCurrentMappedValue)
        .def("getCurrentText", &Map::getCurrentText)
        .def("setCurrentNonMappedValue", &Map::setCurrentNonMappedValue)
        .def("setCurrentMappedValue", &Map::setCurrentMappedValue)
        .def("setPair", &Map::setPair)
        .def("getMap", getMap)
        .def("getNumericValues", getNumericValues)
        .def("addAdditionalData", &Map::addAdditionalData)
        .def("fillCombo", &Map::fillCombo)
        .def("toString", &Map::toString)
        .def("clear", &Map::clear);

    // Up to here the class objects only collect definitions; this line enters them in the Lua
    // state.
    luabind::module(state)[map, value];
}
