/*
 * Keeps, under one mutex, a deque of failure times for each address and each account, oldest
 * first. Every query first drops the times that have left the window. A sweep, run at most once
 * per window, removes emptied entries so that the maps do not grow without bound. retryAfter
 * reports the longer of the two waits.
 */
#include "login_limiter.h"

#include <algorithm>

namespace hueloom::service {

void LoginLimiter::forgetOld(Failures& failures, std::int64_t now) {
    while (!failures.empty() && failures.front() + kWindowSeconds <= now) failures.pop_front();
}

// Example: limit 5, failures at 100, 200, 300, 400 and 500, now 600, window 900. That is five
// kept, so failures[0] = 100 frees the next attempt: 100 + 900 - 600 = 300 seconds. The wait is
// never below one second.
std::optional<std::int64_t> LoginLimiter::waitFor(Failures& failures, int limit, std::int64_t now) {
    forgetOld(failures, now);
    if (static_cast<int>(failures.size()) < limit) return std::nullopt;
    // The attempt becomes possible when enough failures have aged out.
    const auto freeingFailure = failures[failures.size() - static_cast<std::size_t>(limit)];
    return std::max<std::int64_t>(1, freeingFailure + kWindowSeconds - now);
}

std::optional<std::int64_t> LoginLimiter::retryAfter(const std::string& address, const std::string& account,
                                                     std::int64_t now) {
    std::lock_guard lock(mutex_);
    // operator[] creates an empty entry for an address or account never seen before, even on a
    // plain query; dropEmpty clears such entries later.
    const auto byAddress = waitFor(byAddress_[address], kMaxFailuresPerAddress, now);
    const auto byAccount = waitFor(byAccount_[account], kMaxFailuresPerAccount, now);
    if (!byAddress) return byAccount;
    if (!byAccount) return byAddress;
    return std::max(*byAddress, *byAccount);
}

void LoginLimiter::recordFailure(const std::string& address, const std::string& account, std::int64_t now) {
    std::lock_guard lock(mutex_);
    byAddress_[address].push_back(now);
    byAccount_[account].push_back(now);
    dropEmpty(now);
}

void LoginLimiter::recordSuccess(const std::string& account) {
    std::lock_guard lock(mutex_);
    // Only the account's history is erased; the address keeps its failures.
    byAccount_.erase(account);
}

void LoginLimiter::dropEmpty(std::int64_t now) {
    // Addresses that stopped trying would otherwise stay in memory for ever.
    if (now - lastSweep_ < kWindowSeconds) return;
    lastSweep_ = now;
    for (auto* table : {&byAddress_, &byAccount_}) {
        for (auto it = table->begin(); it != table->end();) {
            forgetOld(it->second, now);
            it = it->second.empty() ? table->erase(it) : std::next(it);
        }
    }
}

}  // namespace hueloom::service
