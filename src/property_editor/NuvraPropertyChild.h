#pragma once

#include "shared/Juce.h"

/** The editor inside a property row. It follows the property, and writes it only when the user edits: showing a value
    that does not fit the control must not change that value.
*/
class NuvraPropertyChild : public juce::Component, private juce::Value::Listener
{
public:
    explicit NuvraPropertyChild(const juce::Value& boundValue) : value(boundValue) { value.addListener(this); }

    /** Shows the property again. */
    virtual void refresh() = 0;

    /** The first child takes the whole area. */
    void resized() override { getChildComponent(0)->setBounds(getLocalBounds()); }

protected:
    juce::Value value;

private:
    void valueChanged(juce::Value&) override { refresh(); }
};
