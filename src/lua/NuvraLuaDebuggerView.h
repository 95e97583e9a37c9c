#pragma once

#include "shared/Juce.h"

/** What the debugger bridge needs of the method editor's debugger view. The view attaches itself to its panel's
    bridge (NuvraLuaDebugger::attachView) when it is made; the bridge forgets it when it is deleted.
*/
class NuvraLuaDebuggerView
{
public:
    virtual ~NuvraLuaDebuggerView() = default;

    /** Brings the debugger view to the front and takes a piece of the debugger script's output: text to show,
        "Paused at file" lines, and the "::start trace" and "::start dumpvar" blocks that end with "::end".
    */
    virtual void processDebuggerOutput(const juce::String& text) = 0;

    /** Runs the modal loop of the view's window until the user gives a command, then returns 1; returns 0 when the
        loop ends in any other way, the window being hidden or deleted for instance.
    */
    virtual int runDebuggerLoop() = 0;

    /** Removes the newest command from the prompt's history and returns it; empty when there is none. */
    virtual juce::String takeNewestCommand() = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE(NuvraLuaDebuggerView)
};
