#pragma once

#include "shared/Juce.h"

/** What a tool window shows. The window builds its title and its menu bar from these functions. */
class NuvraChildWindowContent : public juce::Component
{
public:
    NuvraChildWindowContent();

    virtual juce::String getContentName() { return "Unknown"; }

    /** The window manager saves this very tree, so the content only has to keep it up to date. */
    virtual juce::ValueTree& getContentState() { return contentState; }

    /** The tree is invalid when nothing was saved. */
    virtual void restoreState(const juce::ValueTree& /*savedState*/) {}

    /** The window kind, as the content's window manager numbers it. */
    virtual juce::uint8 getType() = 0;

    /** Asks the user whatever must be asked, without waiting; onAnswer gets whether the window may close. It does
        not come when the content has gone meanwhile. */
    virtual void canCloseWindow(std::function<void(bool mayClose)> onAnswer) { onAnswer(true); }

    virtual juce::StringArray getMenuBarNames() { return {}; }
    virtual juce::PopupMenu getMenuForIndex(int /*menuIndex*/, const juce::String& /*menuName*/) { return {}; }
    virtual void menuItemSelected(int /*itemId*/, int /*menuIndex*/) {}

    /** Gets the keys that nothing in the window has used. */
    virtual bool keyPressed(const juce::KeyPress&, juce::Component* /*originatingComponent*/) { return false; }
    using juce::Component::keyPressed;

    /** Acts like the window's close button, so this object may be gone when the call returns. */
    void closeWindow();

protected:
    bool isWindowVisible() const { return getTopLevelComponent()->isVisible(); }

private:
    juce::ValueTree contentState;
};
