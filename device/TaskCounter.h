#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// Pool tasks of one owner: each is counted in before it is started and counts
// itself out as the last thing it does; waitIdle() blocks until none is left.
// The lock orders everything a task did before the waiter goes on (and lets
// ThreadSanitizer see that order).
class TaskCounter
{
public:
    void enter()
    {
        std::lock_guard<std::mutex> lock(m);
        ++running;
    }
    void leave()
    {
        // Notified under the lock: a waiter that then destroys the owner can
        // only run once this call no longer touches it.
        std::lock_guard<std::mutex> lock(m);
        if (--running == 0) {
            if (onIdle)
                onIdle();
            idle.notify_all();
        }
    }
    // Called (under the lock, on the thread of the last task) each time the
    // count drops to zero; it must only post, never wait.
    void setIdleCallback(std::function<void()> callback)
    {
        std::lock_guard<std::mutex> lock(m);
        onIdle = std::move(callback);
    }
    void waitIdle()
    {
        std::unique_lock<std::mutex> lock(m);
        idle.wait(lock, [this] { return running == 0; });
    }

    // The same, for at most span; whether none is left.
    bool waitIdleFor(std::chrono::milliseconds span)
    {
        std::unique_lock<std::mutex> lock(m);
        return idle.wait_for(lock, span, [this] { return running == 0; });
    }

    bool isIdle() const
    {
        std::lock_guard<std::mutex> lock(m);
        return running == 0;
    }

private:
    mutable std::mutex m;
    std::condition_variable idle;
    int running = 0;
    std::function<void()> onIdle;
};
