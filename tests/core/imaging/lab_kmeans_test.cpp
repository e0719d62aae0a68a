/*
 * Compares the fast Lab k-means with its literal reference bit for bit, then checks the seeding
 * rules and a case with a known mean. Lab is a three-double colour with defaulted equality, so
 * centres are compared exactly with EXPECT_EQ. kMeansFast takes a table of colours plus one index
 * per sample into that table; identity builds 0..n−1 for when each sample is its own entry.
 * Options start with the number of centres and end with a SeedingRule, and both versions are
 * expected to return the same centres and cluster sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "core_reference/lab_kmeans_literal.h"
#include "imaging/lab_kmeans.h"

namespace {

using hueloom::imaging::KMeansOptions;
using hueloom::imaging::SeedingRule;

struct Lab {
    double L = 0, a = 0, b = 0;
    bool operator==(const Lab&) const = default;
};

std::vector<std::uint32_t> identity(std::size_t n) {
    std::vector<std::uint32_t> index(n);
    std::iota(index.begin(), index.end(), 0u);
    return index;
}

TEST(LabKMeans, NearestCentreSeesTiesThroughTheSquareRoot) {
    // 2 + 2^-51 and 2 are different squares with the same square root, so
    // the plain distances tie and the lower index must win.
    const Lab p{0, 0, 0};
    const std::vector<Lab> centres = {{1, 1, 2e-8}, {1, 1, 0}};
    ASSERT_NE(1.0 + 1.0 + 2e-8 * 2e-8, 2.0);
    ASSERT_EQ(std::sqrt(1.0 + 1.0 + 2e-8 * 2e-8), std::sqrt(2.0));
    // Centre 0 has the strictly larger squared distance, so comparing squared sums would give 1;
    // both versions must still give 0.
    EXPECT_EQ(hueloom::imaging::kmeans_detail::nearestCentreLiteral(p, centres), 0u);
    EXPECT_EQ(hueloom::imaging::kmeans_detail::nearestCentre(p, centres), 0u);
    // An exact tie goes to the lower index too.
    const std::vector<Lab> mirrored = {{-3, 0, 0}, {3, 0, 0}};
    EXPECT_EQ(hueloom::imaging::kmeans_detail::nearestCentre(p, mirrored), 0u);
}

TEST(LabKMeans, FastMatchesLiteralToTheBit) {
    struct Case {
        const char* name;
        std::size_t samples;
        int distinct;  // colours drawn from a pool of this many (duplicates on purpose)
        KMeansOptions options;
    };
    const Case cases[] = {
        {"palette of 8 from many colours", 5000, 4000, {8, 10, SeedingRule::DistanceSquaredUntilK}},
        {"palette larger than the colours", 300, 3, {6, 10, SeedingRule::DistanceSquaredUntilK}},
        {"analysis from many colours", 4000, 3000, {8, 20, SeedingRule::SquaredStopWhenCovered}},
        {"analysis with fewer colours than centres", 50, 5, {8, 20, SeedingRule::SquaredStopWhenCovered}},
        {"analysis of fewer samples than centres", 3, 3, {8, 20, SeedingRule::SquaredStopWhenCovered}},
        {"single centre", 700, 700, {1, 10, SeedingRule::DistanceSquaredUntilK}},
    };
    for (const Case& c : cases) {
        // Each case restarts the engine at seed 7, so its data does not depend on the cases before
        // it.
        std::mt19937 engine(7);
        std::vector<Lab> pool;
        for (int i = 0; i < c.distinct; ++i) {
            // A braced list evaluates its elements left to right, so L, a and b are drawn in a
            // fixed order: L in [0, 100), a and b in [−100, 100), in steps of 0.01.
            pool.push_back({engine() % 10000 / 100.0, engine() % 20000 / 100.0 - 100, engine() % 20000 / 100.0 - 100});
        }
        std::vector<Lab> samples;
        // Drawing with replacement from the pool makes duplicate samples likely.
        for (std::size_t i = 0; i < c.samples; ++i) samples.push_back(pool[engine() % pool.size()]);
        const auto literal = hueloom::imaging::kMeansLiteral(samples, c.options);
        const auto fast = hueloom::imaging::kMeansFast(samples, identity(samples.size()), c.options);
        EXPECT_EQ(fast.centres, literal.centres) << c.name;
        EXPECT_EQ(fast.sizes, literal.sizes) << c.name;
        // Distinct colours with an index per sample give the same answer again.
        const auto viaPool = hueloom::imaging::kMeansFast(pool, [&] {
            std::vector<std::uint32_t> index;
            for (const Lab& s : samples) {
                // std::find returns the first equal pool entry, so equal pool colours share one
                // index; the result must still match the literal one.
                index.push_back(static_cast<std::uint32_t>(std::find(pool.begin(), pool.end(), s) - pool.begin()));
            }
            return index;
        }(), c.options);
        EXPECT_EQ(viaPool.centres, literal.centres) << c.name;
    }
}

TEST(LabKMeans, CoincidingSamplesEndSeedingOnlyUnderTheAnalysisRule) {
    const std::vector<Lab> flat(100, Lab{50, 10, -10});
    const auto analysis = hueloom::imaging::kMeansFast(flat, identity(flat.size()),
                                                       {8, 20, SeedingRule::SquaredStopWhenCovered});
    // Under the analysis rule, seeding stops once one centre already coincides with every sample,
    // leaving one centre that holds all 100.
    ASSERT_EQ(analysis.centres.size(), 1u);
    EXPECT_EQ(analysis.centres[0], (Lab{50, 10, -10}));
    EXPECT_EQ(analysis.sizes[0], 100u);
    // The palette rule keeps taking the first sample: duplicates that attract nothing.
    const auto palette = hueloom::imaging::kMeansFast(flat, identity(flat.size()),
                                                      {4, 10, SeedingRule::DistanceSquaredUntilK});
    ASSERT_EQ(palette.centres.size(), 4u);
    EXPECT_EQ(palette.sizes, (std::vector<std::size_t>{100, 0, 0, 0}));
}

TEST(LabKMeans, TwoTightGroupsGiveTheirMeans) {
    std::vector<Lab> samples;
    // The samples alternate 20 and 20.5, 25 of each, so the mean L is 20.25.
    for (int i = 0; i < 50; ++i) samples.push_back({20 + (i % 2) * 0.5, 0, 0});
    // The values cycle through 5, 5.25 and 5.5 ten times, so the mean a is 5.25.
    for (int i = 0; i < 30; ++i) samples.push_back({80, 5 + (i % 3) * 0.25, 0});
    const auto result = hueloom::imaging::kMeansLiteral(samples, {2, 10, SeedingRule::DistanceSquaredUntilK});
    ASSERT_EQ(result.centres.size(), 2u);
    // The test does not fix the order of the centres, so the darker one is found by L.
    const std::size_t dark = result.centres[0].L < result.centres[1].L ? 0 : 1;
    EXPECT_DOUBLE_EQ(result.centres[dark].L, 20.25);
    EXPECT_EQ(result.sizes[dark], 50u);
    EXPECT_DOUBLE_EQ(result.centres[1 - dark].a, 5.25);
    EXPECT_EQ(result.sizes[1 - dark], 30u);
}

}  // namespace
