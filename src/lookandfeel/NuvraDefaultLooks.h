#pragma once

#include "shared/Juce.h"

/** The default looks: the process's one, and one of each instance's own. Each instance's window and panel editors
    offer their looks here; the newest offer still there sets a default's kind (V1 to V4), its colours and whether
    alerts are the system's own. Message thread only.

    The process default, for whatever has no look of its own, follows the newest offer of all. The framework tells
    every control of every window on the desktop when it is replaced, which in a session of many big panels costs
    more than opening one; so it changes in place when only colours or alerts differ, and is replaced only when its
    kind changes, and then once the message loop runs, if the newest offer still asks for it by then.

    An instance's own dialogs, alerts, menus and other desktop windows take its instance look instead, which follows
    the newest offer of that instance alone: what the process default would be with that instance open alone. So one
    instance's scheme never reaches another's windows. An instance look changes in place too, and when its kind
    changes the windows given it take the new one; when its instance has withdrawn its last offer they take the
    process default again.
*/
namespace NuvraDefaultLooks
{
/** The owner's offer for its instance, in place of any earlier one of it; the look is read now, not kept. The owner
    stands for its instance: windows serving a component inside it take that instance's look. */
void offer(const juce::Component& owner, const void* instance, juce::LookAndFeel& look);

/** Reads the owner's look again (its colours or alerts changed), keeping the offer's place. */
void refresh(const juce::Component& owner, juce::LookAndFeel& look);

/** The owner's offer is taken back: the newest offer still there sets the defaults again, or the framework's own
    default comes back when none is left. */
void withdraw(const juce::Component& owner);

/** The look of the instance's own windows; the process default while the instance has offered none. Give it with
    giveLook, which keeps the window's look current. */
juce::LookAndFeel& lookOf(const void* instance);

/** The instance whose windows serve this component: the one whose offer's owner holds it, or whose look a window
    holding it was given. Null when there is none. */
const void* instanceServedBy(const juce::Component* served);

/** The look for a window that serves the component: its instance's, or the process default. */
juce::LookAndFeel& lookFor(const juce::Component* served);

/** Gives a desktop window the look of the instance (null: leaves it with the process default). The window keeps
    following that instance's look while both exist. */
void giveLook(juce::Component& window, const void* instance);
void giveLook(juce::Component& window, const juce::Component* served);

/** A menu shown for the component draws with its instance's look; it is read when the menu opens. */
void giveLook(juce::PopupMenu& menu, const juce::Component* served);
} // namespace NuvraDefaultLooks
