#pragma once

#include "plugin/NuvraNative.h"

/** On Linux the module is the VST3 bundle, and its resources are files in Contents/Resources. */
class NuvraLinux final : public NuvraNative
{
public:
    explicit NuvraLinux(NuvraManager& owner) : manager(owner) {}

    void exportWithDefaultPanel(NuvraPanel* panel, bool restricted, std::function<void(juce::Result)> onDone) override;
    juce::Result getDefaultPanel(juce::MemoryBlock& data) override;
    juce::Result getDefaultResources(juce::MemoryBlock& data) override;
    juce::Result registerFileHandler() override { return juce::Result::ok(); }
    juce::Result readReservedResource(juce::MemoryBlock& data) override;
    juce::Result sendKeyPressEvent(const juce::KeyPress& key, const juce::String& windowTitle) override;
    juce::Result sendKeyPressEvent(const juce::KeyPress& key) override { return sendKeyPressEvent(key, {}); }

    /** The file in which an exported instance carries its panel; it need not exist. File() outside a bundle. */
    static juce::File findEmbeddedPanel();

private:
    void chooseTarget(const juce::File& bundle, const juce::String& panelName,
                      std::function<void(const juce::File&)> onChosen) const;

    NuvraManager& manager;
};
