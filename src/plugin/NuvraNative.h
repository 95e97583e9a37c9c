#pragma once

#include "shared/Juce.h"

#include <memory>

class NuvraManager;
class NuvraPanel;

/** The operating system's services: exported instances and synthetic key presses.
    Operations report through their result only. Message thread only. */
class NuvraNative
{
public:
    /** The implementation for this platform. */
    static std::unique_ptr<NuvraNative> create(NuvraManager& manager);

    virtual ~NuvraNative() = default;

    /** Asks for a name (and a licence) without waiting, then writes a copy of the plug-in that starts with the panel
        and gives the result to onDone; onDone does not come when the panel has gone meanwhile. */
    virtual void exportWithDefaultPanel(NuvraPanel* panel, bool restricted,
                                        std::function<void(juce::Result)> onDone) = 0;

    /** The compressed trees that an exported instance carries. */
    virtual juce::Result getDefaultPanel(juce::MemoryBlock& data) = 0;
    virtual juce::Result getDefaultResources(juce::MemoryBlock& data) = 0;

    virtual juce::Result registerFileHandler() = 0;
    virtual juce::Result readReservedResource(juce::MemoryBlock& data) = 0;

    /** Types the key into the front-most top-level window whose title contains the text. */
    virtual juce::Result sendKeyPressEvent(const juce::KeyPress& key, const juce::String& windowTitle) = 0;
    virtual juce::Result sendKeyPressEvent(const juce::KeyPress& key) = 0;
};
