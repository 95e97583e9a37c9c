#pragma once

#include "lua/NuvraPendingWrites.h"
#include "lua/NuvraPropertyMirror.h"

class NuvraPanel;

/** An object whose properties scripts reach by name. The virtual operations are for the message thread. */
class NuvraLuaObject
{
public:
    virtual ~NuvraLuaObject() = default;

    virtual void setProperty(const juce::Identifier& name, const juce::var& value, bool isUndoable = false) = 0;
    virtual const juce::var& getProperty(const juce::Identifier& name) const = 0;
    virtual void removeProperty(const juce::Identifier& name);
    virtual juce::ValueTree& getObjectTree() = 0;

    // What scripts call. Hooks run on other threads too: there a read comes from a mirror of the tree, and a change
    // reaches the tree later, on the message thread. Scripts read their own changes back at once.

    juce::var getPropertyForScript(const juce::Identifier& name) const;
    void setPropertyForScript(const juce::Identifier& name, const juce::var& value, bool isUndoable);
    void removePropertyForScript(const juce::Identifier& name);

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

protected:
    /** Every implementer's constructor calls this. */
    void shareWithScriptsOf(NuvraPanel& panel);

    /** The same while the object's tree holds just what the base holds, which nobody changes: see
        NuvraPropertyMirror::follow.
    */
    void shareWithScriptsOf(NuvraPanel& panel, const juce::ValueTree& base);

    /** Once the object's tree has been restored: see NuvraPropertyMirror::settle. */
    void settleScriptMirror() { mirror.settle(); }

private:
    void change(const juce::Identifier& name, const NuvraPendingWrites::Write& newState);
    juce::var read(const juce::String& name) const;
    void write(const juce::String& name, const juce::var& value);

    NuvraPanel* scriptPanel = nullptr;
    NuvraPropertyMirror mirror;
    const std::shared_ptr<const void> lifetime = std::make_shared<char>();
};
