#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/** A dialog that runs a loop of its own holds the host's thread inside the call that opened it, and nobody would ever
    close it: after a long while this dismisses it from another thread, through a connection of its own, so that the
    test can go on and report the stall. It does nothing when it goes first, as it does while the host's loop runs. */
class Watchdog
{
public:
    Watchdog(int milliseconds, std::function<void()> dismiss)
        : thread(
              [this, milliseconds, dismiss = std::move(dismiss)]
              {
                  std::unique_lock<std::mutex> held(lock);
                  if (ended.wait_for(held, std::chrono::milliseconds(milliseconds), [this] { return done; }))
                      return;
                  held.unlock();
                  dismiss();
              })
    {
    }

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> held(lock);
            done = true;
        }
        ended.notify_all();
        thread.join();
    }

private:
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    std::thread thread;
};
