#pragma once
// Runs a function on the worker pool and resumes the calling coroutine on its
// own executor with the result (or the function's exception). Keeps slow work
// (Argon2id, the engine) off the I/O thread that serves every connection.
//
// Pass a named function object (`auto work = [...]{...}; co_await
// offload(pool, std::move(work));`), never a lambda written inside the
// co_await: g++ 12 destroys such a temporary's captures wrongly across the
// suspension (a crash seen with captured strings).
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace hueloom::service {

template <typename Function>
auto offload(boost::asio::thread_pool& pool, Function function) {
    namespace asio = boost::asio;
    using Result = std::invoke_result_t<Function>;
    static_assert(std::is_default_constructible_v<Result>, "offload needs a default-constructible result");
    auto work = std::make_shared<Function>(std::move(function));
    return asio::async_initiate<const asio::use_awaitable_t<>&, void(std::exception_ptr, Result)>(
        [&pool, work](auto handler) {
            auto home = asio::get_associated_executor(handler);
            asio::post(pool, [handler = std::move(handler), work, home]() mutable {
                std::exception_ptr error;
                Result result{};
                try {
                    result = (*work)();
                } catch (...) {
                    error = std::current_exception();
                }
                asio::post(home, [handler = std::move(handler), error, result = std::move(result)]() mutable {
                    std::move(handler)(error, std::move(result));
                });
            });
        },
        asio::use_awaitable);
}

}  // namespace hueloom::service
