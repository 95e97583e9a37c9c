#pragma once

#include "lua/NuvraLuaDebuggerView.h"
#include "shared/LuaFwd.h"

class NuvraLuaManager;

/** The bridge between the debugger script of a panel (the built-in method debugger.lua) and the method editor's
    debugger view: the script writes its output through it and reads its next command from it. A read with no
    command waiting holds the debugged Lua call, and with it the panel's Lua call lock, in the view's modal loop.

    Message thread only: elsewhere a read continues the script and a write is dropped.
*/
class NuvraLuaDebugger final
{
public:
    /** Registers the Lua class NuvraLuaDebugger and sets the global nuvraDebugger in the main state. */
    explicit NuvraLuaDebugger(NuvraLuaManager& owner);

    void write(const juce::String& text);
    juce::String read(const juce::String& prompt = {});

    /** The view that shows the debugger; null detaches it. */
    void attachView(NuvraLuaDebuggerView* view) { attachedView = view; }
    NuvraLuaDebuggerView* getAttachedView() const { return attachedView.get(); }

private:
    NuvraLuaDebuggerView* findView();
    void queueDumps();

    NuvraLuaManager& owner;
    juce::WeakReference<NuvraLuaDebuggerView> attachedView;
    juce::StringArray commands; // the last one goes first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NuvraLuaDebugger)
};
