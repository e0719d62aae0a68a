#pragma once
// The core's one pool of worker threads. Everything the core runs in the
// background goes through it: independent tasks (`submit`, for example a
// palette generation) and work shared out by a thread that waits for it
// (`shareWork`, under parallelFor and the mixer's batches).
//
// The thread that shares work always does its own share, and waits only for
// runs that a worker has actually begun, so sharing work from inside a pool
// task cannot deadlock, however deep the nesting and however busy the
// workers: when no worker is free, the caller simply does all of it.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hueloom {

class TaskPool {
public:
    using Task = std::function<void()>;

    // The process-wide pool: one worker per hardware thread. Created on first
    // use and never destroyed, so a task still running when the program ends
    // (a generation nobody waits for any more) does not hold up its exit.
    static TaskPool& shared();

    // A pool of its own with `workers` threads (at least one). Throws
    // std::system_error when not even one thread can be started.
    explicit TaskPool(unsigned workers);
    // Lets the workers finish every task already queued, then joins them.
    ~TaskPool();
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    // Queues `task`; workers take tasks in the order they were submitted. A
    // task handles its own errors: one that throws anyway is logged and the
    // worker goes on.
    void submit(Task task);

    // Calls `participant` on the calling thread and, at the same time, on up
    // to `helpers` workers that become free while the caller's own call lasts;
    // returns once every call that began has returned. `participant` must
    // take its work piece by piece from a shared source until none is left,
    // so that whoever is running finishes everything. A worker that becomes
    // free only after the caller's own call has returned does not call it.
    // The first exception thrown by any call is rethrown here afterwards.
    void shareWork(unsigned helpers, const std::function<void()>& participant);

    unsigned workerCount() const { return static_cast<unsigned>(workers_.size()); }

    // Blocks until no task is queued or running. For an orderly end and for
    // tests; never call it from a pool task (it would wait for itself).
    void waitUntilIdle();

private:
    void runWorker();

    std::mutex mutex_;
    std::condition_variable taskReady_;
    std::condition_variable idle_;
    std::deque<Task> queue_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace hueloom
