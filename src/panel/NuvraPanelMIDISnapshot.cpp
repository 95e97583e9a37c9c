/*
 * Gathers the current MIDI of a panel's controls into one buffer and sends it from a background
 * thread, with a pause after each message. The async update ends a snapshot still under way,
 * refills the buffer, calls the before method and starts the thread. A timer then copies the
 * progress for the window and, once the thread has ended, hides the window and calls the after
 * method. The buffer may be refilled only while the thread is stopped, which is why stop() comes
 * before collect().
 */
#include "panel/NuvraPanelMIDISnapshot.h"

#include "components/NuvraComponent.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "lua/NuvraLuaMethodManager.h"
#include "midi/NuvraModulator.h"
#include "panel/NuvraPanel.h"
#include "panel_editor/NuvraPanelEditor.h"
#include "shared/MidiUtilities.h"

namespace
{
bool belongsInSnapshot(const NuvraModulator& modulator)
{
    auto* component = modulator.getComponent();
    if (modulator.isStatic() || component == nullptr || modulator.getProperty(Ids::modulatorExcludeFromSnapshot))
        return false;

    // A group number below 1 means no radio group. Of a group's members only the one that is on
    // counts: with four buttons in group 2, one is sent, not four.
    return component->getRadioGroupId() < 1 || component->getToggleState();
}

constexpr int snapshotCapacity = 8192;
} // namespace

NuvraPanelMIDISnapshot::NuvraPanelMIDISnapshot(NuvraPanel& owner) : Thread("MIDI Snapshot"), panel(owner)
{
    buffer.ensureSize(snapshotCapacity);
}

NuvraPanelMIDISnapshot::~NuvraPanelMIDISnapshot()
{
    progressWindow.reset();
    stop();
}

void NuvraPanelMIDISnapshot::stop()
{
    // The pending update and the timer go first, so neither can act on a snapshot that is being
    // dropped. With the timer stopped, the after method is not called for it.
    cancelPendingUpdate();
    stopTimer();

    // Woken from its pause, which a long delay would make a long wait.
    signalThreadShouldExit();
    notify();
    // A negative timeout waits without limit, so the thread is never killed in the middle of a
    // message.
    stopThread(-1);
}

void NuvraPanelMIDISnapshot::handleAsyncUpdate()
{
    stop();
    collect();
    updateProgressWindow();
    panel.getMethodManager().call(beforeMethod, buffer);

    progress = 0.0;
    shownProgress = 0.0;
    startThread();
    startTimer(100);

    if (progressWindow != nullptr)
    {
        // "Stop" ends the modal state with 0; the sending ends with it, and the timer hides the window.
        const juce::Component::SafePointer<juce::AlertWindow> window(progressWindow.get());
        progressWindow->setVisible(true);
        // The last argument keeps the window from being deleted on dismissal: progressWindow owns
        // it and the next snapshot shows it again.
        progressWindow->enterModalState(true,
                                        juce::ModalCallbackFunction::create(
                                            [this, window](int result)
                                            {
                                                // The window is tested first, because this callback
                                                // may arrive after the owner has gone, when the
                                                // members must not be touched. A result of 1 comes
                                                // from timerCallback() and needs no stopping.
                                                if (window != nullptr && result == 0)
                                                {
                                                    signalThreadShouldExit();
                                                    notify();
                                                }
                                            }),
                                        false);
    }
}

void NuvraPanelMIDISnapshot::collect()
{
    buffer.clear();

    for (auto* modulator : panel.getModulators())
        if (belongsInSnapshot(*modulator))
        {
            const auto& message = modulator->getMainMidiMessage();
            // Held while the bytes are copied, so that no other thread changes the message
            // halfway.
            const NuvraMidiMessage::ScopedLock lock(message);

            // Joined whole, because a MidiBuffer searches from its start for every event that is added.
            juce::MidiBuffer parts;
            appendMessageArrayData(parts, message);
            buffer.data.addArray(parts.data);
        }
}

void NuvraPanelMIDISnapshot::updateProgressWindow()
{
    // A host may run without a screen, where a window cannot be shown.
    if (!panel.getProperty(Ids::panelMidiSnapshotShowProgress) || juce::Desktop::getInstance().isHeadless())
    {
        progressWindow.reset();
        return;
    }

    if (progressWindow != nullptr)
    {
        colourProgressBar();
        return;
    }

    // In the look of the panel's own instance, not of whichever instance opened last.
    auto* served = panel.getEditor(false);
    progressWindow.reset(NuvraDefaultLooks::lookFor(served).createAlertWindow(
        "MIDI Snapshot", {}, "Stop", {}, {}, juce::MessageBoxIconType::NoIcon, 1, nullptr));
    NuvraDefaultLooks::giveLook(*progressWindow, served);
    progressWindow->setEscapeKeyCancels(false);
    // The bar keeps a reference to this double, so it must be a member that outlives the window.
    progressWindow->addProgressBarComponent(shownProgress);
    colourProgressBar();
}

void NuvraPanelMIDISnapshot::colourProgressBar()
{
    auto* look = dynamic_cast<juce::LookAndFeel_V4*>(&progressWindow->getLookAndFeel());
    if (look == nullptr)
        return;

    // Some of JUCE's schemes fill the bar in nearly the colour of its track: the fill that stands out is taken.
    using UIColour = juce::LookAndFeel_V4::ColourScheme::UIColour;
    const auto& scheme = look->getCurrentColourScheme();
    const auto track = scheme.getUIColour(UIColour::widgetBackground);
    const auto distance = [&](juce::Colour colour)
    { return std::abs(colour.getPerceivedBrightness() - track.getPerceivedBrightness()); };
    // With a track brightness of 0.2, a highlighted fill of 0.3 and a default fill of 0.8, the
    // distances are 0.1 and 0.6, so the default fill wins. A tie goes to the highlighted one.
    const auto fill =
        distance(scheme.getUIColour(UIColour::highlightedFill)) >= distance(scheme.getUIColour(UIColour::defaultFill))
            ? scheme.getUIColour(UIColour::highlightedFill)
            : scheme.getUIColour(UIColour::defaultFill);

    for (auto* child : progressWindow->getChildren())
        if (auto* bar = dynamic_cast<juce::ProgressBar*>(child))
            bar->setColour(juce::ProgressBar::foregroundColourId, fill);
}

void NuvraPanelMIDISnapshot::run()
{
    const int total = buffer.getNumEvents();
    int sent = 0;

    for (const auto event : buffer)
    {
        if (threadShouldExit())
            return;

        // Counted before the message goes out: of four messages the last shows 0.75. An empty
        // buffer never gets here, so there is no division by zero.
        progress = (double) sent++ / total;
        panel.sendMidi(event.getMessage());
        // stop() and the "Stop" button cut this pause short with notify(); the check at the top of
        // the loop then ends the thread.
        wait(delayMs);
    }
}

void NuvraPanelMIDISnapshot::timerCallback()
{
    shownProgress = progress;

    if (isThreadRunning())
        return;

    // Stopped before the after method runs, so that the end is reported once.
    stopTimer();
    stopThread(-1);

    if (progressWindow != nullptr)
    {
        if (progressWindow->isCurrentlyModal())
            progressWindow->exitModalState(1);
        progressWindow->setVisible(false);
    }

    panel.getMethodManager().call(afterMethod, buffer);
}
