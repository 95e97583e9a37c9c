#pragma once

#include "shared/Juce.h"

/** The process has one default look, shared by every instance's window and panel editor: the one that their dialogs
    and other windows of their own draw with. Each offers its own here; the newest offer still there sets the
    default's kind (V1 to V4), its colours and whether alerts are the system's own. Message thread only.

    The default is a look of this registry's own, and an offer that differs only in colours or alerts changes it in
    place at once. The framework tells every control of every window on the desktop when the default is replaced,
    which in a session of many big panels costs more than opening one; so it is replaced only when its kind changes,
    and then once the message loop runs, if the newest offer still asks for it by then.
*/
namespace NuvraDefaultLooks
{
/** The owner's offer, in place of any earlier one of it; the look is read now, not kept. */
void offer(const void* owner, juce::LookAndFeel& look);

/** The owner's offer is taken back: the newest offer still there sets the default again, or the framework's own
    default comes back when none is left. */
void withdraw(const void* owner);
} // namespace NuvraDefaultLooks
