/*
 * Sends log lines to a sink that can be replaced, guarded by one mutex, and falls back to standard
 * error.
 */
#include "common/log.h"

#include <cstdio>
#include <mutex>

namespace hueloom::log {

namespace {
std::mutex& sinkMutex() {
    // Function-local statics exist on first use, whatever the static initialisation order.
    static std::mutex mutex;
    return mutex;
}
Sink& currentSink() {
    static Sink sink;
    return sink;
}
}  // namespace

void setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

void write(std::string_view line) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        // The sink is called with the lock held, so calls to it never overlap.
        currentSink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace hueloom::log
