#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "common/task_pool.h"

TEST(TaskPool, RunsTasksInOrderAndOutlivesAThrowingOne) {
    std::vector<int> order;
    std::mutex orderMutex;
    {
        hueloom::TaskPool pool(1);
        for (int k = 0; k < 20; ++k) {
            pool.submit([&, k] {
                if (k == 5) throw std::runtime_error("task 5 fails");
                const std::lock_guard lock(orderMutex);
                order.push_back(k);
            });
        }
        // The destructor lets the queued tasks finish.
    }
    std::vector<int> expected;
    for (int k = 0; k < 20; ++k) {
        if (k != 5) expected.push_back(k);
    }
    EXPECT_EQ(order, expected);
}

TEST(TaskPool, SharedWorkRethrowsAfterEveryCallEnded) {
    hueloom::TaskPool pool(3);
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    const int pieces = 4000;
    EXPECT_THROW(pool.shareWork(3,
                                [&] {
                                    for (int piece = next++; piece < pieces; piece = next++) {
                                        if (piece == 1234) throw std::runtime_error("piece 1234");
                                        ++finished;
                                    }
                                }),
                 std::runtime_error);
    // Pieces handed out stay handed out; the caller had its answer only once
    // every call that took one had returned, so nothing is still counting.
    const int counted = finished.load();
    pool.waitUntilIdle();
    EXPECT_EQ(finished.load(), counted);
    // Every piece below the failing one was taken before it, by a call that
    // was then waited for.
    EXPECT_GE(counted, 1234);

    // No helper free at all: the caller does every piece.
    hueloom::TaskPool busy(1);
    auto release = std::make_shared<std::promise<void>>();
    busy.submit([gate = release->get_future().share()] { gate.wait(); });
    std::atomic<int> done{0};
    busy.shareWork(1, [&] {
        for (int piece = done++; piece < 100;) piece = done++;
    });
    EXPECT_GE(done.load(), 100);
    release->set_value();
}
