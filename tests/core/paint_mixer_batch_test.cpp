#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include <hwy/targets.h>

#include "common/errors.h"
#include "palette_mixer/neural/batch_kernel.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "support/random_mixer_weights.h"

namespace pm = hueloom::palette_mixer;
using hueloom::test::symmetric;
using hueloom::test::unitInterval;

namespace {

pm::PaintMixer randomMixer(std::uint32_t seed) {
    pm::PaintMixer mixer;
    mixer.loadFromBytes(hueloom::test::toBytes(hueloom::test::randomMixerFloats(seed)));
    return mixer;
}

// Inputs as `mix` builds them plus harsher ones: large and negative values,
// exact zeros and denormals, so every ReLU and rounding branch is taken.
std::vector<pm::PaintMixer::Input> randomInputs(std::size_t count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<pm::PaintMixer::Input> inputs(count);
    for (std::size_t n = 0; n < count; ++n) {
        auto& input = inputs[n];
        input.fill(0.0f);
        switch (n % 4) {
        case 0:
        case 1: {  // a real mixture of 1..12 paints
            std::vector<pm::PaintRgb> colors;
            std::vector<double> weights;
            const std::size_t paints = 1 + rng() % 12;
            for (std::size_t k = 0; k < paints; ++k) {
                colors.push_back({static_cast<int>(rng() % 256), static_cast<int>(rng() % 256),
                                  static_cast<int>(rng() % 256)});
                weights.push_back(unitInterval(rng) + 0.01);
            }
            input = pm::PaintMixer::buildInput(colors, weights);
            break;
        }
        case 2:  // anything, in a wide range
            for (auto& v : input) v = static_cast<float>(symmetric(rng, 8.0));
            break;
        default:  // sparse, with denormals and signed zeros
            for (auto& v : input) {
                const auto pick = rng() % 4;
                v = pick == 0 ? 1e-39f : pick == 1 ? -0.0f : pick == 2 ? 0.0f : static_cast<float>(symmetric(rng, 1));
            }
        }
    }
    return inputs;
}

bool sameBits(const pm::PaintMixer::Output& p, const pm::PaintMixer::Output& q) {
    return std::memcmp(p.data(), q.data(), sizeof(p)) == 0;
}

// Every instruction set this binary carries and this processor runs, one at a time.
template <class Body>
void forEachInstructionSet(Body&& body) {
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        ASSERT_EQ(pm::batch_kernel::activeTarget(), target) << hwy::TargetName(target);
        SCOPED_TRACE(hwy::TargetName(target));
        body();
    }
    hwy::SetSupportedTargetsForTest(0);
}

}  // namespace

TEST(PaintMixerBatch, ForwardMatchesTheScalarPathBitForBitOnEveryInstructionSet) {
    const auto mixer = randomMixer(21);
    const auto inputs = randomInputs(2001, 22);
    std::vector<pm::PaintMixer::Output> expected(inputs.size());
    for (std::size_t n = 0; n < inputs.size(); ++n) expected[n] = mixer._forward(inputs[n]);

    forEachInstructionSet([&] {
        // Odd sizes and offsets: partial tiles and partial chunks, one and two threads.
        const struct {
            std::size_t first, count;
            unsigned threads;
        } slices[] = {{0, 2001, 0}, {1, 1, 1}, {5, 7, 1}, {13, 33, 2}, {100, 97, 2}, {250, 301, 3}};
        for (const auto& slice : slices) {
            std::vector<pm::PaintMixer::Output> outputs(slice.count);
            mixer.forwardBatch(std::span(inputs).subspan(slice.first, slice.count), outputs, slice.threads);
            for (std::size_t n = 0; n < slice.count; ++n) {
                const auto& want = expected[slice.first + n];
                ASSERT_TRUE(sameBits(outputs[n], want))
                    << "input " << slice.first + n << " of slice (" << slice.first << ", " << slice.count
                    << "): batched " << outputs[n][0] << " " << outputs[n][1] << " " << outputs[n][2] << ", scalar "
                    << want[0] << " " << want[1] << " " << want[2];
            }
        }
    });
}

TEST(PaintMixerBatch, NanInputsStayNanInTheSameOutputs) {
    const auto mixer = randomMixer(23);
    auto inputs = randomInputs(9, 24);
    inputs[4][7] = std::numeric_limits<float>::quiet_NaN();
    forEachInstructionSet([&] {
        std::vector<pm::PaintMixer::Output> outputs(inputs.size());
        mixer.forwardBatch(inputs, outputs, 1);
        for (std::size_t n = 0; n < inputs.size(); ++n) {
            const auto want = mixer._forward(inputs[n]);
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(std::isnan(outputs[n][c]), std::isnan(want[c])) << n;
                if (!std::isnan(want[c])) {
                    EXPECT_EQ(outputs[n][c], want[c]) << n;
                }
            }
        }
    });
}

TEST(PaintMixerBatch, MixBatchEqualsMixForEveryRequest) {
    const auto mixer = randomMixer(25);
    std::mt19937 rng(26);
    std::vector<pm::MixRequest> requests(1021);
    for (auto& request : requests) {
        const std::size_t paints = 1 + rng() % 13;  // up to thirteen: the last one only dilutes
        for (std::size_t k = 0; k < paints; ++k) {
            request.colors.push_back({static_cast<int>(rng() % 256), static_cast<int>(rng() % 256),
                                      static_cast<int>(rng() % 256)});
            request.weights.push_back(1 + rng() % 99);
        }
    }
    const auto results = mixer.mixBatch(requests);
    ASSERT_EQ(results.size(), requests.size());
    for (std::size_t n = 0; n < requests.size(); ++n) {
        ASSERT_EQ(results[n], mixer.mix(requests[n].colors, requests[n].weights)) << "request " << n;
    }
    EXPECT_TRUE(mixer.mixBatch({}).empty());
}

TEST(PaintMixerBatch, BadRequestsFailBeforeAnyWork) {
    const auto mixer = randomMixer(27);
    std::vector<pm::MixRequest> requests(300, pm::MixRequest{{{1, 2, 3}}, {1}});
    requests[250].weights.push_back(2);
    EXPECT_THROW(mixer.mixBatch(requests), hueloom::InvalidArgumentError);

    const std::vector<pm::PaintMixer::Input> inputs(4);
    std::vector<pm::PaintMixer::Output> outputs(3);
    EXPECT_THROW(mixer.forwardBatch(inputs, outputs), hueloom::InvalidArgumentError);

    const pm::PaintMixer empty;
    EXPECT_THROW(empty.mixBatch(requests), std::logic_error);
}
