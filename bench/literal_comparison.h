#pragma once
// Times a fast routine against its literal one-pixel-at-a-time reference in
// the same run: the reference runs once, the fast result must equal it, and
// the benchmark reports the reference's time and the speed-up.
#include <benchmark/benchmark.h>

#include <chrono>

namespace hueloom::bench {

template <typename F>
double secondsOf(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `fast` in the benchmark loop after timing `literal` once; both must give equal results.
template <typename Fast, typename Literal>
void compareWithLiteral(benchmark::State& state, Fast&& fast, Literal&& literal) {
    decltype(literal()) reference;
    const double literalSeconds = secondsOf([&] { reference = literal(); });
    if (!(fast() == reference)) {
        state.SkipWithError("fast result differs from the literal reference");
        return;
    }
    double fastSeconds = 0;
    for (auto _ : state) {
        fastSeconds += secondsOf([&] { benchmark::DoNotOptimize(fast()); });
    }
    const double perIteration = fastSeconds / static_cast<double>(state.iterations());
    state.counters["literal_ms"] = literalSeconds * 1e3;
    state.counters["fast_ms"] = perIteration * 1e3;
    state.counters["speedup"] = literalSeconds / perIteration;
}

}  // namespace hueloom::bench
