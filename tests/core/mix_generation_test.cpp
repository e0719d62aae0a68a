/*
 * Tests palette generation: generatePalette turns a paint list and GenerationOptions into base
 * entries followed by pair, triple and quadruple gradients, each coloured by the shared test
 * mixer. These tests pin the counts, names, categories, recipe parts and error cases. The batched
 * output is checked against the one-by-one reference. generatePaletteReusing is then driven
 * through random palette edits: a run fed the previous run's predictions through KnownPredictions,
 * or narrowed from that run, must match a run from scratch exactly. The last test runs the same
 * narrowing through a GenerationCache folder on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/portable_random.h"
#include "core_reference/mix_generation_one_by_one.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/generation_cache.h"
#include "palette_mixer/generation_narrowing.h"
#include "palette_mixer/mix_generation.h"
#include "support/random_mixer_weights.h"

namespace pm = hueloom::palette_mixer;

namespace {

// Builds a test paint whose lab is the unrounded conversion of its hex; tinting and category take
// the values the embedded catalogue gives every paint. Because fromHex runs here, a malformed hex
// can only be written in after construction, as Failures does.
pm::PaintColor paint(const std::string& code, const std::string& name, const std::string& hex) {
    pm::PaintColor p;
    p.code = code;
    p.name = name;
    p.hex = hex;
    p.lab = pm::rgbToLab(pm::RgbColor::fromHex(hex));
    p.tinting = "moderate";
    p.category = "other";
    return p;
}

// Twelve paints with distinct first words where it matters, and one shared.
const std::vector<pm::PaintColor>& paints() {
    // Built on the first call and kept for the process. Indices 2 and 5 are the two paints that
    // share the first word Cadmium, which PairNamesAndParts relies on.
    static const std::vector<pm::PaintColor> list = {
        paint("101", "Titanium White No.1 (Safflower Oil)", "#f4f2ea"),
        paint("119", "Yellow Ochre", "#C8962E"),
        paint("504", "Cadmium Red", "#B8272C"),
        paint("129", "Ivory Black", "#231F20"),
        paint("113", "Ultramarine Blue", "#283C8C"),
        paint("402", "Cadmium Yellow", "#F2B600"),
        paint("511", "Viridian", "#1E6E5A"),
        paint("125", "Burnt Sienna", "#8A3F22"),
        paint("302", "Alizarin Crimson", "#7A1E2E"),
        paint("121", "Raw Umber", "#5A4632"),
        paint("603", "Cerulean Blue", "#2A7AB0"),
        paint("243", "Lavender", "#B4A0D2"),
    };
    return list;
}

const pm::PaintMixer& mixer() {
    // One mixer, built on first use from randomMixerFloats(7), serves every test. The tests only
    // compare its outputs with other outputs of the same mixer, so the particular weights do not
    // matter.
    static const pm::PaintMixer loaded = [] {
        pm::PaintMixer m;
        m.loadFromBytes(hueloom::test::toBytes(hueloom::test::randomMixerFloats(7)));
        return m;
    }();
    return loaded;
}

// The first n test paints in order; n must not exceed twelve, which is why MixtureCounts generates
// palettes only for counts up to 12.
std::span<const pm::PaintColor> first(std::size_t n) { return std::span(paints()).first(n); }

// Option presets say which higher-order mixtures to add on top of the base entries and pairs, and
// how many steps each gradient has.
pm::GenerationOptions pairsOnly(int steps) {
    return {.includeTertiary = false, .includeQuaternary = false, .steps = steps};
}
pm::GenerationOptions triplesToo(int steps) {
    return {.includeTertiary = true, .includeQuaternary = false, .steps = steps};
}
pm::GenerationOptions quadruplesToo(int steps) {
    return {.includeTertiary = false, .includeQuaternary = true, .steps = steps};
}
pm::GenerationOptions allKinds(int steps) { return {.includeTertiary = true, .includeQuaternary = true, .steps = steps}; }

}  // namespace

// Expected counts follow n + C(n,2)·s, plus 4·s·C(n,3) with triples and 5·s·C(n,4) with
// quadruples, for n paints and s steps. For 12 paints at 13 steps that is 12 + 66·13 + 220·52 +
// 495·65 = 44485. Quadruples need four paints, so 3 paints with quadruplesToo(13) give 3 + 3·13 =
// 42.
TEST(MixGeneration, MixtureCounts) {
    const struct {
        std::size_t paints;
        pm::GenerationOptions options;
        std::size_t count;
    } cases[] = {
        {0, allKinds(13), 0},       {1, allKinds(13), 1},         {2, pairsOnly(13), 15},
        {2, allKinds(13), 15},      {3, quadruplesToo(13), 42},   {3, triplesToo(13), 3 + 39 + 52},
        {10, triplesToo(13), 6835}, {12, allKinds(13), 44485},    {15, allKinds(13), 113765},
        {4, quadruplesToo(3), 4 + 6 * 3 + 5 * 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pm::mixtureCount(c.paints, c.options), c.count) << c.paints << " paints";
        // Past twelve paints only mixtureCount is checked, since first() cannot give more than the
        // twelve paints defined.
        if (c.paints <= 12) {
            EXPECT_EQ(pm::generatePalette(first(c.paints), c.options, &mixer()).size(), c.count)
                << c.paints << " paints";
        }
    }
}

TEST(MixGeneration, BaseEntriesCopyTheCatalogue) {
    // Each palette starts with one base entry per paint, in palette order, copied from the paint
    // with category Base and a 100-part recipe.
    const auto mixes = pm::generatePalette(first(3), pairsOnly(3), &mixer());
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mixes[i].hex, paints()[i].hex);  // case as in the data
        EXPECT_EQ(mixes[i].lab, paints()[i].lab);
        EXPECT_EQ(mixes[i].name, paints()[i].name);
        EXPECT_EQ(mixes[i].category, "Base");
        EXPECT_EQ(mixes[i].mix, (pm::RecipeParts{{paints()[i].code, 100}}));
    }
    // One paint needs no mixer.
    const auto alone = pm::generatePalette(first(1), allKinds(13), nullptr);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(alone[0].mix, (pm::RecipeParts{{"101", 100}}));
}

TEST(MixGeneration, PairNamesAndParts) {
    // With 13 steps the pair gradient runs from 99/1 to 1/99 in steps of 98/12. Entries 0 and 1
    // are the base entries, so the pair starts at index 2, and index 8 is its seventh step: 99 −
    // 6·98/12 = 50.
    const auto mixes = pm::generatePalette(first(2), pairsOnly(13), &mixer());
    ASSERT_EQ(mixes.size(), 15u);
    EXPECT_EQ(mixes[2].name, "99% Titanium + 1% Yellow");
    EXPECT_EQ(mixes[8].name, "50% Titanium + 50% Yellow");
    EXPECT_EQ(mixes[14].name, "1% Titanium + 99% Yellow");
    EXPECT_EQ(mixes[14].mix, (pm::RecipeParts{{"101", 1}, {"119", 99}}));
    EXPECT_EQ(mixes[2].category, "Titanium to Yellow");

    // Five steps: x = 25.5, rounded on its own on either side, 75 + 26 = 101.
    const auto five = pm::generatePalette(first(2), pairsOnly(5), &mixer());
    EXPECT_EQ(five[3].name, "75% Titanium + 26% Yellow");
    EXPECT_EQ(five[3].mix, (pm::RecipeParts{{"101", 75}, {"119", 26}}));
    const pm::PaintColor pair[] = {paints()[0], paints()[1]};
    // With five steps the step is 98/4 = 24.5, so the colour must come from the unrounded
    // fractions 0.745 and 0.255, not from the rounded 75/26 of the recipe.
    EXPECT_EQ(five[3].hex, pm::mixColorsNeural(pair, std::vector<double>{0.745, 0.255}, mixer()).hex);

    // Same first word on both sides.
    const pm::PaintColor cadmiums[] = {paints()[2], paints()[5]};
    // The category is built from each paint's first word, and a repeated word is kept as it is.
    EXPECT_EQ(pm::generatePalette(cadmiums, pairsOnly(3), &mixer())[2].category, "Cadmium to Cadmium");
}

TEST(MixGeneration, TripleAndQuadrupleGradients) {
    // Three paints with triples give 3 base entries, 3 pairs of 13 entries, and one triple of four
    // 13-entry groups (three dominant, one blend), 52 entries.
    const auto triples = pm::generatePalette(first(3), triplesToo(13), &mixer());
    ASSERT_EQ(triples.size(), 3u + 39 + 52);
    // Triples come after all base entries and pairs.
    const std::size_t start = 3 + 39;
    EXPECT_EQ(triples[start].name, "Titanium dominant 1");
    EXPECT_EQ(triples[start].category, "Titanium dominant");
    // The dominant gradient moves the first paint from 80 to 20 in steps of 5 and each other paint
    // up by 2.5, from 15 to 45 and from 5 to 35, so the unrounded shares always total 100.
    EXPECT_EQ(triples[start].mix, (pm::RecipeParts{{"101", 80}, {"119", 15}, {"504", 5}}));
    EXPECT_EQ(triples[start + 12].name, "Titanium dominant 13");
    EXPECT_EQ(triples[start + 12].mix, (pm::RecipeParts{{"101", 20}, {"119", 45}, {"504", 35}}));
    // 75 + 17.5 + 7.5 rounds to 75 + 18 + 8 = 101: the first paint gives one back.
    EXPECT_EQ(triples[start + 1].mix, (pm::RecipeParts{{"101", 74}, {"119", 18}, {"504", 8}}));
    // Each paint in turn leads a 13-entry group, and the blend group comes last.
    EXPECT_EQ(triples[start + 13].category, "Yellow dominant");
    EXPECT_EQ(triples[start + 26].category, "Cadmium dominant");
    EXPECT_EQ(triples[start + 39].category, "Titanium/Yellow/Cadmium blend");
    // The mixer is given the unrounded shares.
    const pm::PaintColor members[] = {paints()[0], paints()[1], paints()[2]};
    EXPECT_EQ(triples[start + 1].hex, pm::mixColorsNeural(members, std::vector<double>{75, 17.5, 7.5}, mixer()).hex);

    const auto quads = pm::generatePalette(first(4), quadruplesToo(13), &mixer());
    // Four paints give 4 base entries and 6 pairs of 13 entries, then one quadruple of five
    // 13-entry groups.
    const std::size_t quadStart = 4 + 6 * 13;
    ASSERT_EQ(quads.size(), quadStart + 5 * 13);
    const char* labels[] = {"4-way Titanium lead", "4-way Yellow lead", "4-way Cadmium lead", "4-way Ivory lead",
                            "4-way balanced"};
    // Group g starts at quadStart + 13·g. The four lead groups follow palette order and the
    // balanced group is last.
    for (std::size_t g = 0; g < 5; ++g) EXPECT_EQ(quads[quadStart + 13 * g].category, labels[g]);
    // 66.25 + 16.25 + 11.25 + 6.25 rounds to 99: the first paint takes the rest.
    EXPECT_EQ(quads[quadStart + 1].mix, (pm::RecipeParts{{"101", 67}, {"119", 16}, {"504", 11}, {"129", 6}}));
    for (const auto& mix : quads) {
        // Pairs are skipped because each side is rounded alone and can total 101, as the five-step
        // pair above shows. Triples and quadruples are adjusted through the first paint to total
        // exactly 100.
        if (mix.colorCount() < 3) continue;
        int sum = 0;
        for (const auto& [code, part] : mix.mix) sum += part;
        EXPECT_EQ(sum, 100) << mix.name;
    }
    // Triples and quadruples are only made from enough paints.
    EXPECT_EQ(pm::generatePalette(first(2), allKinds(3), &mixer()).size(), 2u + 3);
    EXPECT_EQ(pm::generatePalette(first(3), quadruplesToo(3), &mixer()).size(), 3u + 9);
}

// The batched run must give exactly what one mixColorsNeural per mixture gives.
TEST(MixGeneration, BatchedRunEqualsOneByOne) {
    // Five paints at 3 steps and four paints at 4 steps cover triples and quadruples at an odd and
    // an even step count.
    for (const auto& [paintCount, steps] : {std::pair<std::size_t, int>{5, 3}, {4, 4}}) {
        const auto batched = pm::generatePalette(first(paintCount), allKinds(steps), &mixer());
        const auto single = pm::generatePaletteOneByOne(first(paintCount), allKinds(steps), &mixer());
        ASSERT_EQ(batched.size(), single.size());
        // ASSERT_EQ stops at the first differing mixture, so a failure reports one index.
        for (std::size_t i = 0; i < batched.size(); ++i) ASSERT_EQ(batched[i], single[i]) << "mixture " << i;
    }
}

TEST(MixGeneration, Failures) {
    // An empty palette gives an empty result even without a mixer. Two paints without a mixer are
    // refused, and a single step is refused as well.
    EXPECT_TRUE(pm::generatePalette({}, allKinds(13), nullptr).empty());
    EXPECT_THROW(pm::generatePalette(first(2), pairsOnly(13), nullptr), hueloom::InvalidArgumentError);
    EXPECT_THROW(pm::generatePalette(first(2), pairsOnly(1), &mixer()), hueloom::InvalidArgumentError);
    for (const char* hex : {"#12345", "#GG0000", ""}) {
        // The bad paint is first built with a valid hex, since paint() converts it to lab, and
        // only then given the malformed one. Both the batched path and the reference path must
        // report it as FormatError.
        const pm::PaintColor bad[] = {paints()[0], paint("999", "Bad", "#000000")};
        auto broken = std::vector<pm::PaintColor>(std::begin(bad), std::end(bad));
        broken[1].hex = hex;
        EXPECT_THROW(pm::generatePalette(broken, pairsOnly(3), &mixer()), hueloom::FormatError) << hex;
        EXPECT_THROW(pm::generatePaletteOneByOne(broken, pairsOnly(3), &mixer()), hueloom::FormatError) << hex;
    }
}

namespace {

// A palette and its settings between two runs.
struct PaletteState {
    std::vector<pm::PaintColor> paints;
    pm::GenerationOptions options;
};

// The kinds of change made between runs; applyEdit draws the details from the shared
// PortableRandom.
enum class Edit { AddPaint, RemovePaint, Reorder, ChangeSteps, ToggleTriples, ToggleQuadruples };

const char* nameOf(Edit edit) {
    switch (edit) {
        case Edit::AddPaint: return "add a paint";
        case Edit::RemovePaint: return "remove a paint";
        case Edit::Reorder: return "reorder";
        case Edit::ChangeSteps: return "change the steps";
        case Edit::ToggleTriples: return "toggle triples";
        case Edit::ToggleQuadruples: return "toggle quadruples";
    }
    return "?";
}

// Paints are matched by code only, which is all AddPaint needs to avoid inserting a paint twice.
bool contains(const std::vector<pm::PaintColor>& list, const pm::PaintColor& paint) {
    for (const auto& p : list) {
        if (p.code == paint.code) return true;
    }
    return false;
}

// Applies `edit` at random; returns how many mixtures the edited palette
// must predict when the earlier run's predictions are at hand, or nothing
// when that number is not fixed by the edit alone.
std::optional<std::uint64_t> applyEdit(Edit edit, PaletteState& state, hueloom::PortableRandom& random) {
    auto& list = state.paints;
    // The count before the edit is what the add and toggle cases subtract from.
    const auto before = pm::mixtureCount(list.size(), state.options);
    switch (edit) {
        case Edit::AddPaint: {
            // The cases never hold all twelve paints, so unused is never empty when drawn from.
            std::vector<pm::PaintColor> unused;
            for (const auto& p : paints()) {
                if (!contains(list, p)) unused.push_back(p);
            }
            // The position may equal list.size(), which puts the paint at the end.
            const auto at = random.nextBelow(static_cast<std::uint32_t>(list.size() + 1));
            list.insert(list.begin() + at, unused[random.nextBelow(static_cast<std::uint32_t>(unused.size()))]);
            // Every mixture with the new paint but its base entry; nothing else.
            return pm::mixtureCount(list.size(), state.options) - before - 1;
        }
        case Edit::RemovePaint:
            // The list must not be empty. Every remaining mixture was already in the earlier run,
            // so nothing needs predicting.
            list.erase(list.begin() + random.nextBelow(static_cast<std::uint32_t>(list.size())));
            return 0;
        case Edit::Reorder: {
            // a and b may be equal, which makes the swap a no-op; how many mixtures need
            // predicting then depends on the draw, so no count is given.
            const auto a = random.nextBelow(static_cast<std::uint32_t>(list.size()));
            const auto b = random.nextBelow(static_cast<std::uint32_t>(list.size()));
            std::swap(list[a], list[b]);
            return std::nullopt;
        }
        case Edit::ChangeSteps:
            // Steps are drawn from 3 to 13 and may equal the old value.
            state.options.steps = 3 + static_cast<int>(random.nextBelow(11));
            return std::nullopt;
        case Edit::ToggleTriples: {
            state.options.includeTertiary = !state.options.includeTertiary;
            const auto after = pm::mixtureCount(list.size(), state.options);
            // Turning triples on must predict exactly the added entries; for example, 5 paints at
            // 5 steps add C(5,3)·4·5 = 200. Turning them off predicts nothing.
            return after > before ? after - before : 0;
        }
        case Edit::ToggleQuadruples: {
            state.options.includeQuaternary = !state.options.includeQuaternary;
            const auto after = pm::mixtureCount(list.size(), state.options);
            return after > before ? after - before : 0;
        }
    }
    return std::nullopt;
}

// The earlier run narrowed to `palette`, its kept mixtures taken from its
// mixes as the cache takes them from its file.
std::optional<pm::GenerationRun> narrowed(const pm::GenerationRun& earlier, std::span<const pm::PaintColor> palette,
                                          const pm::GenerationOptions& options) {
    // Bounding by both sizes keeps std::span::first within earlier.mixes, however many paintOkLab
    // records the predictions carry.
    const std::size_t before = std::min(earlier.predictions.paintOkLab.size(), earlier.mixes.size());
    // narrowing decides from the earlier predictions and mixes whether the new palette can be
    // narrowed to. When it refuses it returns nothing, and so does this helper.
    const auto kept = pm::narrowing(earlier.predictions, std::span(earlier.mixes).first(before), palette, options);
    if (!kept) return std::nullopt;
    pm::GenerationRun run;
    // kept->kept lists indices into the earlier mixes; at() throws rather than reading past the
    // end.
    for (const std::size_t k : kept->kept) run.mixes.push_back(earlier.mixes.at(k));
    run.predictions = kept->predictions;
    return run;
}

}  // namespace

// Each run reuses the previous run's predictions and must give exactly the
// mixtures of a generation from scratch, order and names included, while
// predicting only what the edit made new.
TEST(IncrementalGeneration, EqualsAFullRegenerationAfterRandomEdits) {
    const struct {
        std::uint32_t seed;
        std::vector<Edit> edits;
    } cases[] = {
        {1, {Edit::AddPaint, Edit::AddPaint, Edit::RemovePaint, Edit::Reorder, Edit::AddPaint, Edit::RemovePaint}},
        {2, {Edit::Reorder, Edit::Reorder, Edit::ChangeSteps, Edit::AddPaint, Edit::ChangeSteps}},
        {3, {Edit::ToggleTriples, Edit::AddPaint, Edit::ToggleQuadruples, Edit::RemovePaint, Edit::ToggleTriples}},
        {4, {Edit::ToggleQuadruples, Edit::ToggleQuadruples, Edit::Reorder, Edit::RemovePaint, Edit::AddPaint}},
        {5, {Edit::ChangeSteps, Edit::RemovePaint, Edit::RemovePaint, Edit::AddPaint, Edit::Reorder,
             Edit::ToggleTriples}},
    };
    for (const auto& c : cases) {
        hueloom::PortableRandom random(c.seed);
        // Every case starts from all mixture kinds at 5 steps.
        PaletteState state{{}, {.includeTertiary = true, .includeQuaternary = true, .steps = 5}};
        for (std::size_t i = 0; i < 5; ++i) {
            // The indices (3·seed + 5·i) mod 12 are distinct for i = 0..4 because 5 and 12 share
            // no factor; seed 1 gives 3, 8, 1, 6, 11.
            state.paints.push_back(paints()[(c.seed * 3 + i * 5) % paints().size()]);
        }
        // A null lookup means a run from scratch.
        auto previous = pm::generatePaletteReusing(state.paints, state.options, &mixer(), nullptr);
        // Base entries are copied, not predicted, so a fresh run predicts all but one entry per
        // paint: 380 − 5 = 375 for five paints at 5 steps with every kind.
        EXPECT_EQ(previous.predictedCount, pm::mixtureCount(state.paints.size(), state.options) - state.paints.size());
        for (std::size_t step = 0; step < c.edits.size(); ++step) {
            const Edit edit = c.edits[step];
            const auto expectedPredictions = applyEdit(edit, state, random);
            // The lookup is built from the previous edited run, so each step reuses what the step
            // before produced rather than a fresh generation.
            const pm::KnownPredictions known(previous.predictions);
            auto edited = pm::generatePaletteReusing(state.paints, state.options, &mixer(), &known);
            // The same state generated from scratch is the reference for both order and content.
            const auto full = pm::generatePaletteReusing(state.paints, state.options, &mixer(), nullptr);
            const std::string where = "seed " + std::to_string(c.seed) + ", edit " + std::to_string(step + 1) +
                                      " (" + nameOf(edit) + ")";
            ASSERT_EQ(edited.mixes.size(), full.mixes.size()) << where;
            for (std::size_t k = 0; k < full.mixes.size(); ++k) {
                ASSERT_EQ(edited.mixes[k], full.mixes[k]) << where << ", mixture " << k;
            }
            EXPECT_EQ(edited.predictions, full.predictions) << where;
            // Reuse can only save predictions, never add any.
            EXPECT_LE(edited.predictedCount, full.predictedCount) << where;
            // The guard of at least two paints matches narrowing's refusal when a single paint is
            // left.
            if (edit == Edit::RemovePaint && state.paints.size() >= 2) {
                // A removal needs not even the lookup: the earlier run narrows to it.
                const auto kept = narrowed(previous, state.paints, state.options);
                ASSERT_TRUE(kept.has_value()) << where;
                EXPECT_EQ(kept->mixes, full.mixes) << where;
                EXPECT_EQ(kept->predictions, full.predictions) << where;
            }
            // The exact prediction count is checked only for edits whose cost the edit alone
            // fixes.
            if (expectedPredictions) {
                EXPECT_EQ(edited.predictedCount, *expectedPredictions) << where;
            }
            // Chaining from edited means that an error surviving one step carries into the next
            // comparisons.
            previous = std::move(edited);
        }
    }
}

// Reused predictions are taken as they are: a wrong one shows in the result,
// so the lookup really is what supplies the colours it finds.
TEST(IncrementalGeneration, KnownPredictionsSupplyTheColours) {
    // Three paints at 3 steps: entries 0–2 are base entries and predictions.entries[k] colours
    // mixes[3 + k], so altering entry 1 must change mixes[4] and leave mixes[5] as it was.
    const auto palette = first(3);
    const auto options = pairsOnly(3);
    const auto full = pm::generatePaletteReusing(palette, options, &mixer(), nullptr);
    auto altered = full.predictions;
    altered.entries[1].rgb = {1, 2, 3};
    const pm::KnownPredictions known(altered);
    const auto reused = pm::generatePaletteReusing(palette, options, &mixer(), &known);
    // Every colour comes from the lookup, so nothing is predicted.
    EXPECT_EQ(reused.predictedCount, 0u);
    EXPECT_EQ(reused.mixes[palette.size() + 1].hex, "#010203");
    EXPECT_EQ(reused.mixes[palette.size() + 2], full.mixes[palette.size() + 2]);
}

// Narrowing takes an earlier run's records as they are, so it must refuse
// every edit that is not a plain removal: anything else would show mixtures
// a full generation would not make.
TEST(NarrowedGeneration, OnlyARemovalWithTheSameOptionsIsNarrowed) {
    // Six paints with every kind at 4 steps form the earlier run that each case is narrowed from.
    const std::vector<pm::PaintColor> six(paints().begin(), paints().begin() + 6);
    const auto options = allKinds(4);
    const auto earlier = pm::generatePaletteReusing(six, options, &mixer(), nullptr);
    // Returns the six paints minus the given indices, keeping their order.
    const auto without = [&](std::vector<std::size_t> dropped) {
        std::vector<pm::PaintColor> kept;
        for (std::size_t i = 0; i < six.size(); ++i) {
            if (std::find(dropped.begin(), dropped.end(), i) == dropped.end()) kept.push_back(six[i]);
        }
        return kept;
    };
    auto swapped = without({2});
    std::swap(swapped[0], swapped[1]);
    auto renamed = without({2});
    renamed[1].name += " Hue";  // same first word: only the base entry tells
    auto recoloured = without({2});
    // Index 3 of the kept five is Ultramarine Blue, so the earlier records hold its old colour.
    recoloured[3].hex = "#010203";
    auto foreign = without({2});
    foreign[3] = paints()[8];

    const struct {
        const char* label;
        std::vector<pm::PaintColor> palette;
        pm::GenerationOptions options;
        // Whether narrowing must succeed. Only removals that leave at least two paints, with the
        // options, order and paint data unchanged, are expected to.
        bool narrowed;
    } cases[] = {
        {"one paint taken out", without({2}), options, true},
        {"the first and the last taken out", without({0, 5}), options, true},
        {"all but two taken out", without({1, 2, 3, 4}), options, true},
        {"all but one taken out", without({0, 1, 2, 3, 4}), options, false},
        {"nothing taken out", six, options, false},
        {"other steps", without({2}), allKinds(5), false},
        {"without triples", without({2}), quadruplesToo(4), false},
        {"without quadruples", without({2}), triplesToo(4), false},
        {"two paints swapped", swapped, options, false},
        {"a paint renamed", renamed, options, false},
        {"a paint recoloured", recoloured, options, false},
        {"a paint from outside", foreign, options, false},
    };
    for (const auto& c : cases) {
        const auto kept = narrowed(earlier, c.palette, c.options);
        ASSERT_EQ(kept.has_value(), c.narrowed) << c.label;
        if (!kept) continue;
        // A successful narrowing must match a fresh run of the same palette and options.
        const auto full = pm::generatePaletteReusing(c.palette, c.options, &mixer(), nullptr);
        EXPECT_EQ(kept->mixes, full.mixes) << c.label;
        EXPECT_EQ(kept->predictions, full.predictions) << c.label;
    }

    // Predictions that do not cover the run cannot say which records to keep.
    auto cut = earlier;
    cut.predictions.entries.pop_back();
    EXPECT_FALSE(narrowed(cut, without({2}), options).has_value());
}

// The cache narrows its file's run when asked for a palette with paints
// taken out, and offers the predictions for anything else.
TEST(NarrowedGeneration, TheCacheNarrowsItsFile) {
    // The process id in the folder name keeps concurrent test processes from sharing a cache
    // folder.
    const auto folder = std::filesystem::temp_directory_path() / ("hueloom-narrowing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const pm::GenerationCache cache(folder, "fingerprint");
    const std::vector<pm::PaintColor> five(paints().begin(), paints().begin() + 5);
    const auto options = allKinds(3);
    const auto earlier = pm::generatePaletteReusing(five, options, &mixer(), nullptr);
    // The saved file holds the five-paint mixes and their predictions under the key palette.
    cache.save("palette", pm::GeneratedPaletteData{"v3_five", {}, earlier.mixes}, earlier.predictions);

    const std::vector<pm::PaintColor> four = {five[0], five[1], five[3], five[4]};
    // Taking out the third paint keeps the rest in order, so the cache hands back a narrowed run
    // and no predictions to reuse.
    auto removal = cache.lookup("palette", "v3_four", four, options);
    ASSERT_TRUE(removal.narrowed.has_value());
    EXPECT_EQ(removal.reusable, nullptr);
    const auto full = pm::generatePaletteReusing(four, options, &mixer(), nullptr);
    EXPECT_EQ(removal.narrowed->mixes, full.mixes);
    EXPECT_EQ(removal.narrowed->predictions, full.predictions);

    const std::vector<pm::PaintColor> reordered = {five[1], five[0], five[3], five[4]};
    // A reorder cannot be narrowed, so the cache offers the stored predictions for reuse instead.
    const auto other = cache.lookup("palette", "v3_reordered", reordered, options);
    EXPECT_FALSE(other.narrowed.has_value());
    EXPECT_NE(other.reusable, nullptr);
    std::filesystem::remove_all(folder);
}
