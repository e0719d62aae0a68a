#pragma once
// A small least-recently-used cache of values that are costly to make and
// read by many threads: the first request for a key makes the value, others
// asking meanwhile wait for it instead of making it again; finished values
// beyond the capacity are dropped, least recently used first. A factory that
// throws leaves nothing behind, and its waiters try again themselves.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>

namespace hueloom::service {

template <typename Value>
class SharedLruCache {
public:
    explicit SharedLruCache(std::size_t capacity) : capacity_(capacity) {}

    std::shared_ptr<const Value> get(const std::string& key, const std::function<Value()>& make) {
        std::unique_lock lock(mutex_);
        for (;;) {
            const auto found =
                std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) { return entry.key == key; });
            if (found == entries_.end()) break;
            if (found->value) {
                entries_.splice(entries_.begin(), entries_, found);
                return found->value;
            }
            made_.wait(lock);
        }
        entries_.push_front(Entry{key, nullptr});
        lock.unlock();

        std::shared_ptr<const Value> value;
        try {
            value = std::make_shared<const Value>(make());
        } catch (...) {
            lock.lock();
            entries_.remove_if([&](const Entry& entry) { return entry.key == key && !entry.value; });
            made_.notify_all();
            throw;
        }
        lock.lock();
        for (auto& entry : entries_) {
            if (entry.key == key && !entry.value) entry.value = value;
        }
        std::size_t kept = 0;
        for (auto it = entries_.begin(); it != entries_.end();) {
            it = it->value && ++kept > capacity_ ? entries_.erase(it) : std::next(it);
        }
        made_.notify_all();
        return value;
    }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<const Value> value;  // null while being made
    };
    std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable made_;
    std::list<Entry> entries_;  // most recently used first
};

}  // namespace hueloom::service
