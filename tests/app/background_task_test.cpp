// The application's one way of running background work: the value or the
// error comes back on the owner's thread, after the work ran on a pool
// worker, and nothing arrives once the owner is gone, however the owner's end
// and the worker's answer fall in time.
#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "common/task_pool.h"
#include "services/background_task.h"

using namespace hueloom::app;

class BackgroundTaskTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
    }

    void theValueComesBackOnTheOwnersThread() {
        QObject owner;
        QThread* workedOn = nullptr;
        QThread* answeredOn = nullptr;
        int value = 0;
        runInBackground(
            &owner,
            [&workedOn] {
                workedOn = QThread::currentThread();
                return 42;
            },
            [&](std::optional<int> answer, std::exception_ptr error) {
                answeredOn = QThread::currentThread();
                QVERIFY(!error);
                value = answer.value_or(-1);
            });
        QTRY_COMPARE(value, 42);
        QVERIFY(workedOn != nullptr);
        QVERIFY(workedOn != QThread::currentThread());
        QCOMPARE(answeredOn, QThread::currentThread());
    }

    void theErrorComesBackInsteadOfAValue() {
        QObject owner;
        bool answered = false;
        runInBackground(
            &owner, []() -> int { throw std::runtime_error("no such file"); },
            [&](std::optional<int> answer, std::exception_ptr error) {
                answered = true;
                QVERIFY(!answer);
                QCOMPARE(backgroundErrorText(error), QStringLiteral("no such file"));
            });
        QTRY_VERIFY(answered);
    }

    // The owner goes while the work still runs, or after the answer was
    // queued but before the event loop handed it over.
    void nothingArrivesOnceTheOwnerIsGone_data() {
        QTest::addColumn<bool>("answerQueuedFirst");
        QTest::newRow("gone while the work runs") << false;
        QTest::newRow("gone with the answer queued") << true;
    }
    void nothingArrivesOnceTheOwnerIsGone() {
        QFETCH(bool, answerQueuedFirst);
        auto owner = std::make_unique<QObject>();
        std::promise<void> go;
        std::shared_future<void> started = go.get_future().share();
        auto answered = std::make_shared<std::atomic<bool>>(false);
        runInBackground(
            owner.get(),
            [started] {
                started.wait();
                return 1;
            },
            [answered](std::optional<int>, std::exception_ptr) { answered->store(true); });
        if (answerQueuedFirst) {
            go.set_value();
            hueloom::TaskPool::shared().waitUntilIdle();
            owner.reset();
        } else {
            owner.reset();
            go.set_value();
            hueloom::TaskPool::shared().waitUntilIdle();
        }
        QTest::qWait(20);
        QVERIFY(!answered->load());
    }

    // Answers from another thread of the API's own (here a plain thread):
    // delivered on the owner's thread, only the first one.
    void aReplyFromAnyThreadArrivesOnceOnTheOwnersThread() {
        QObject owner;
        std::vector<int> got;
        QThread* answeredOn = nullptr;
        const auto reply = replyOnOwnerThread<int>(&owner, [&](int value) {
            answeredOn = QThread::currentThread();
            got.push_back(value);
        });
        std::thread([reply] {
            reply(7);
            reply(8);
        }).join();
        QTRY_COMPARE(got.size(), std::size_t{1});
        QTest::qWait(20);
        QCOMPARE(got, std::vector<int>{7});
        QCOMPARE(answeredOn, QThread::currentThread());
    }

    // Many owners go while their workers are answering: no answer reaches
    // one that is gone, and none is lost for one that stays.
    void ownersGoingWhileWorkersAnswer() {
        constexpr int kOwners = 200;
        std::vector<std::unique_ptr<QObject>> owners;
        auto arrivals = std::make_shared<std::vector<std::atomic<int>>>(kOwners);
        for (int i = 0; i < kOwners; ++i) {
            owners.push_back(std::make_unique<QObject>());
            runInBackground(
                owners.back().get(),
                [i] {
                    std::this_thread::sleep_for(std::chrono::microseconds(50 * (i % 7)));
                    return i;
                },
                [arrivals](std::optional<int> value, std::exception_ptr) { ++(*arrivals)[static_cast<std::size_t>(*value)]; });
        }
        // Every other owner goes now, while its work may be running or answering.
        for (int i = 0; i < kOwners; i += 2) owners[static_cast<std::size_t>(i)].reset();
        hueloom::TaskPool::shared().waitUntilIdle();
        QTest::qWait(20);
        for (int i = 0; i < kOwners; ++i) {
            QCOMPARE((*arrivals)[static_cast<std::size_t>(i)].load(), i % 2 == 0 ? 0 : 1);
        }
    }
};

QTEST_MAIN(BackgroundTaskTest)
#include "background_task_test.moc"
