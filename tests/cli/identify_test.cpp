/*
 * Checks the identify command's JSON for a known paint and for one with no tip, and that a missing
 * name, a valueless --name or a stray argument each exit 2 with only an error message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli_runner.h"

TEST(CliIdentify, KnownAndUnknownPaints) {
    const auto ochre = runCli({"identify", "--name", "Yellow Ochre"});
    ASSERT_EQ(ochre.exitCode, 0) << ochre.err;
    EXPECT_EQ(nlohmann::json::parse(ochre.out),
              nlohmann::json::parse(R"({"category":"earth","tinting":"moderate",
                  "tip":"Ochre has moderate tinting - a versatile earth tone","earth":true,"landscape":true})"));

    // The --name=VALUE form must parse like --name VALUE; this paint still exits 0, with category
    // other and a null tip.
    const auto tint = runCli({"identify", "--name=Neutral Tint"});
    ASSERT_EQ(tint.exitCode, 0) << tint.err;
    EXPECT_EQ(nlohmann::json::parse(tint.out),
              nlohmann::json::parse(R"({"category":"other","tinting":"moderate","tip":null,"earth":false,"landscape":false})"));
}

TEST(CliIdentify, MissingNameIsBadInput) {
    for (const auto& args : std::vector<std::vector<std::string>>{{"identify"}, {"identify", "--name"},
                                                                   {"identify", "--name", "x", "extra"}}) {
        const auto result = runCli(args);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.out.empty());
        EXPECT_FALSE(result.err.empty());
    }
}
