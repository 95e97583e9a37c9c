#pragma once

#include "shared/Juce.h"

#include <functional>
#include <memory>

class NuvraComponent;

/** The look that a control takes by name from its own look property ("V4 Dark", "V2" ...), and the copy of the
    look's colours into the control's colour properties while the user has not customised them. "Default" and names
    without a look leave the control to follow its parent, the panel's look.

    Controls of the same look name share one look (shareControlLookForScheme); each holds it through this. A replaced
   look is released only once the control is off it, and the control's destructor must call release() before its inner
   controls go.
*/
class NuvraControlLook
{
public:
    NuvraControlLook() = default;
    ~NuvraControlLook();

    /** The reaction to a change of the look property: sets the look named by it on the control, clears the custom
        flag for "Default", and while the flag is false runs applySchemeColours with writeColours. */
    void lookPropertyChanged(NuvraComponent& control, const juce::Identifier& lookProperty,
                             const juce::Identifier& customFlag, const std::function<void()>& writeColours);

    /** Writes the control's colours (writeColours, each a plain property write), clears the custom flag and refreshes
        the property pane of the active panel. Nothing while the control restores: saved colours stay. */
    static void applySchemeColours(NuvraComponent& control, const juce::Identifier& customFlag,
                                   const std::function<void()>& writeColours);

    /** For the control's destructor: lets go of the look, taking the control off it first if no other holds it. */
    void release(juce::Component& control);

    juce::LookAndFeel* get() const noexcept { return look.get(); }

private:
    std::shared_ptr<juce::LookAndFeel> look;
    juce::Component::SafePointer<juce::Component> lookedAfter;

    JUCE_DECLARE_NON_COPYABLE(NuvraControlLook)
};

/** Refreshes the property panes of the editor of the panel that is active in the window, which need not be the
    control's own. Nothing without an active panel, an editor or a pane. */
void refreshPropertyPanes(NuvraComponent& control);
