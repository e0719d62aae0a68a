#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <hwy/targets.h>

#include "common/assets.h"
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

namespace {

// Mixtures of two to four paints, as generation asks for them: most input
// units are zero in every lane, so whole units are left out of the sums.
std::vector<pm::PaintMixer::Input> generationLikeInputs(std::size_t count, std::uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<pm::PaintMixer::Input> inputs;
    for (std::size_t n = 0; n < count; ++n) {
        std::vector<pm::PaintRgb> colors;
        std::vector<double> weights;
        for (std::size_t k = 0; k < 2 + n % 3; ++k) {
            colors.push_back({static_cast<int>(rng() % 256), static_cast<int>(rng() % 256), static_cast<int>(rng() % 256)});
            weights.push_back(1 + static_cast<double>(rng() % 98));
        }
        inputs.push_back(pm::PaintMixer::buildInput(colors, weights));
    }
    return inputs;
}

bool sameBitsOrBothNan(const pm::PaintMixer::Output& p, const pm::PaintMixer::Output& q) {
    for (int c = 0; c < 3; ++c) {
        if (std::isnan(p[c]) && std::isnan(q[c])) continue;
        if (std::memcmp(&p[c], &q[c], sizeof(float)) != 0) return false;
    }
    return true;
}

}  // namespace

// Leaving out units that are zero across a tile is exact for ordinary
// parameters, and stays off where it would not be: a bias of −0 (a sum of
// nothing but that bias keeps its sign, a sum with +0 terms loses it) and a
// parameter that is not finite (∞·0 is NaN). Each case compares both modes
// with the scalar path on every instruction set.
TEST(PaintMixerBatch, SkippingZeroUnitsChangesNoBitAndStaysOffWhereItWould) {
    auto floats = hueloom::test::randomMixerFloats(31);
    namespace layout = pm::weight_layout;
    auto allZeroWithMinusZeroBiases = floats;
    std::fill(allZeroWithMinusZeroBiases.begin(), allZeroWithMinusZeroBiases.end(), 0.0f);
    for (const auto bias : {layout::kL0B, layout::kL1B, layout::kL2B, layout::kResLaB, layout::kResLbB, layout::kL3B,
                            layout::kOutB}) {
        const auto& range = layout::kRanges[bias];
        std::fill(allZeroWithMinusZeroBiases.begin() + static_cast<std::ptrdiff_t>(range.begin),
                  allZeroWithMinusZeroBiases.begin() + static_cast<std::ptrdiff_t>(range.end()), -0.0f);
    }
    auto infiniteWeight = floats;
    // Multiplies the fraction of the fifth paint, zero in every input below.
    infiniteWeight[layout::kRanges[layout::kL0W].begin + pm::PaintMixer::kFractionOffset + 4] =
        std::numeric_limits<float>::infinity();

    struct Case {
        const char* label;
        std::vector<float> weights;
        bool skippable;
    };
    std::vector<Case> cases = {
        {"random weights", floats, true},
        {"biases of -0", allZeroWithMinusZeroBiases, false},
        {"an infinite weight", infiniteWeight, false},
    };
    // The trained network, where most units are zero across a tile.
    if (const auto shipped = hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath)) {
        std::vector<float> trained(layout::kTotalFloats);
        std::memcpy(trained.data(), shipped->data(), trained.size() * sizeof(float));
        cases.push_back({"shipped weights", trained, true});
    }
    auto inputs = generationLikeInputs(301, 32);
    inputs.push_back({});  // every unit zero
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        pm::PaintMixer mixer;
        mixer._loadFromFloat32List(c.weights);
        EXPECT_EQ(mixer._zeroSkipping(), c.skippable);
        std::vector<pm::PaintMixer::Output> expected(inputs.size());
        for (std::size_t n = 0; n < inputs.size(); ++n) expected[n] = mixer._forward(inputs[n]);
        for (const bool skipping : {true, false}) {
            mixer._setZeroSkipping(skipping);
            EXPECT_EQ(mixer._zeroSkipping(), skipping && c.skippable);
            forEachInstructionSet([&] {
                std::vector<pm::PaintMixer::Output> outputs(inputs.size());
                mixer.forwardBatch(inputs, outputs, 2);
                for (std::size_t n = 0; n < inputs.size(); ++n) {
                    ASSERT_TRUE(sameBitsOrBothNan(outputs[n], expected[n]))
                        << "input " << n << ", skipping " << skipping << ": batched " << outputs[n][0] << " "
                        << outputs[n][1] << " " << outputs[n][2] << ", scalar " << expected[n][0] << " "
                        << expected[n][1] << " " << expected[n][2];
                }
            });
        }
    }
}
