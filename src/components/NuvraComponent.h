#pragma once

#include "lua/NuvraLuaObject.h"

class NuvraModulator;
class NuvraPanelResource;

/** The base of every panel control. Its whole state is a tree that is a child of its modulator's, so saving the
    modulator saves the control. Message thread only.
*/
class NuvraComponent : public juce::Component, public juce::ValueTree::Listener, public NuvraLuaObject
{
public:
    explicit NuvraComponent(NuvraModulator& owner);
    ~NuvraComponent() override;

    NuvraModulator& getOwner() const { return owner; }

    /** With sendChangeMessage, the value also goes to the modulator as a change made by the user. */
    virtual void setComponentValue(double newValue, bool sendChangeMessage) = 0;
    virtual double getComponentValue() = 0;
    virtual juce::String getComponentText() { return {}; }

    virtual int getRadioGroupId();
    virtual bool isToggleButton() { return false; }
    virtual bool getToggleState() { return false; }
    virtual void setToggleState(bool /*shouldBeOn*/, bool /*sendChangeMessage*/) {}

    /** Takes over every property and child of the saved tree, known or not. */
    virtual void restoreState(const juce::ValueTree& savedState);

    virtual void modulatorNameChanged(const juce::String& /*newName*/) {}
    virtual void ownerRestored() {}
    virtual void reloadResources(const juce::Array<NuvraPanelResource*>& /*changedResources*/) {}
    virtual void panelEditModeChanged(bool isInEditMode);

    void setProperty(const juce::Identifier& name, const juce::var& value, bool isUndoable = false) override;
    const juce::var& getProperty(const juce::Identifier& name) const override { return componentTree[name]; }
    void removeProperty(const juce::Identifier& name) override;
    juce::ValueTree& getObjectTree() override { return componentTree; }

    void resized() override { storeBounds(); }
    void moved() override { storeBounds(); }

protected:
    /** A control passes on every property that it does not handle itself. */
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    NuvraModulator& owner;
    juce::ValueTree componentTree;

private:
    void applyBounds();
    void storeBounds();
    void updateVisibility(bool isInEditMode);

    bool restoring = true;

    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraComponent)
    JUCE_DECLARE_NON_COPYABLE(NuvraComponent)
};
