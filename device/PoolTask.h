#pragma once

#include <QRunnable>
#include <QThreadPool>

#include <functional>

// Work handed to the global thread pool. The pool passes a task on through
// Qt's own locks; Debian's Qt is not built for ThreadSanitizer, which then
// cannot see that everything done before the start comes before the task.
// The hand-over is told to it here, so it stays able to find real races in
// the link instead of reporting every task.
#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#define KORVAN_HANDOVER_RELEASE(p) __tsan_release(p)
#define KORVAN_HANDOVER_ACQUIRE(p) __tsan_acquire(p)
#else
#define KORVAN_HANDOVER_RELEASE(p) ((void)(p))
#define KORVAN_HANDOVER_ACQUIRE(p) ((void)(p))
#endif

class PoolTask : public QRunnable
{
public:
    explicit PoolTask(std::function<void()> work) : work(std::move(work)) {}
    void run() override
    {
        KORVAN_HANDOVER_ACQUIRE(this);
        work();
    }

private:
    std::function<void()> work;
};

inline void runOnPool(std::function<void()> work)
{
    auto *task = new PoolTask(std::move(work));   // the pool deletes it after run()
    KORVAN_HANDOVER_RELEASE(task);
    QThreadPool::globalInstance()->start(task);
}
