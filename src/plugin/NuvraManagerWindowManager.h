#pragma once

#include "plugin/NuvraWindowManager.h"
#include "shared/ScopedWindowQueryGuard.h"

/** The tool windows that belong to the whole plug-in instance. They are remembered in the host's state. */
class NuvraManagerWindowManager : public NuvraWindowManager
{
public:
    enum WindowType
    {
        Repository,
        MidiMonWindow,
        LogViewer,
        MIDICalculator
    };

    using NuvraWindowManager::NuvraWindowManager;

    juce::String getWindowName(int kind) const override;

private:
    std::unique_ptr<NuvraChildWindowContent> createContent(int kind) override;
    juce::String getOwnerName() const override { return "Nuvra"; }

    // Lives as long as the instance, so it also covers its dialogs, its alerts and its panels' windows.
    const ScopedWindowQueryGuard queryGuard;
};
