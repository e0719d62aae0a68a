#include "common/task_pool.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <system_error>

#include "common/log.h"

namespace hueloom {

namespace {

// What the caller of shareWork and the workers that join it share. Held by
// every queued helper, so a helper that starts late still finds it alive.
struct SharedRun {
    std::mutex mutex;
    std::condition_variable finished;
    const std::function<void()>* participant = nullptr;  // valid while !closed
    unsigned active = 0;
    bool closed = false;
    std::exception_ptr error;

    void record(std::exception_ptr failure) {
        const std::lock_guard lock(mutex);
        if (!error) error = std::move(failure);
    }
};

void joinLate(const std::shared_ptr<SharedRun>& run) {
    {
        const std::lock_guard lock(run->mutex);
        if (run->closed) return;  // the caller is done: nothing left to take
        ++run->active;
    }
    try {
        (*run->participant)();
    } catch (...) {
        run->record(std::current_exception());
    }
    const std::lock_guard lock(run->mutex);
    if (--run->active == 0) run->finished.notify_all();
}

}  // namespace

TaskPool& TaskPool::shared() {
    // Deliberately leaked: see the header.
    static TaskPool* const pool = new TaskPool(std::max(1u, std::thread::hardware_concurrency()));
    return *pool;
}

TaskPool::TaskPool(unsigned workers) {
    workers_.reserve(std::max(1u, workers));
    for (unsigned k = 0; k < std::max(1u, workers); ++k) {
        try {
            workers_.emplace_back([this] { runWorker(); });
        } catch (const std::system_error&) {
            if (workers_.empty()) throw;
            break;  // no more threads to be had: the ones running share the work
        }
    }
}

TaskPool::~TaskPool() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    taskReady_.notify_all();
    for (auto& worker : workers_) worker.join();
}

void TaskPool::submit(Task task) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(task));
    }
    taskReady_.notify_one();
}

void TaskPool::runWorker() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            taskReady_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left to run
            task = std::move(queue_.front());
            queue_.pop_front();
            ++running_;
        }
        try {
            task();
        } catch (const std::exception& error) {
            log::write(std::string("TaskPool: a task ended with an error: ") + error.what());
        } catch (...) {
            log::write("TaskPool: a task ended with an unknown error");
        }
        task = nullptr;  // whatever it captured goes before the pool counts it done
        const std::lock_guard lock(mutex_);
        if (--running_ == 0 && queue_.empty()) idle_.notify_all();
    }
}

void TaskPool::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0 && queue_.empty(); });
}

void TaskPool::shareWork(unsigned helpers, const std::function<void()>& participant) {
    if (helpers == 0) {
        participant();
        return;
    }
    auto run = std::make_shared<SharedRun>();
    run->participant = &participant;
    for (unsigned k = 0; k < helpers; ++k) submit([run] { joinLate(run); });
    try {
        participant();
    } catch (...) {
        run->record(std::current_exception());
    }
    std::unique_lock lock(run->mutex);
    run->closed = true;
    // Only calls that began are waited for; each of them is running now.
    run->finished.wait(lock, [&] { return run->active == 0; });
    if (run->error) std::rethrow_exception(run->error);
}

}  // namespace hueloom
