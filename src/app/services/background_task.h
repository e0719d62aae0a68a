#pragma once
// Background work for the application's objects: `work` runs on the thread
// pool with the copies it captured, and its value, or the exception it threw,
// comes back to `done` on the owner's thread through the event loop. Nothing
// arrives once the owner is gone: the watcher that delivers the answer is the
// owner's child and dies with it. Staleness (a newer request overtook this
// one) is the caller's to decide, by a counter it checks in `done`.
//
//   runInBackground(this, [copy] { return heavy(copy); },
//                   [this](std::optional<Value> value, std::exception_ptr error) { ... });
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace hueloom::app {

template <typename Work, typename Done>
void runInBackground(QObject* owner, Work work, Done done) {
    using Result = std::invoke_result_t<Work&>;
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    auto* watcher = new QFutureWatcher<Outcome>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner,
                     [watcher, done = std::move(done)]() mutable {
                         Outcome outcome = watcher->future().takeResult();
                         watcher->deleteLater();
                         done(std::move(outcome.value), outcome.error);
                     });
    watcher->setFuture(QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }));
}

// The text of an exception handed back by runInBackground.
inline QString backgroundErrorText(const std::exception_ptr& error) {
    if (!error) return QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Called on the worker thread as each piece of background work starts, with
// its kind ("decode", "cache", "generate", "pick", "paint_range",
// "posterize"); tests count and delay work through it.
using BackgroundWorkObserver = std::function<void(const char* work)>;

}  // namespace hueloom::app
