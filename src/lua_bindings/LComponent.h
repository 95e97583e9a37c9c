#pragma once

#include "shared/Juce.h"

/** What the Lua class "Component" creates: the framework component, which alone among components scripts may put
    on the desktop, since only its owner (the Lua value) decides when it goes. */
class LComponent : public juce::Component
{
public:
    LComponent() = default;
    explicit LComponent(const juce::String& name) : juce::Component(name) {}

    void addToDesktop(int styleFlags) { juce::Component::addToDesktop(styleFlags, nullptr); }
};
