/*
 * Links the debugger script running in a panel's main Lua state to the view in the method editor.
 * Output travels through write to the view. Commands travel back through read, which first drains
 * a queue of automatic dump requests and only then waits for the user in a modal loop. Where no
 * view can answer, read returns "run", so the script goes on instead of waiting.
 */
#include "lua/NuvraLuaDebugger.h"

#include "dialogs/NuvraChildWindow.h"
#include "lua/LuaIncludes.h"
#include "lua/NuvraLuaManager.h"
#include "lua_bindings/LuaBinding.h"
#include "panel/NuvraPanel.h"
#include "panel/NuvraPanelWindowManager.h"
#include "plugin/NuvraLog.h"
#include "shared/NuvraDialogs.h"

namespace
{
bool onMessageThread()
{
    // Not isOnMessageThread: a thread that holds the message manager's lock must not run a modal loop either.
    return juce::MessageManager::getInstance()->isThisTheMessageThread();
}

juce::String readWithPrompt(NuvraLuaDebugger& debugger, const juce::String& prompt)
{
    return debugger.read(prompt);
}

juce::String readWithoutPrompt(NuvraLuaDebugger& debugger)
{
    return debugger.read();
}
} // namespace

NuvraLuaDebugger::NuvraLuaDebugger(NuvraLuaManager& luaManager) : owner(luaManager)
{
    logInfo("NuvraLuaManager::ctor create debugger");

    // The manager makes this object while it is still opening the main state. That state already
    // exists by then, so asking for it returns it and does not open it again.
    auto* state = owner.getLuaState();
    luabind::module(state)[luabind::class_<NuvraLuaDebugger>("NuvraLuaDebugger")
                               .def("write", &NuvraLuaDebugger::write)
                               .def("read", readWithPrompt)
                               .def("read", readWithoutPrompt)];

    luabind::globals(state)["nuvraDebugger"] = this;
}

NuvraLuaDebuggerView* NuvraLuaDebugger::findView()
{
    // The method editor attaches its view when its window makes it.
    if (auto* window = owner.getOwner().getWindowManager().getWindow(NuvraPanelWindowManager::LuaMethodEditor))
        window->setVisible(true);

    return attachedView.get();
}

void NuvraLuaDebugger::queueDumps()
{
    // Read back last first: the variables, then the stack.
    commands.add("trace");
    commands.add("vars");
}

void NuvraLuaDebugger::write(const juce::String& text)
{
    // Queued before the thread check, so even a pause whose output is dropped leaves its dumps for
    // the next reads.
    if (text.contains("Paused at"))
        queueDumps();

    if (!onMessageThread())
        return logWarning("NuvraLuaDebugger::dbgWrite off the message thread, output dropped");

    if (auto* view = findView())
        view->processDebuggerOutput(text);
}

juce::String NuvraLuaDebugger::read(const juce::String&)
{
    if (!commands.isEmpty())
    {
        // With trace and vars queued, the first read returns vars, the second trace, and the third
        // goes on to the view.
        const auto command = commands[commands.size() - 1];
        commands.remove(commands.size() - 1);
        return command;
    }

    if (!onMessageThread())
    {
        logWarning("NuvraLuaDebugger::dbgRead off the message thread, continuing");
        return "run";
    }

    auto* view = findView();
    if (view == nullptr)
    {
        logWarning("NuvraLuaDebugger::dbgRead debugger window is invalid, continuing");
        return "run";
    }

    int result = 0;
    {
        // The panel is in use below this loop: the host must not replace it meanwhile.
        const NuvraDialogs::ScopedWait wait;
        result = view->runDebuggerLoop();
    }

    // The view can be deleted while its loop runs. The weak reference is then null, whereas the
    // old pointer would dangle.
    view = attachedView.get();
    if (result == 0 || view == nullptr)
    {
        logWarning("NuvraLuaDebugger::dbgRead debugger UI didn't return any commands, continuing");
        return "run";
    }

    // The user's command is returned directly, so the script gets it before these dumps.
    queueDumps();
    return view->takeNewestCommand();
}
