/*
 * Checks that mix prints what the shipped neural mixer predicts, for paints given by catalogue
 * code or by RGB and for weights at different scales. It also checks that malformed requests fail
 * with status 2 and one prefixed error line. The expected colour comes from a PaintMixer loaded
 * from the same bundled weights the CLI uses.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_runner.h"
#include "common/assets.h"
#include "palette_mixer/color_records.h"
#include "palette_mixer/neural/paint_mixer.h"

namespace pm = hueloom::palette_mixer;

namespace {
pm::PaintMixer shippedMixer() {
    pm::PaintMixer mixer;
    // The asset lookup is dereferenced directly, so the weights file must be bundled for the test
    // to run.
    mixer.loadFromBytes(*hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath));
    return mixer;
}

// Joins the arguments, each followed by a space, to label failure messages.
std::string label(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args) text += a + " ";
    return text;
}
}  // namespace

TEST(CliMix, PrintsTheShippedMixersPredictionForCodesAndColours) {
    const auto mixer = shippedMixer();
    // Cadmium Yellow #F9C80E and Ultramarine Blue #2B3F9E, by code and by colour.
    const std::vector<pm::PaintRgb> colors = {{0xF9, 0xC8, 0x0E}, {0x2B, 0x3F, 0x9E}};
    // The weights 2 and 1 have the same 2:1 ratio as 0.5,0.25 and 66.67,33.33 below, so the
    // command's result may depend only on the ratio of the weights.
    const auto expected = mixer.mix(colors, std::vector<double>{2, 1});
    const pm::RgbColor expectedColor{expected[0], expected[1], expected[2]};

    for (const auto& args : std::vector<std::vector<std::string>>{
             {"mix", "--codes", "402,113", "--weights", "2,1"},
             {"mix", "--rgb", "249,200,14;43,63,158", "--weights", "0.5,0.25"},
             {"mix", "--codes=402,113", "--weights=66.6666666666666667,33.3333333333333333"}}) {
        const auto result = runCli(args);
        ASSERT_EQ(result.exitCode, 0) << label(args) << result.err;
        const auto doc = nlohmann::json::parse(result.out);
        EXPECT_EQ(doc["rgb"], nlohmann::json({expected[0], expected[1], expected[2]})) << label(args);
        EXPECT_EQ(doc["hex"], expectedColor.toHex()) << label(args);
    }
}

TEST(CliMix, BadInputFailsCleanlyWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"mix", "--codes", "999", "--weights", "1"},              // unknown code
        {"mix", "--codes", "402,113", "--weights", "1"},          // one weight for two paints
        {"mix", "--codes", "402", "--weights", "-1"},             // negative
        {"mix", "--codes", "402,113", "--weights", "0,0"},        // nothing to mix
        {"mix", "--codes", "402", "--weights", "x"},              // not a number
        {"mix", "--codes", "402", "--weights", "1e400"},          // not finite
        {"mix", "--rgb", "1,2,3", "--codes", "402", "--weights", "1"},  // both
        {"mix", "--weights", "1"},                                 // neither
        {"mix", "--rgb", "1,2,300", "--weights", "1"},
        {"mix", "--rgb", "1,2;3,4,5", "--weights", "1,1"},
        {"mix", "--rgb", "1,2,3"},                                 // no weights
        {"mix", "--rgb", "1,2,3", "--weights", "1", "extra"},
    };
    for (const auto& args : cases) {
        const auto result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << label(args);
        EXPECT_TRUE(result.out.empty()) << label(args) << "printed: " << result.out;
        ASSERT_FALSE(result.err.empty()) << label(args);
        // The first newline must be the last character, so the error is exactly one
        // newline-terminated line.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << label(args) << "not one line: " << result.err;
        // rfind at position 0 tests that the error starts with the program prefix.
        EXPECT_EQ(result.err.rfind("hueloom-cli: ", 0), 0u) << label(args);
    }
    // The unknown code must appear quoted in the message.
    EXPECT_NE(runCli(cases[0]).err.find("unknown paint code \"999\""), std::string::npos);
}

TEST(CliMix, Help) {
    const auto result = runCli({"mix", "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("--codes"), std::string::npos);
    EXPECT_NE(result.out.find("--weights"), std::string::npos);
}
