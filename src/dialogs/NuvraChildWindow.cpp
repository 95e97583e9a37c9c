#include "dialogs/NuvraChildWindow.h"

#include "dialogs/NuvraChildWindowContainer.h"
#include "lookandfeel/NuvraDefaultLooks.h"
#include "plugin/NuvraWindowManager.h"
#include "shared/WindowLimits.h"

NuvraChildWindow::NuvraChildWindow(NuvraWindowManager& windowManager)
    : juce::DocumentWindow("Child window", juce::Colours::lightgrey, allButtons, false), owner(windowManager)
{
    setUsingNativeTitleBar(true);
    setResizable(true, false);
    setAlwaysOnTop(!juce::JUCEApplicationBase::isStandaloneApp());
    addKeyListener(this);
    setSize(800, 500);

    // The instance's own look, not the newest instance's; its tooltips float on the desktop too.
    NuvraDefaultLooks::giveLook(*this, &owner.getManager());
    NuvraDefaultLooks::giveLook(tooltipWindow, &owner.getManager());

    // Last, because each of the settings above would make the native window anew.
    addToDesktop();
}

NuvraChildWindow::~NuvraChildWindow()
{
    clearContentComponent();
}

void NuvraChildWindow::setContent(std::unique_ptr<NuvraChildWindowContent> newContent)
{
    jassert(content == nullptr && newContent != nullptr);

    container = std::make_unique<NuvraChildWindowContainer>(owner.getManager(), *newContent);
    setContentNonOwned(container.get(), false);

    // Only now, or the layout above would record the window's initial place over the remembered one.
    content = std::move(newContent);
}

int NuvraChildWindow::getType() const
{
    return content != nullptr ? content->getType() : 0;
}

juce::String NuvraChildWindow::getPlace()
{
    if (pendingPlace.isNotEmpty())
        return pendingPlace;

    // JUCE's text does not follow a hidden window.
    return isVisible() ? getWindowStateAsString() : getBounds().toString();
}

void NuvraChildWindow::restorePlace(const juce::String& place)
{
    // The text of a full-screen window has a word in front of the numbers.
    const auto bounds = juce::Rectangle<int>::fromString(
        place.trimStart().startsWithIgnoreCase("fs") ? place.trimStart().fromFirstOccurrenceOf(" ", false, false)
                                                     : place);

    if (bounds.getWidth() > maxWindowSize || bounds.getHeight() > maxWindowSize)
        return;

    pendingPlace = place;

    if (!restoreWindowStateFromString(place))
        pendingPlace.clear();
}

void NuvraChildWindow::closeButtonPressed()
{
    if (content == nullptr)
        return owner.windowClosed(this);

    content->canCloseWindow(
        [self = SafePointer<NuvraChildWindow>(this)](bool mayClose)
        {
            if (mayClose && self != nullptr)
                self->owner.windowClosed(self);
        });
}

void NuvraChildWindow::moved()
{
    juce::DocumentWindow::moved();
    owner.windowChanged(this);
}

void NuvraChildWindow::resized()
{
    juce::DocumentWindow::resized();
    owner.windowChanged(this);
}

void NuvraChildWindow::visibilityChanged()
{
    juce::DocumentWindow::visibilityChanged();

    if (isVisible() && pendingPlace.isNotEmpty())
        startTimer(20);
}

void NuvraChildWindow::timerCallback()
{
    const auto frame = getPeer()->getFrameSizeIfPresent();
    const bool hasFrame = frame && !frame->isEmpty();

    // Some desktops draw no frames.
    if (!hasFrame && --framePollsLeft > 0)
        return;

    if (hasFrame)
        restoreWindowStateFromString(pendingPlace);

    stopTimer();
    pendingPlace.clear();
}

bool NuvraChildWindow::keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent)
{
    return content != nullptr && content->keyPressed(key, originatingComponent);
}
