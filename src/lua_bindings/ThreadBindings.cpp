#include "lua/NuvraLuaCallLock.h"
#include "lua/NuvraLuaObjectWrapper.h"
#include "lua_bindings/JuceClasses.h"
#include "lua_bindings/LuaBinding.h"
#include "lua_bindings/LuaScriptContext.h"
#include "lua_bindings/LuaScriptThread.h"
#include "shared/NuvraDialogs.h"

#include <condition_variable>

namespace
{
using Priority = juce::Thread::Priority;

/** Scripts give priorities as 0 (lowest) to 10 (highest). */
Priority priorityFromNumber(int priority)
{
    if (priority <= 2)
        return Priority::background;
    if (priority <= 4)
        return Priority::low;
    if (priority <= 6)
        return Priority::normal;
    if (priority <= 8)
        return Priority::high;
    return Priority::highest;
}

/** Gives up the Lua lock while it waits, so that the thread it waits for can run Lua. A wait without a time-out
    cannot end while that thread waits beneath it. */
bool waitWithoutLua(lua_State* state, const LuaScriptThread& thread, int timeoutMs)
{
    const ScopedLuaWait noLua(state, "Thread:waitForThreadToExit", nullptr,
                              timeoutMs < 0 ? thread.runner.runningThread() : std::thread::id());
    return thread.waitForThreadToExit(timeoutMs);
}

bool waitForEvent(lua_State* state, const juce::Thread& thread, int timeoutMs, const char* call)
{
    const ScopedLuaWait noLua(state, call);
    return thread.wait(timeoutMs);
}

/** The Lua class "Thread". Lua owns it; the framework thread behind it lives until its function has stopped. */
class LThread
{
public:
    explicit LThread(const juce::String& name) : thread(std::make_shared<LuaScriptThread>(name)) {}

    ~LThread() { thread->signalThreadShouldExit(); }

    void setThreadFunction(const luabind::object& function) { threadFunction = anchoredOnMainThread(function); }

    void start(lua_State* state) { startWith(state, priority); }

    void startWith(lua_State* state, int newPriority)
    {
        if (thread->isThreadRunning())
            return;

        priority = newPriority;
        thread->runner.prepare(state, threadFunction);

        if (auto* context = LuaScriptContext::of(state); context != nullptr && !context->isClosing())
            context->adopt(thread);

        thread->startThread(priorityFromNumber(priority));
    }

    bool isThreadRunning() const { return thread->isThreadRunning(); }
    void signalThreadShouldExit() { thread->signalThreadShouldExit(); }
    bool threadShouldExit() const { return thread->threadShouldExit(); }
    bool waitForThreadToExit(lua_State* state, int timeoutMs) const
    {
        return waitWithoutLua(state, *thread, timeoutMs);
    }
    /** The framework lets a thread change only its own priority: this one applies at the next start. */
    void setPriority(int newPriority) { priority = newPriority; }
    void setAffinityMask(int mask) { thread->setAffinityMask(static_cast<juce::uint32>(mask)); }
    bool wait(lua_State* state, int timeoutMs) const { return waitForEvent(state, *thread, timeoutMs, "Thread:wait"); }
    void notify() const { thread->notify(); }
    int getThreadId() const { return static_cast<int>(reinterpret_cast<std::intptr_t>(thread->getThreadId())); }
    juce::String getThreadName() const { return thread->getThreadName(); }

private:
    std::shared_ptr<LuaScriptThread> thread;
    luabind::object threadFunction;
    int priority = 5;
};

/** The Lua class "ThreadWithProgressWindow". The framework would kill a thread that outlasts the cancelling time-out;
    here a run in Lua is ended by an error at that time instead, and the window waits for it. */
class LThreadWithProgressWindow : public juce::ThreadWithProgressWindow, private juce::Thread::Listener
{
public:
    LThreadWithProgressWindow(const juce::String& title, bool hasProgressBar, bool hasCancelButton,
                              int cancellingTimeOutMs, const juce::String& cancelButtonText)
        : ThreadWithProgressWindow(title, hasProgressBar, hasCancelButton, -1, cancelButtonText),
          timeOutMs(cancellingTimeOutMs)
    {
        addListener(this);
    }

    ~LThreadWithProgressWindow() override
    {
        removeListener(this);
        runner.abort();
        stopThread(-1);
    }

    bool runWith(lua_State* state, int priority)
    {
        if (isThreadRunning())
            return false;

        const NuvraDialogs::ScopedWait modal;
        // Made ready only once the wait is allowed, and still under the lock.
        const ScopedLuaWait noLua(state, "ThreadWithProgressWindow:runThread",
                                  [&] { runner.prepare(state, threadFunction); });
        return runThread(priorityFromNumber(priority));
    }

    void setThreadFunction(const luabind::object& function) { threadFunction = anchoredOnMainThread(function); }
    bool waitFor(lua_State* state, int timeoutMs) const
    {
        return waitForEvent(state, *this, timeoutMs, "ThreadWithProgressWindow:wait");
    }
    void setStatus(const juce::String& text) { setStatusMessage(text); }

private:
    void run() override { runner.run(getThreadName()); }
    void exitSignalSent() override { runner.abortAfter(std::max(timeOutMs, 0)); }

    LuaThreadRunner runner;
    luabind::object threadFunction;
    const int timeOutMs;
};

/** The Lua class "CriticalSection": recursive, owned by the thread that entered it. A thread that has to wait for
    it lets other threads run Lua meanwhile, and a scoped lock that Lua collects on another thread leaves it on
    behalf of the thread that entered it. */
class LCriticalSection
{
public:
    using Thread = std::thread::id;

    void enter(lua_State* state, const char* call)
    {
        if (tryEnter())
            return;

        // The holder cannot change before the wait while it waits beneath this caller, which is all that matters.
        const ScopedLuaWait noLua(state, call, nullptr, holder());
        std::unique_lock guard(mutex);

        while (!free(std::this_thread::get_id()))
        {
            if (LuaThreadRunner::currentRunShouldEnd())
                LuaThreadRunner::throwEnded();

            released.wait_for(guard, std::chrono::milliseconds(50));
        }

        take(std::this_thread::get_id());
    }

    bool tryEnter()
    {
        const std::scoped_lock guard(mutex);

        if (!free(std::this_thread::get_id()))
            return false;

        take(std::this_thread::get_id());
        return true;
    }

    bool exit() { return exitFor(std::this_thread::get_id()); }

    /** False when that thread does not hold it. */
    bool exitFor(Thread thread)
    {
        std::unique_lock guard(mutex);

        if (depth == 0 || owner != thread)
            return false;

        if (--depth == 0)
        {
            owner = {};
            guard.unlock();
            released.notify_all();
        }

        return true;
    }

private:
    Thread holder()
    {
        const std::scoped_lock guard(mutex);
        return owner;
    }

    bool free(Thread thread) const { return depth == 0 || owner == thread; }

    void take(Thread thread)
    {
        owner = thread;
        ++depth;
    }

    std::mutex mutex;
    std::condition_variable released;
    Thread owner;
    int depth = 0;
};

/** The section it holds, shared, so that the section outlives it whatever order Lua collects them in. */
class CriticalSectionHandle
{
public:
    CriticalSectionHandle() : section(std::make_shared<LCriticalSection>()) {}

    void enter(lua_State* state) { section->enter(state, "CriticalSection:enter"); }
    bool tryEnter() { return section->tryEnter(); }
    void exit() { section->exit(); }

    std::shared_ptr<LCriticalSection> section;
};

class LScopedLock
{
public:
    LScopedLock(lua_State* state, const CriticalSectionHandle& handle) : section(handle.section)
    {
        section->enter(state, "ScopedLock");
    }

    ~LScopedLock() { section->exitFor(thread); }

private:
    std::shared_ptr<LCriticalSection> section;
    std::thread::id thread = std::this_thread::get_id();
};

class LScopedUnlock
{
public:
    explicit LScopedUnlock(const CriticalSectionHandle& handle) : section(handle.section), left(section->exit()) {}

    // Collection may come on any thread, where waiting for the section could deadlock: only a free one is taken.
    ~LScopedUnlock()
    {
        if (left)
            section->tryEnter();
    }

private:
    std::shared_ptr<LCriticalSection> section;
    bool left;
};

class LScopedTryLock
{
public:
    explicit LScopedTryLock(const CriticalSectionHandle& handle) : section(handle.section), locked(section->tryEnter())
    {
    }

    ~LScopedTryLock()
    {
        if (locked)
            section->exitFor(thread);
    }

    bool isLocked() const { return locked; }

private:
    std::shared_ptr<LCriticalSection> section;
    std::thread::id thread = std::this_thread::get_id();
    bool locked;
};

} // namespace

void registerThreads(lua_State* state)
{
    using luabind::constructor;

    luabind::class_<CriticalSectionHandle> section("CriticalSection");
    section.def(constructor<>())
        .def("enter", bindable(&CriticalSectionHandle::enter))
        .def("tryEnter", bindable(&CriticalSectionHandle::tryEnter))
        .def("exit", bindable(&CriticalSectionHandle::exit));

    luabind::class_<LScopedLock> scopedLock("ScopedLock");
    scopedLock.def(constructor<lua_State*, const CriticalSectionHandle&>());

    luabind::class_<LScopedUnlock> scopedUnlock("ScopedUnlock");
    scopedUnlock.def(constructor<const CriticalSectionHandle&>());

    luabind::class_<LScopedTryLock> scopedTryLock("ScopedTryLock");
    scopedTryLock.def(constructor<const CriticalSectionHandle&>()).def("isLocked", bindable(&LScopedTryLock::isLocked));

    luabind::class_<LThread> thread("Thread");
    thread.def(constructor<const juce::String&>())
        .def("setThreadFunction", bindable(&LThread::setThreadFunction))
        .def("startThread", bindable(&LThread::start))
        .def("startThread", bindable(&LThread::startWith))
        .def("isThreadRunning", bindable(&LThread::isThreadRunning))
        .def("signalThreadShouldExit", bindable(&LThread::signalThreadShouldExit))
        .def("threadShoudExit", bindable(&LThread::threadShouldExit))
        .def("waitForThreadToExit", bindable(&LThread::waitForThreadToExit))
        .def("setPriority", bindable(&LThread::setPriority))
        .def("setAffinityMask", bindable(&LThread::setAffinityMask))
        .def("wait", bindable(&LThread::wait))
        .def("notify", bindable(&LThread::notify))
        .def("getThreadId", bindable(&LThread::getThreadId))
        .def("getThreadName", bindable(&LThread::getThreadName));

    luabind::module(state)[section, scopedLock, scopedUnlock, scopedTryLock, thread];
}

void registerProgressWindowThreads(lua_State* state)
{
    using juce::Thread;
    using juce::ThreadWithProgressWindow;

    luabind::class_<LThreadWithProgressWindow, luabind::bases<Thread, ThreadWithProgressWindow>> window(
        "ThreadWithProgressWindow");
    window.def(luabind::constructor<const juce::String&, bool, bool, int, const juce::String&>())
        .def("runThread", bindable(&LThreadWithProgressWindow::runWith))
        .def("setThreadFunction", bindable(&LThreadWithProgressWindow::setThreadFunction))
        .def("wait", bindable(&LThreadWithProgressWindow::waitFor))
        .def("setProgress", bindable(&LThreadWithProgressWindow::setProgress))
        .def("setStatusMessage", bindable(&LThreadWithProgressWindow::setStatus));

    luabind::module(state)[luabind::class_<Thread>("JThread"),
                           luabind::class_<ThreadWithProgressWindow>("JThreadWithProgressWindow"), window];
}
