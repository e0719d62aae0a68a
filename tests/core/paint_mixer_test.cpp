/*
 * Tests the neural paint mixer from weight loading to 8-bit colour. Weights arrive as a flat list
 * of float32 values, and the loader fills named arrays in layout order, failing on the first one
 * that does not fit. The forward pass runs linear layers with ReLU and a residual block with a
 * normalisation step, producing an OkLab triple. buildInput packs up to twelve paints as OkLab
 * values plus normalised fractions, and toRgb8 turns the output into clamped 8-bit RGB. Most tests
 * use seeded random weights and check structure, while one hand-routed weight set makes the
 * arithmetic traceable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "common/errors.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/neural/weight_layout.h"
#include "support/random_mixer_weights.h"

namespace pm = hueloom::palette_mixer;
namespace layout = pm::weight_layout;
using hueloom::test::randomMixerFloats;
using hueloom::test::toBytes;

namespace {

// Loads through loadFromBytes rather than the float list, so these mixers go through the same byte
// parsing as a weight file.
pm::PaintMixer randomMixer(std::uint32_t seed) {
    pm::PaintMixer mixer;
    mixer.loadFromBytes(toBytes(randomMixerFloats(seed)));
    return mixer;
}

// Weights that route input position 0 along unit 0 of every layer, so the
// network's answer can be worked out by hand.
std::vector<float> routingFloats(float bnScale, float bnOffset, float residualGain, float outBias,
                                 float l3Gain = 1) {
    // Every weight and bias not set below stays zero, so every unit except unit 0 outputs 0 after
    // each layer and adds nothing downstream. `at` turns an array name and an index within that
    // array into a slot of the flat list via kRanges.
    std::vector<float> f(layout::kTotalFloats, 0.0f);
    auto at = [&](layout::Index array, std::size_t index) -> float& { return f[layout::kRanges[array].begin + index]; };
    // Index 0 of a weight matrix is row 0, column 0: weights are laid out W[o × nIn + i], as the
    // _linear test checks.
    at(layout::kL0W, 0) = 1;  // unit 0 ← input 0
    at(layout::kL1W, 0) = 1;
    at(layout::kL2W, 0) = 1;
    // Every normalisation scale starts at 1 so the other units stay unscaled; then unit 0 gets the
    // value under test.
    for (std::size_t i = 0; i < layout::kWidth1; ++i) at(layout::kResBn0Scale, i) = 1;
    at(layout::kResBn0Scale, 0) = bnScale;
    at(layout::kResBn0Offset, 0) = bnOffset;
    at(layout::kResLaW, 0) = 1;
    at(layout::kResLbW, 0) = residualGain;
    // l3Gain defaults to 1. Only the last forward case passes −1, to show that a negative residual
    // sum reaches layer 3 unclipped.
    at(layout::kL3W, 0) = l3Gain;
    at(layout::kOutW, 0) = 1;        // L ← unit 0
    // The output matrix has kWidth3 columns, so index kWidth3 is row 1 (the a channel), column 0.
    at(layout::kOutW, layout::kWidth3 + 0) = -1; // a ← −unit 0
    at(layout::kOutB, 0) = outBias;
    return f;
}

// Value-initialised, so every slot except 0 is zero and only input 0 reaches unit 0.
pm::PaintMixer::Input inputWithFirst(float value) {
    pm::PaintMixer::Input input{};
    input[0] = value;
    return input;
}

}  // namespace

TEST(PaintMixerLoading, ExactFileLoadsAndShortFileFailsAtOutB) {
    const auto floats = randomMixerFloats(1);
    const auto bytes = toBytes(floats);
    // 1,081,868 bytes is 270,467 four-byte floats, the size the whole layout needs.
    ASSERT_EQ(bytes.size(), 1081868u);

    pm::PaintMixer mixer;
    mixer.loadFromBytes(bytes);
    EXPECT_TRUE(mixer.isLoaded());

    const std::vector<std::byte> shortBytes(bytes.begin(), bytes.end() - 4);  // 1,081,864 bytes
    pm::PaintMixer other;
    // try/catch instead of EXPECT_THROW so the exception message can be checked for the array
    // name.
    try {
        other.loadFromBytes(shortBytes);
        FAIL() << "a file one float short loaded";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("_outB"), std::string::npos) << error.what();
    }
    // A mixer whose only load failed must not report itself as loaded.
    EXPECT_FALSE(other.isLoaded());

    // A failed load leaves a loaded mixer as it was.
    const auto input = inputWithFirst(0.5f);
    // The output is captured before the failed reload. Comparing it exactly afterwards would
    // expose any weight the partial load overwrote.
    const auto before = mixer._forward(input);
    EXPECT_THROW(mixer.loadFromBytes(shortBytes), std::out_of_range);
    EXPECT_EQ(mixer._forward(input), before);
}

// The loader reports the first array it cannot fill. 0 and 6143 floats both fail on `_l0W`, and
// 6144 fails on `_l0B`, so `_l0W` is exactly 6144 floats. 270466 is one float short of the full
// 270,467 and fails on the last array, `_outB`.
TEST(PaintMixerLoading, ShortBuffersNameTheFirstArrayThatDoesNotFit) {
    const auto bytes = toBytes(randomMixerFloats(2));
    const struct {
        std::size_t floats;
        const char* array;
    } cases[] = {{0, "_l0W"}, {6143, "_l0W"}, {6144, "_l0B"}, {105100, "_resBn0Scale"}, {270466, "_outB"}};
    for (const auto& c : cases) {
        pm::PaintMixer mixer;
        try {
            // Each buffer is cut to a whole number of floats, so the failure comes from a missing
            // array and not from a partial float.
            mixer.loadFromBytes(std::span(bytes).first(c.floats * 4));
            ADD_FAILURE() << c.floats << " floats loaded";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find(c.array), std::string::npos) << c.floats << ": " << error.what();
        }
    }
}

TEST(PaintMixerLoading, BytesBeyondTheLastArrayAreIgnored) {
    const auto floats = randomMixerFloats(3);
    auto longer = toBytes(floats);
    for (int k = 0; k < 7; ++k) longer.push_back(std::byte{0xAB});  // one float of junk plus a partial one
    // Both mixers read the same 270,467 floats and never touch the seven trailing bytes, so their
    // outputs must match exactly.
    pm::PaintMixer exact, padded;
    exact.loadFromBytes(toBytes(floats));
    padded.loadFromBytes(longer);
    const auto input = pm::PaintMixer::buildInput(std::vector<pm::PaintRgb>{{200, 30, 40}, {10, 20, 230}},
                                                  std::vector<double>{1, 2});
    EXPECT_EQ(exact._forward(input), padded._forward(input));
}

TEST(PaintMixerLoading, MisalignedBufferReadsTheSameFloats) {
    const auto floats = randomMixerFloats(4);
    const auto bytes = toBytes(floats);
    // Copying the file one byte into a larger buffer and passing subspan(1) gives the loader a
    // start address that is not 4-byte aligned. Equal outputs show the floats decode the same from
    // there.
    std::vector<std::byte> shifted(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), shifted.begin() + 1);
    pm::PaintMixer aligned, misaligned;
    aligned.loadFromBytes(bytes);
    misaligned.loadFromBytes(std::span(shifted).subspan(1));
    const auto input = inputWithFirst(0.25f);
    EXPECT_EQ(aligned._forward(input), misaligned._forward(input));
}

TEST(PaintMixerForward, HandRoutedNetworkGivesTheWorkedOutAnswer) {
    // Input 0.25 passes three ReLU layers unchanged; the normalisation makes
    // 0.25 × 2 + 0.5 = 1; the residual branch scales that by 3 and adds the
    // skipped 0.25: 3.25; the output adds its bias 0.125 to L and negates a.
    pm::PaintMixer mixer;
    // `_loadFromFloat32List` takes the floats directly, so the hand-built weights skip byte
    // encoding.
    mixer._loadFromFloat32List(routingFloats(2, 0.5f, 3, 0.125f));
    const auto out = mixer._forward(inputWithFirst(0.25f));
    // L is 3.25 + 0.125 = 3.375. a is −1 × 3.25 with no bias. b has no weights or bias and stays
    // 0.
    EXPECT_EQ(out[0], 3.375f);
    EXPECT_EQ(out[1], -3.25f);
    EXPECT_EQ(out[2], 0.0f);

    // A negative input dies in the first ReLU: only the normalisation's offset
    // reaches the residual branch (1 × 0.5 × 3 = 1.5).
    const auto negative = mixer._forward(inputWithFirst(-4));
    // The skip path carries the ReLU's 0, so L is 1.5 + 0.125 and a is −1.5.
    EXPECT_EQ(negative[0], 1.625f);
    EXPECT_EQ(negative[1], -1.5f);

    // The normalisation's result goes through ReLU too: a negative offset
    // larger than the scaled value leaves only the skip path.
    mixer._loadFromFloat32List(routingFloats(1, -1, 3, 0));
    // 0.25 × 1 − 1 = −0.75 clips to 0, the residual adds 0 × 3, and L is just the skipped 0.25
    // with no output bias.
    EXPECT_EQ(mixer._forward(inputWithFirst(0.25f))[0], 0.25f);

    // The residual sum has no ReLU: −5 × 0.5 + 0.5 = −2 survives to the next
    // layer, whose weight −1 turns it into 2.
    mixer._loadFromFloat32List(routingFloats(1, 0, -5, 0, -1));
    EXPECT_EQ(mixer._forward(inputWithFirst(0.5f))[0], 2.0f);
}

// The input array has 60 slots, but the forward pass depends only on the first 48.
TEST(PaintMixerForward, OnlyTheFirst48InputsAreRead) {
    const auto mixer = randomMixer(5);
    std::vector<float> input(48, 0.1f);
    const auto base = mixer._forward(input);
    // Appends twelve values of 1000 in slots 48..59; the output must not change. A span of 47 is
    // too short and throws.
    input.resize(60, 1000.0f);
    EXPECT_EQ(mixer._forward(input), base);
    EXPECT_THROW(mixer._forward(std::span(input).first(47)), std::out_of_range);
}

// `_linear(W, B, x, nOut, nIn)` computes each output as its bias plus the sum of W[o × nIn + i] ×
// x[i]. The cases pin down its precision and summation order.
TEST(PaintMixerLinear, SumsInDoubleInAscendingOrderFromTheBias) {
    const float big = 1073741824.0f;     // 2^30
    const float tiny = 9.3132257e-10f;   // 2^−30
    const struct {
        const char* name;
        std::vector<float> w, x;
        float bias, expected;
    } cases[] = {
        // A float sum would lose 2^−30 against 1 and give 0.
        {"double accumulation", {1, 1, 1}, {1, tiny, -1}, 0, tiny},
        // Starting from the bias and going up: (2^30 − 2^30) + 2^−30. Any other
        // order absorbs 2^−30 into 2^30 and gives 0.
        {"bias first, ascending", {1, 1}, {-big, tiny}, big, tiny},
        // (1 + 2^−23)² needs 47 bits: a float product would drop its 2^−46.
        {"products in double", {1 + 0x1p-23f, 1}, {1 + 0x1p-23f, -(1 + 0x1p-22f)}, 0, 0x1p-46f},
    };
    for (const auto& c : cases) {
        // One output row (nOut 1) with nIn equal to the input length; the single bias is wrapped
        // in a vector.
        const auto out = pm::PaintMixer::_linear(c.w, std::vector<float>{c.bias}, c.x, 1, c.x.size());
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], c.expected) << c.name;
    }

    // Rows are read W[o × nIn + i].
    const auto rows = pm::PaintMixer::_linear(std::vector<float>{1, 2, 3, 4, 5, 6}, std::vector<float>{0, 10},
                                              std::vector<float>{1, 10, 100}, 2, 3);
    // Row 0 is 1, 2, 3 against 1, 10, 100, which gives 321 with bias 0. Row 1 is 4, 5, 6, which
    // gives 654, plus bias 10.
    EXPECT_EQ(rows, (std::vector<float>{321, 10 + 654}));

    // Each call asks for a shape one of the three spans cannot supply, and the size check throws
    // out_of_range rather than reading past the end.
    const std::vector<float> three(3, 1.0f);
    EXPECT_THROW(pm::PaintMixer::_linear(three, three, three, 2, 2), std::out_of_range);  // W needs 4
    EXPECT_THROW(pm::PaintMixer::_linear(three, three, three, 4, 0), std::out_of_range);  // B needs 4
    EXPECT_THROW(pm::PaintMixer::_linear(three, three, three, 1, 4), std::out_of_range);  // W, x need 4
}

// Only values that compare below zero become +0.0. NaN fails that comparison and passes through.
// −0.0 is not below zero and keeps its sign bit. −∞ becomes 0, and the subnormal 1e-40 is kept.
TEST(PaintMixerRelu, ZeroesNegativesAndKeepsNanAndNegativeZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> v = {-1.5f, 2.0f, nan, -0.0f, -std::numeric_limits<float>::infinity(), 1e-40f};
    pm::PaintMixer::_reluInPlace(v);
    EXPECT_EQ(v[0], 0.0f);
    EXPECT_FALSE(std::signbit(v[0]));
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_TRUE(std::isnan(v[2]));
    EXPECT_TRUE(std::signbit(v[3]));
    EXPECT_EQ(v[4], 0.0f);
    EXPECT_EQ(v[5], 1e-40f);
}

// Unlike std::pow(x, 1.0/3), which gives NaN for negative x, `_cbrt` returns the real cube root
// with the sign of its input.
TEST(PaintMixerColour, CubeRootKeepsTheSign) {
    EXPECT_EQ(pm::PaintMixer::_cbrt(-8), -2.0);
    EXPECT_EQ(pm::PaintMixer::_cbrt(27), 3.0);
    EXPECT_EQ(pm::PaintMixer::_cbrt(0), 0.0);
    EXPECT_NEAR(pm::PaintMixer::_cbrt(-0.001), -0.1, 1e-15);
}

TEST(PaintMixerColour, OkLabConversionsAgreeWithKnownValuesAndInvertEachOther) {
    const auto white = pm::PaintMixer::oklabToSrgb(1, 0, 0);
    for (double c : white) EXPECT_NEAR(c, 1.0, 1e-6);
    const auto whiteLab = pm::PaintMixer::srgbToOklab(1, 1, 1);
    EXPECT_NEAR(whiteLab[0], 1.0, 1e-6);
    EXPECT_NEAR(whiteLab[1], 0.0, 1e-6);
    EXPECT_NEAR(whiteLab[2], 0.0, 1e-6);
    // Published OkLab of sRGB red.
    const auto red = pm::PaintMixer::srgbToOklab(1, 0, 0);
    EXPECT_NEAR(red[0], 0.62796, 1e-4);
    EXPECT_NEAR(red[1], 0.22486, 1e-4);
    EXPECT_NEAR(red[2], 0.12585, 1e-4);
    // Black must map to exact zeros with no rounding residue.
    EXPECT_EQ(pm::PaintMixer::srgbToOklab(0, 0, 0), (std::array<double, 3>{0, 0, 0}));

    // Round trips cover a mid colour, a very dark colour near the linear segment of the sRGB
    // curve, and a saturated one with a zero channel.
    for (const auto& rgb : {std::array<double, 3>{0.2, 0.5, 0.9}, {0.02, 0.01, 0.03}, {1, 0.8, 0}}) {
        const auto lab = pm::PaintMixer::srgbToOklab(rgb[0], rgb[1], rgb[2]);
        const auto back = pm::PaintMixer::oklabToSrgb(lab[0], lab[1], lab[2]);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[c], rgb[c], 1e-6);
    }
    // Out of gamut and beyond white: each channel clamped to 0..1.
    for (double c : pm::PaintMixer::oklabToSrgb(0.5, 0.4, -0.4)) EXPECT_TRUE(c >= 0 && c <= 1);
    // Lightness 2 lies beyond white and clamps to 1; lightness −1 clamps to exactly 0.
    for (double c : pm::PaintMixer::oklabToSrgb(2, 0, 0)) EXPECT_NEAR(c, 1.0, 1e-15);
    for (double c : pm::PaintMixer::oklabToSrgb(-1, 0, 0)) EXPECT_EQ(c, 0.0);
}

// Slots 3k..3k+2 hold paint k's OkLab L, a, b for k up to 11 (0..35), and slot 36 + k holds its
// fraction. Everything up to 59 is zero. Weights 2, 1, 1 sum to 4, giving 0.5, 0.25 and 0.25.
TEST(PaintMixerInput, SlotsHoldOkLabAndNormalisedFractions) {
    const std::vector<pm::PaintRgb> colors = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}};
    const auto input = pm::PaintMixer::buildInput(colors, std::vector<double>{2, 1, 1});
    EXPECT_NEAR(input[0], 1.0f, 1e-6);  // white L
    EXPECT_EQ(input[3], 0.0f);          // black L
    EXPECT_NEAR(input[6], 0.62796f, 1e-4);
    EXPECT_EQ(input[36], 0.5f);
    EXPECT_EQ(input[37], 0.25f);
    EXPECT_EQ(input[38], 0.25f);
    for (std::size_t k = 9; k < 36; ++k) EXPECT_EQ(input[k], 0.0f) << "colour position " << k;
    for (std::size_t k = 39; k < 60; ++k) EXPECT_EQ(input[k], 0.0f) << "fraction position " << k;
}

// Thirteen paints of weight 1: only twelve get slots, but the total is 13, so each kept fraction
// is 1/13, not 1/12.
TEST(PaintMixerInput, ThirteenthPaintIsDroppedButItsWeightCounts) {
    std::vector<pm::PaintRgb> colors;
    std::vector<double> weights;
    for (int k = 0; k < 13; ++k) {
        colors.push_back({k * 19, 255 - k * 19, 100});
        weights.push_back(1);
    }
    const auto input = pm::PaintMixer::buildInput(colors, weights);
    for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(input[36 + k], static_cast<float>(1.0 / 13.0)) << k;
    for (std::size_t k = 48; k < 60; ++k) EXPECT_EQ(input[k], 0.0f) << k;
    const auto twelve = pm::PaintMixer::buildInput(std::span(colors).first(12), std::span(weights).first(12));
    // The colour slots equal those built from the first twelve paints alone, so the thirteenth
    // leaves no trace there.
    for (std::size_t k = 0; k < 36; ++k) EXPECT_EQ(input[k], twelve[k]) << k;

    // Thirteen colours with twelve weights is a count mismatch and throws InvalidArgumentError
    // instead of being truncated.
    EXPECT_THROW(pm::PaintMixer::buildInput(colors, std::span(weights).first(12)), hueloom::InvalidArgumentError);
}

// buildInput divides each weight by the total, so 1 and 7 both give fraction 1. {1, 3} and {0.25,
// 0.75} both give 0.25 and 0.75, and the results compare exactly.
TEST(PaintMixerMix, ScaleOfTheWeightsDoesNotMatter) {
    const auto mixer = randomMixer(6);
    const std::vector<pm::PaintRgb> one = {{30, 140, 200}};
    EXPECT_EQ(mixer.mix(one, std::vector<double>{1}), mixer.mix(one, std::vector<double>{7}));
    const std::vector<pm::PaintRgb> two = {{30, 140, 200}, {240, 200, 10}};
    EXPECT_EQ(mixer.mix(two, std::vector<double>{1, 3}), mixer.mix(two, std::vector<double>{0.25, 0.75}));
    // mix equals toRgb8 applied to the forward pass on buildInput; {2, 6} normalises to the same
    // 0.25 and 0.75.
    EXPECT_EQ(mixer.mix(two, std::vector<double>{1, 3}),
              pm::PaintMixer::toRgb8(mixer._forward(pm::PaintMixer::buildInput(two, std::vector<double>{2, 6}))));
}

TEST(PaintMixerMix, ChannelsStayIn8BitRangeEvenForWildNetworksAndZeroWeights) {
    // Random weights produce OkLab far outside the gamut in every direction.
    for (std::uint32_t seed = 10; seed < 14; ++seed) {
        const auto mixer = randomMixer(seed);
        // Seeded with the mixer's own seed, so each trial's paints and weights are reproducible.
        std::mt19937 rng(seed);
        for (int trial = 0; trial < 50; ++trial) {
            std::vector<pm::PaintRgb> colors;
            std::vector<double> weights;
            const int paints = 1 + static_cast<int>(rng() % 12);
            for (int k = 0; k < paints; ++k) {
                colors.push_back({static_cast<int>(rng() % 256), static_cast<int>(rng() % 256),
                                  static_cast<int>(rng() % 256)});
                weights.push_back(1 + rng() % 100);
            }
            for (int c : mixer.mix(colors, weights)) EXPECT_TRUE(c >= 0 && c <= 255) << c;
        }
    }
    const auto mixer = randomMixer(14);
    // A single weight of 0 makes the total zero; the channels must still come out within 0..255.
    const auto zero = mixer.mix(std::vector<pm::PaintRgb>{{10, 20, 30}}, std::vector<double>{0});
    for (int c : zero) EXPECT_TRUE(c >= 0 && c <= 255) << c;
}

TEST(PaintMixerMix, OkLabBecomes8BitClampedAndNanBecomesZero) {
    EXPECT_EQ(pm::PaintMixer::toRgb8({1, 0, 0}), (pm::PaintRgb{255, 255, 255}));
    EXPECT_EQ(pm::PaintMixer::toRgb8({0, 0, 0}), (pm::PaintRgb{0, 0, 0}));
    EXPECT_EQ(pm::PaintMixer::toRgb8({5, 0, 0}), (pm::PaintRgb{255, 255, 255}));
    // OkLab values of sRGB red, rounded to five places, still round back to exactly 255, 0, 0.
    EXPECT_EQ(pm::PaintMixer::toRgb8({0.62796f, 0.22486f, 0.12585f}), (pm::PaintRgb{255, 0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN channels come out as 0, not as an arbitrary cast result.
    EXPECT_EQ(pm::PaintMixer::toRgb8({nan, nan, nan}), (pm::PaintRgb{0, 0, 0}));
    // Every 8-bit grey survives OkLab and back.
    for (int v = 0; v < 256; ++v) {
        const auto lab = pm::PaintMixer::srgbToOklab(v / 255.0, v / 255.0, v / 255.0);
        const pm::PaintMixer::Output out = {static_cast<float>(lab[0]), static_cast<float>(lab[1]),
                                            static_cast<float>(lab[2])};
        EXPECT_EQ(pm::PaintMixer::toRgb8(out), (pm::PaintRgb{v, v, v})) << v;
    }
}
