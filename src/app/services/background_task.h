#pragma once
// Background work for the application's objects, on the core's one task pool
// (common/task_pool.h), so the application and the engine share one set of
// worker threads.
//
// `runInBackground(owner, work, done)`: `work` runs on a pool worker with the
// copies it captured, and its value, or the exception it threw, comes back to
// `done` on the owner's thread through the event loop. Nothing arrives once
// the owner is gone. Staleness (a newer request overtook this one) is the
// caller's to decide, by a counter it checks in `done`.
//
//   runInBackground(this, [copy] { return heavy(copy); },
//                   [this](std::optional<Value> value, std::exception_ptr error) { ... });
//
// `replyOnOwnerThread<Value>(owner, done)`: for work that runs asynchronously
// by itself and answers through a callback on some other thread (the
// generation service): the callback it returns hands its value to `done` on
// the owner's thread, with the same promise.
//
// Work handed to the pool must never wait for other pool work to finish: a
// worker blocked that way is lost to everyone else meanwhile.
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "common/task_pool.h"

namespace hueloom::app {

namespace background_detail {

// What a reply's sender and its receiver share: the receiver while it can
// still take the reply.
struct ReplyLink {
    std::mutex mutex;
    QObject* receiver = nullptr;
};

// The owner's end of one reply: a child of the owner, so it lives in the
// owner's thread and goes with it; Qt discards a call queued to it when it
// dies first.
class ReplyReceiver final : public QObject {
public:
    ReplyReceiver(QObject* owner, std::shared_ptr<ReplyLink> link) : QObject(owner), _link(std::move(link)) {
        _link->receiver = this;  // nobody can send yet: the link is not handed out
    }
    ~ReplyReceiver() override {
        const std::lock_guard lock(_link->mutex);
        _link->receiver = nullptr;
    }
    ReplyReceiver(const ReplyReceiver&) = delete;
    ReplyReceiver& operator=(const ReplyReceiver&) = delete;

private:
    std::shared_ptr<ReplyLink> _link;
};

}  // namespace background_detail

// A one-time way back to an owner's thread. Made on the owner's thread;
// `send` may be called from any thread (and copies of it handed anywhere).
// The call is queued under the link's lock, so it never races the owner's
// destruction: queued before, it is discarded with the receiver; after, it
// is refused. Only the first `send` counts. A reply never sent leaves an idle
// receiver that goes with the owner.
class OwnerReply {
public:
    explicit OwnerReply(QObject* owner) : _link(std::make_shared<background_detail::ReplyLink>()) {
        new background_detail::ReplyReceiver(owner, _link);
    }

    // Runs `call` on the owner's thread through its event loop, unless the
    // owner is gone by then.
    void send(std::function<void()> call) const {
        const std::lock_guard lock(_link->mutex);
        QObject* const receiver = std::exchange(_link->receiver, nullptr);
        if (!receiver) return;
        QMetaObject::invokeMethod(
            receiver,
            [receiver, call = std::move(call)] {
                receiver->deleteLater();  // asked first: the call may end the owner
                call();
            },
            Qt::QueuedConnection);
    }

private:
    std::shared_ptr<background_detail::ReplyLink> _link;
};

template <typename Work, typename Done>
void runInBackground(QObject* owner, Work work, Done done) {
    using Result = std::invoke_result_t<Work&>;
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    const OwnerReply reply(owner);
    TaskPool::shared().submit([reply, work = std::move(work), done = std::move(done)]() mutable {
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        reply.send([outcome, done = std::move(done)]() mutable { done(std::move(outcome->value), outcome->error); });
    });
}

// The callback to give an asynchronous API that answers once, on a thread of
// its own: it hands its value to `done` on the owner's thread, and nothing
// arrives once the owner is gone. Call it on the owner's thread.
template <typename Value, typename Done>
std::function<void(Value)> replyOnOwnerThread(QObject* owner, Done done) {
    const OwnerReply reply(owner);
    return [reply, done = std::move(done)](Value value) {
        auto held = std::make_shared<Value>(std::move(value));
        reply.send([held, done]() mutable { done(std::move(*held)); });
    };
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
// "posterize", "filter"); tests count and delay work through it. "generate" comes as a
// palette generation's worker reads the network weights: on a session's first
// generation, and on each after a failed read.
using BackgroundWorkObserver = std::function<void(const char* work)>;

}  // namespace hueloom::app
