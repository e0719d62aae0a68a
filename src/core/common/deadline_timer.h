#pragma once
// One thread that runs short actions at given times, for every deadline in
// the process (a generation's time limit, for one). Nothing sleeps per
// deadline: pending actions wait in one ordered queue.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace hueloom {

class DeadlineTimer {
public:
    using Clock = std::chrono::steady_clock;
    using Id = std::uint64_t;

    // The process-wide timer, started on first use and never destroyed (like
    // the shared task pool).
    static DeadlineTimer& shared();

    // Runs `action` on the timer's thread at `when`, or at once when that has
    // passed. Actions run one after another, in time order (equal times in
    // the order they were added), so each must be short: it hands its work on
    // rather than doing it. One that throws is logged. Returns the action's id.
    Id at(Clock::time_point when, std::function<void()> action);

    // Drops a pending action. False when it has already begun (or ended, or
    // was never there). Never waits, so an action may cancel others or itself.
    bool cancel(Id id);

private:
    DeadlineTimer();
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::pair<Clock::time_point, Id>, std::function<void()>> queue_;
    std::unordered_map<Id, Clock::time_point> dueOf_;
    Id nextId_ = 1;
    std::thread thread_;
};

}  // namespace hueloom
