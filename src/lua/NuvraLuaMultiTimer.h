#pragma once

#include "shared/Juce.h"
#include "shared/LuaFwd.h"

class NuvraLuaManager;

/** The Lua global "timer": timers by id that call a Lua function with their id on the message thread. Ids belong to
    one panel. A callback that fails is switched off until it is set again; its timer goes on firing.
*/
class NuvraLuaMultiTimer : public juce::MultiTimer
{
public:
    explicit NuvraLuaMultiTimer(NuvraLuaManager& owner);
    ~NuvraLuaMultiTimer() override;

    void setCallback(int timerId, const luabind::object& function);
    void startTimer(int timerId, int intervalMs);
    bool isRegistered(int timerId) const;
    void stopTimer(int timerId);
    bool isTimerRunning(int timerId) const;
    int getTimerInterval(int timerId) const;

    void timerCallback(int timerId) override;

private:
    struct Entry
    {
        bool enabled = true;
        int function = 0; // a reference in the main state's registry
    };

    void release(const Entry& entry);

    NuvraLuaManager& owner;
    std::map<int, Entry> callbacks;

    JUCE_DECLARE_NON_COPYABLE(NuvraLuaMultiTimer)
};
