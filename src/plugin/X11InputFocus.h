#pragma once

#include "shared/Juce.h"

/** Gives the keyboard to the part of the plug-in's window that a click chose, in a host that embeds the window
    (XEmbed, as the framework's hosts do) and in one that only reparents it.

    Three things stand in the way on X. An embedder moves the X input focus into the window it embeds only once that
    window has asked for it (XEMBED_REQUEST_FOCUS), and keeps the keys for itself until then. On every click the
    window manager focuses the host's top-level window first, so that the plug-in's window loses the X focus and
    gets it back a moment later, after the click has chosen its part: the framework then hands the keyboard focus
    back to the component that had it when the X focus went (ComponentPeer::handleFocusGain), and the keys go there.
    And the host's answer to the window manager for that click can come after the framework's own focus request for
    the press and still win, when both fall in the same millisecond: the framework, out of focus, then takes down a
    menu that the press opened. So every press takes the X focus for the window again at a later time, a click on a
    part that takes keys asks the embedder for it, and the framework's hand-back that follows is undone. When the
    window closes with the X focus, it gives the focus back to the host's window. Message thread only. Our own
    platform layer over Xlib. */
class X11InputFocus : private juce::MouseListener, private juce::FocusChangeListener
{
public:
    /** The component whose window this looks after: the plug-in's editor. To be deleted before its window. */
    explicit X11InputFocus(juce::Component& window);
    ~X11InputFocus() override;

private:
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void globalFocusChanged(juce::Component* focused) override;

    bool contains(const juce::Component* component) const;
    bool isHandBack(const juce::Component* focused) const;
    void keepChosenPart();
    void remember(juce::Component* focused);
    void takeFocusForPress(bool askEmbedder);
    void giveFocusBack();

    juce::Component& window;

    // The part of this window that had the keyboard focus when last seen there, after each click and each change.
    juce::Component::SafePointer<juce::Component> lastSeen;

    // After a click on a part that takes keys: the part (or the editor that it opened), and where the keyboard focus
    // was before the click, where the framework hands it back to.
    juce::Component::SafePointer<juce::Component> chosen, handBack;

    JUCE_DECLARE_NON_COPYABLE(X11InputFocus)
};
