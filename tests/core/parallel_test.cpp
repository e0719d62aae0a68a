#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/parallel.h"
#include "common/task_pool.h"

namespace {

using Range = std::pair<std::size_t, std::size_t>;

// Something whose bits would show a slip: a different order of operations or
// an element done twice (it accumulates) or never.
double valueAt(std::size_t i) {
    const double x = static_cast<double>(i) * 0.7315 + 0.1;
    return std::sin(x) * std::exp(-x * 1e-4) + std::sqrt(x);
}

}  // namespace

// Each element computed once, with the serial loop's bits, on ranges that
// split [0, count) evenly into as many parts as the cores allow.
TEST(ParallelFor, GivesTheSerialLoopsResultOnAnEvenSplit) {
    const unsigned cores = hueloom::workerThreadCount();
    const struct {
        std::size_t count, minimumPerThread;
    } cases[] = {{0, 1}, {1, 1}, {7, 100}, {199, 100}, {200, 100}, {1001, 1}, {100003, 1000}, {3, 1}};
    for (const auto& c : cases) {
        std::vector<double> serial(c.count);
        for (std::size_t i = 0; i < c.count; ++i) serial[i] += valueAt(i);

        std::vector<double> parallel(c.count);
        std::vector<Range> ranges;
        std::mutex rangesMutex;
        hueloom::parallelFor(c.count, c.minimumPerThread, [&](std::size_t begin, std::size_t end) {
            {
                const std::lock_guard lock(rangesMutex);
                ranges.emplace_back(begin, end);
            }
            for (std::size_t i = begin; i < end; ++i) parallel[i] += valueAt(i);
        });
        for (std::size_t i = 0; i < c.count; ++i) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(parallel[i]), std::bit_cast<std::uint64_t>(serial[i]))
                << c.count << " items, element " << i;
        }

        // The split depends on the work and the cores only, never on the pool.
        std::sort(ranges.begin(), ranges.end());
        const std::size_t parts =
            c.count == 0 ? 0 : std::clamp<std::size_t>(c.count / c.minimumPerThread, 1, cores);
        ASSERT_EQ(ranges.size(), parts) << c.count << " items";
        for (std::size_t r = 0; r < parts; ++r) {
            EXPECT_EQ(ranges[r], Range(c.count * r / parts, c.count * (r + 1) / parts)) << c.count << " items, range " << r;
        }
    }
}

TEST(ParallelFor, RethrowsTheLowestRangesErrorAfterEveryRangeEnded) {
    if (hueloom::workerThreadCount() < 2) GTEST_SKIP() << "needs two ranges";
    const std::size_t count = 1000;
    std::vector<int> done(count, 0);
    try {
        hueloom::parallelFor(count, 1, [&](std::size_t begin, std::size_t end) {
            if (begin > 0) throw std::runtime_error("range from " + std::to_string(begin));
            for (std::size_t i = begin; i < end; ++i) done[i] = 1;
        });
        FAIL() << "no error came back";
    } catch (const std::runtime_error& error) {
        const unsigned parts = hueloom::workerThreadCount();
        EXPECT_EQ(error.what(), "range from " + std::to_string(count / parts));
    }
    // The range that did not throw was finished before the error came back.
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), static_cast<long>(count / hueloom::workerThreadCount()));
}

// Every worker busy with a task that itself shares work out: the helpers it
// queues can never start, so each caller must do all of its own work.
TEST(ParallelFor, NestedInsideBusyPoolTasksDoesNotDeadlock) {
    auto& pool = hueloom::TaskPool::shared();
    const unsigned workers = pool.workerCount();
    const std::size_t outer = 64, inner = 512;
    auto allRunning = std::make_shared<std::latch>(workers);
    std::vector<std::shared_ptr<std::promise<double>>> sums;
    for (unsigned w = 0; w < workers; ++w) {
        auto sum = std::make_shared<std::promise<double>>();
        sums.push_back(sum);
        pool.submit([allRunning, sum, outer, inner] {
            allRunning->arrive_and_wait();  // now no worker is free
            std::vector<double> rows(outer);
            hueloom::parallelFor(outer, 1, [&](std::size_t begin, std::size_t end) {
                for (std::size_t r = begin; r < end; ++r) {
                    std::vector<double> cells(inner);
                    hueloom::parallelFor(inner, 1, [&](std::size_t b, std::size_t e) {
                        for (std::size_t i = b; i < e; ++i) cells[i] = valueAt(r * inner + i);
                    });
                    for (const double cell : cells) rows[r] += cell;
                }
            });
            double total = 0;
            for (const double row : rows) total += row;
            sum->set_value(total);
        });
    }
    double expected = 0;
    for (std::size_t r = 0; r < outer; ++r) {
        double row = 0;
        for (std::size_t i = 0; i < inner; ++i) row += valueAt(r * inner + i);
        expected += row;
    }
    for (auto& sum : sums) {
        auto result = sum->get_future();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(120)), std::future_status::ready) << "deadlocked";
        EXPECT_EQ(result.get(), expected);
    }
}
