#pragma once
// Limits password guessing: failed sign-ins are counted per client address
// and per account e-mail over a sliding window; once either count reaches its
// limit, further attempts are refused until the oldest failure leaves the
// window. A successful sign-in clears its account's count (not the address's,
// so one known password does not reopen guessing of others from there).
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace hueloom::service {

class LoginLimiter {
public:
    static constexpr int kMaxFailuresPerAccount = 5;
    static constexpr int kMaxFailuresPerAddress = 20;
    static constexpr std::int64_t kWindowSeconds = 15 * 60;

    // Seconds to wait before trying again, or nothing when an attempt may be
    // made now. `now` in seconds since 1970.
    std::optional<std::int64_t> retryAfter(const std::string& address, const std::string& account, std::int64_t now);
    void recordFailure(const std::string& address, const std::string& account, std::int64_t now);
    void recordSuccess(const std::string& account);

private:
    using Failures = std::deque<std::int64_t>;
    static void forgetOld(Failures& failures, std::int64_t now);
    static std::optional<std::int64_t> waitFor(Failures& failures, int limit, std::int64_t now);
    void dropEmpty(std::int64_t now);

    std::mutex mutex_;
    std::unordered_map<std::string, Failures> byAddress_;
    std::unordered_map<std::string, Failures> byAccount_;
    std::int64_t lastSweep_ = 0;
};

}  // namespace hueloom::service
