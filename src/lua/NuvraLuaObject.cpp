#include "lua/NuvraLuaObject.h"

void NuvraLuaObject::removeProperty(const juce::Identifier& name)
{
    getObjectTree().removeProperty(name, nullptr);
}

juce::var NuvraLuaObject::read(const juce::String& name) const
{
    return name.isEmpty() ? juce::var() : getProperty(name);
}

void NuvraLuaObject::write(const juce::String& name, const juce::var& value)
{
    if (juce::Identifier::isValidIdentifier(name))
        setProperty(name, value, false);
}
