#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// The link's "ready" flag: one command holds the link at a time. A command
// that finds it taken polls again after a pause; the pause ends early when
// the holder lets go, so back-to-back commands lose no part of a poll interval.
class LinkClaim
{
public:
    bool tryClaim()
    {
        bool idle = true;
        return flag.compare_exchange_strong(idle, false);
    }

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            flag.store(true);
        }
        released.notify_all();
    }

    // Sleeps up to ms, less when the link is let go meanwhile.
    void pause(int ms)
    {
        std::unique_lock<std::mutex> lock(m);
        released.wait_for(lock, std::chrono::milliseconds(ms), [this] { return flag.load(); });
    }

private:
    std::atomic<bool> flag{true};
    std::mutex m;
    std::condition_variable released;
};
