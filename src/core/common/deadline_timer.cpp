#include "common/deadline_timer.h"

#include <exception>
#include <string>

#include "common/log.h"

namespace hueloom {

DeadlineTimer& DeadlineTimer::shared() {
    // Deliberately leaked: its thread may still be waiting when the program ends.
    static DeadlineTimer* const timer = new DeadlineTimer();
    return *timer;
}

DeadlineTimer::DeadlineTimer() : thread_([this] { run(); }) {}

DeadlineTimer::Id DeadlineTimer::at(Clock::time_point when, std::function<void()> action) {
    Id id = 0;
    bool earliest = false;
    {
        const std::lock_guard lock(mutex_);
        id = nextId_++;
        const auto position = queue_.emplace(std::pair{when, id}, std::move(action)).first;
        dueOf_.emplace(id, when);
        earliest = position == queue_.begin();
    }
    // Only a new first deadline changes how long the thread has to sleep.
    if (earliest) changed_.notify_one();
    return id;
}

bool DeadlineTimer::cancel(Id id) {
    std::function<void()> dropped;  // destroyed outside the lock: it may own anything
    {
        const std::lock_guard lock(mutex_);
        const auto due = dueOf_.find(id);
        if (due == dueOf_.end()) return false;
        const auto entry = queue_.find({due->second, id});
        dropped = std::move(entry->second);
        queue_.erase(entry);
        dueOf_.erase(due);
    }
    return true;
}

void DeadlineTimer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (queue_.empty()) {
            changed_.wait(lock);
            continue;
        }
        const auto first = queue_.begin();
        const Clock::time_point due = first->first.first;  // a copy: the entry may go while we wait
        if (Clock::now() < due) {
            changed_.wait_until(lock, due);
            continue;  // woken early, by a new first deadline or a cancellation
        }
        auto action = std::move(first->second);
        dueOf_.erase(first->first.second);
        queue_.erase(first);
        lock.unlock();
        try {
            action();
        } catch (const std::exception& error) {
            log::write(std::string("DeadlineTimer: an action ended with an error: ") + error.what());
        } catch (...) {
            log::write("DeadlineTimer: an action ended with an unknown error");
        }
        action = nullptr;
        lock.lock();
    }
}

}  // namespace hueloom
