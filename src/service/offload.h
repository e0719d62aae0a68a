#pragma once
// Runs a function on the worker pool and resumes the calling coroutine on its
// own executor with the result (or the function's exception). Keeps slow work
// (Argon2id, the engine) off the I/O thread that serves every connection.
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace hueloom::service {

template <typename Function>
auto offload(boost::asio::thread_pool& pool, Function function)
    -> boost::asio::awaitable<std::invoke_result_t<Function>> {
    namespace asio = boost::asio;
    using Result = std::invoke_result_t<Function>;
    static_assert(std::is_default_constructible_v<Result>, "offload needs a default-constructible result");
    auto home = co_await asio::this_coro::executor;
    co_return co_await asio::async_initiate<decltype(asio::use_awaitable), void(std::exception_ptr, Result)>(
        [&pool, home](auto handler, Function work) {
            asio::post(pool, [handler = std::move(handler), work = std::move(work), home]() mutable {
                std::exception_ptr error;
                Result result{};
                try {
                    result = work();
                } catch (...) {
                    error = std::current_exception();
                }
                asio::post(home, [handler = std::move(handler), error, result = std::move(result)]() mutable {
                    std::move(handler)(error, std::move(result));
                });
            });
        },
        asio::use_awaitable, std::move(function));
}

}  // namespace hueloom::service
