#pragma once

#include "dialogs/NuvraChildWindowContent.h"

#include <memory>

class NuvraChildWindowContainer;
class NuvraWindowManager;

/** A tool window. It starts hidden and reports its moves, resizes and its closing to the manager that owns it. */
class NuvraChildWindow : public juce::DocumentWindow, private juce::KeyListener, private juce::Timer
{
public:
    explicit NuvraChildWindow(NuvraWindowManager& owner);
    ~NuvraChildWindow() override;

    /** Called once, with a content that is not null. */
    void setContent(std::unique_ptr<NuvraChildWindowContent> newContent);
    NuvraChildWindowContent* getContent() const { return content.get(); }

    /** The content's kind, or 0 without a content. */
    int getType() const;

    /** The position and size in JUCE's window state text. A text that can't be read, or is absurdly large, is ignored.
     */
    juce::String getPlace();
    void restorePlace(const juce::String& place);

    void closeButtonPressed() override;
    void moved() override;
    void resized() override;

private:
    void visibilityChanged() override;
    void timerCallback() override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::DocumentWindow::keyPressed;

    NuvraWindowManager& owner;
    std::unique_ptr<NuvraChildWindowContent> content;
    std::unique_ptr<NuvraChildWindowContainer> container;
    juce::TooltipWindow tooltipWindow;

    // The desktop may put a new window elsewhere, so a restored place is applied again once the window has its frame.
    juce::String pendingPlace;
    int framePollsLeft = 250;
};
