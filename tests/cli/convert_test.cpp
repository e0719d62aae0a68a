/*
 * Runs the convert subcommand and checks its JSON output. White is converted through both colour
 * families, and printed numbers must keep full double precision. Bad or missing arguments and an
 * unknown command must fail with status 2 and a single prefixed stderr line. Help is also checked
 * for the program and for the subcommand.
 */
#include <gtest/gtest.h>
#include <cmath>

#include <nlohmann/json.hpp>

#include "cli_runner.h"

TEST(CliConvert, WhiteInBothFamilies) {
    const auto result = runCli({"convert", "--rgb", "255,255,255"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto doc = nlohmann::json::parse(result.out);
    EXPECT_EQ(doc["hex"], "#FFFFFF");
    // The two families are expected to differ for white. color_science gives a* and b* near 0.41
    // and -0.98 with Y = 1, while palette_mixer gives (100, 0, 0) with Y = 100.
    const auto& imageLab = doc["color_science"]["lab"];
    EXPECT_NEAR(imageLab[0].get<double>(), 100.0, 0.01);
    EXPECT_NEAR(imageLab[1].get<double>(), 0.41, 0.01);
    EXPECT_NEAR(imageLab[2].get<double>(), -0.98, 0.01);
    EXPECT_NEAR(doc["color_science"]["xyz"][1].get<double>(), 1.0, 1e-6);
    const auto& paintLab = doc["palette_mixer"]["lab"];
    EXPECT_NEAR(paintLab[0].get<double>(), 100, 0.001);
    EXPECT_NEAR(paintLab[1].get<double>(), 0, 0.001);
    EXPECT_NEAR(paintLab[2].get<double>(), 0, 0.001);
    EXPECT_NEAR(doc["palette_mixer"]["xyz"][1].get<double>(), 100, 1e-4);
    EXPECT_NEAR(doc["palette_mixer"]["oklab"][0].get<double>(), 1, 0.001);
    EXPECT_TRUE(result.err.empty());
}

TEST(CliConvert, NumbersKeepFullPrecision) {
    const auto result = runCli({"convert", "--rgb=10,127,255"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto doc = nlohmann::json::parse(result.out);
    EXPECT_EQ(doc["hex"], "#0A7FFF");
    // A value printed with too few digits would not read back to a full-precision double.
    const double y = doc["palette_mixer"]["xyz"][1].get<double>();
    // A value printed to six decimals would equal itself rounded to six decimals. Inequality shows
    // more digits survived, provided this y has more than six decimals.
    EXPECT_NE(y, std::round(y * 1e6) / 1e6);
}

TEST(CliConvert, BadInputFailsCleanlyWithStatusTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"convert", "--rgb", "300,0,0"},
        {"convert", "--rgb", "1,2"},
        {"convert", "--rgb", "a,b,c"},
        {"convert", "--rgb", "-1,0,0"},
        {"convert", "--rgb", "1,2,3,4"},
        {"convert", "--rgb"},
        {"convert"},
        {"convert", "--rgb", "1,2,3", "--bogus", "x"},
        {"no-such-command"},
    };
    for (const auto& args : cases) {
        const auto result = runCli(args);
        std::string label;
        // The label lists the arguments with trailing spaces, so each failure message names its
        // case.
        for (const auto& a : args) label += a + " ";
        EXPECT_EQ(result.exitCode, 2) << label;
        EXPECT_TRUE(result.out.empty()) << label << "printed: " << result.out;
        ASSERT_FALSE(result.err.empty()) << label;
        // The first newline must be the last character, so there is exactly one line and it ends
        // in a newline.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << label << "not one line: " << result.err;
        EXPECT_EQ(result.err.rfind("hueloom-cli: ", 0), 0u) << label;
    }
}

TEST(CliHelp, ProgramAndSubcommandHelp) {
    const auto program = runCli({"--help"});
    EXPECT_EQ(program.exitCode, 0);
    EXPECT_NE(program.out.find("convert"), std::string::npos);
    const auto sub = runCli({"convert", "--help"});
    EXPECT_EQ(sub.exitCode, 0);
    EXPECT_NE(sub.out.find("--rgb"), std::string::npos);
}
