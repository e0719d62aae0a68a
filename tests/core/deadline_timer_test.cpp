#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "common/deadline_timer.h"

using namespace std::chrono_literals;
using hueloom::DeadlineTimer;

// Due order, not the order of adding; a cancelled action never runs; an
// action may cancel another without waiting for the timer.
TEST(DeadlineTimer, RunsActionsInDueOrderAndSkipsCancelledOnes) {
    auto& timer = DeadlineTimer::shared();
    struct Log {
        std::mutex mutex;
        std::vector<int> order;
        std::promise<void> last;
        void add(int k) {
            const std::lock_guard lock(mutex);
            order.push_back(k);
        }
    };
    auto log = std::make_shared<Log>();
    auto ended = log->last.get_future();
    // The timer's thread is held until every action is in, so the order seen
    // is the timer's and not the speed of this test.
    auto hold = std::make_shared<std::promise<void>>();
    const auto now = DeadlineTimer::Clock::now();
    timer.at(now - 2s, [held = hold->get_future().share()] { held.wait(); });
    timer.at(now + 60ms, [log] {
        log->add(3);
        log->last.set_value();
    });
    const auto cancelledByAction = timer.at(now + 50ms, [log] { log->add(99); });
    timer.at(now + 20ms, [log, cancelledByAction] {
        log->add(1);
        DeadlineTimer::shared().cancel(cancelledByAction);
    });
    const auto cancelledByCaller = timer.at(now + 30ms, [log] { log->add(98); });
    timer.at(now + 40ms, [log] { log->add(2); });
    timer.at(now - 1s, [log] { log->add(0); });  // already due
    EXPECT_TRUE(timer.cancel(cancelledByCaller));
    EXPECT_FALSE(timer.cancel(cancelledByCaller));
    hold->set_value();

    ASSERT_EQ(ended.wait_for(60s), std::future_status::ready);
    const std::lock_guard lock(log->mutex);
    EXPECT_EQ(log->order, (std::vector<int>{0, 1, 2, 3}));
}
