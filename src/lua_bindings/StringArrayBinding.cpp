#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"

namespace
{
juce::String get(const juce::StringArray& texts, int index)
{
    return texts[index];
}
} // namespace

void registerStringArray(lua_State* state)
{
    luabind::class_<juce::StringArray> texts("StringArray");
    texts.def("size", bindable(&juce::StringArray::size)).def("get", get);

    luabind::module(state)[texts];
}
