#pragma once

#include "shared/Juce.h"

/** An object whose properties scripts reach by name. */
class NuvraLuaObject
{
public:
    virtual ~NuvraLuaObject() = default;

    virtual void setProperty(const juce::Identifier& name, const juce::var& value, bool isUndoable = false) = 0;
    virtual const juce::var& getProperty(const juce::Identifier& name) const = 0;
    virtual void removeProperty(const juce::Identifier& name);
    virtual juce::ValueTree& getObjectTree() = 0;

    int getPropertyInt(const juce::String& name) const { return read(name); }
    double getPropertyDouble(const juce::String& name) const { return read(name); }
    juce::String getPropertyString(const juce::String& name) const { return read(name).toString(); }

    // These ignore a name that is not an identifier.
    void setPropertyColour(const juce::String& name, juce::Colour colour) { write(name, colour.toString()); }
    void setPropertyDouble(const juce::String& name, double value) { write(name, value); }
    void setPropertyInt(const juce::String& name, int value) { write(name, value); }
    void setPropertyString(const juce::String& name, const juce::String& value) { write(name, value); }

    /** Lives exactly as long as the object, so that a weak pointer to it tells whether a script may still use it. */
    const std::shared_ptr<const void>& getLifetime() const { return lifetime; }

private:
    juce::var read(const juce::String& name) const;
    void write(const juce::String& name, const juce::var& value);

    const std::shared_ptr<const void> lifetime = std::make_shared<char>();
};
