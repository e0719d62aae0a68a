/*
 * Runs the real binary's catalog subcommand and checks the JSON it prints. The output must be an
 * array of 129 paints in catalogue order, each with six fields, and the count per family must
 * match. One paint is then checked field by field. A second test expects extra arguments to be
 * refused with status 2, while --help is accepted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "cli_runner.h"

TEST(CliCatalog, ListsEveryPaintWithItsFamily) {
    const auto result = runCli({"catalog"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(result.err.empty());
    const auto doc = nlohmann::json::parse(result.out);
    ASSERT_TRUE(doc.is_array());
    // 129 is the sum of the family counts expected below: 9 + 5 + 20 + 12 + 12 + 14 + 15 + 21 +
    // 21.
    ASSERT_EQ(doc.size(), 129u);

    // Catalogue order, first and last.
    EXPECT_EQ(doc.front()["code"], "401");
    EXPECT_EQ(doc.back()["code"], "108");

    std::map<std::string, int> perFamily;
    for (const auto& paint : doc) {
        for (const char* key : {"code", "name", "hex", "lab", "pigments", "family"}) {
            EXPECT_TRUE(paint.contains(key)) << paint.dump() << " lacks " << key;
        }
        // std::map equality compares every key and count, so a family name outside the expected
        // nine also fails.
        ++perFamily[paint["family"].get<std::string>()];
    }
    const std::map<std::string, int> expected = {{"whites", 9}, {"blacks", 5},  {"yellows", 20},
                                                 {"oranges", 12}, {"reds", 12},  {"violets", 14},
                                                 {"blues", 15},   {"greens", 21}, {"earths", 21}};
    EXPECT_EQ(perFamily, expected);

    const auto ivory = std::find_if(doc.begin(), doc.end(), [](const auto& p) { return p["code"] == "129"; });
    ASSERT_NE(ivory, doc.end());
    EXPECT_EQ((*ivory)["name"], "Ivory Black");
    EXPECT_EQ((*ivory)["family"], "blacks");
    EXPECT_EQ((*ivory)["hex"], "#1B1B1B");
    // Exact equality means the printed number must read back to the same double as the literal
    // 9.767.
    EXPECT_EQ((*ivory)["lab"]["L"].get<double>(), 9.767);
    EXPECT_EQ((*ivory)["pigments"], nlohmann::json::array({"PBk9"}));
}

TEST(CliCatalog, RejectsArguments) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"catalog", "extra"},
                                                std::vector<std::string>{"catalog", "--family", "reds"}}) {
        const auto result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_TRUE(result.out.empty()) << args.back();
        // rfind with position 0 can only match at the start, so this checks that stderr begins
        // with the program prefix.
        EXPECT_EQ(result.err.rfind("hueloom-cli: ", 0), 0u) << result.err;
    }
    // --help after the subcommand is not an argument error: it exits 0 and prints usage that names
    // the command.
    const auto help = runCli({"catalog", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("catalog"), std::string::npos);
}
