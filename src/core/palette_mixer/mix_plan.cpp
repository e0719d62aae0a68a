/*
 * Helpers that size, name and check the entries of generated mixtures. They compute the shares of
 * pair steps and multi-paint gradient steps in whole percents, and build recipe parts and labels
 * from the first word of each paint's name. They also make a single paint's base entry.
 * requireSteps and requireMixer are the checks the generators run before predicting.
 */
#include "palette_mixer/mix_plan.h"

#include "common/errors.h"
#include "common/rounding.h"

namespace hueloom::palette_mixer::mix_plan {

namespace {
constexpr const char* kBaseCategory = "Base";
// A pair's second paint runs from 1 % to 99 %.
constexpr double kPairFirstShare = 1;
constexpr double kPairShareSpan = 98;
}  // namespace

// Keeps everything before the first space; a name with no space is kept whole, because find then
// returns npos.
std::string firstWord(const std::string& name) { return name.substr(0, name.find(' ')); }

// A code already in the recipe has its percent replaced and keeps its first position, so each code
// appears at most once.
void setPart(RecipeParts& mix, const std::string& code, int percent) {
    for (auto& [existing, value] : mix) {
        if (existing == code) {
            value = percent;
            return;
        }
    }
    mix.emplace_back(code, percent);
}

std::string tripleLabel(const GradientShape& shape, const std::array<std::string, 3>& words) {
    // A negative lead marks a shape with no dominant paint, which gets the blend label.
    if (shape.lead >= 0) return words[static_cast<std::size_t>(shape.lead)] + " dominant";
    return words[0] + "/" + words[1] + "/" + words[2] + " blend";
}

std::string quadrupleLabel(const GradientShape& shape, const std::array<std::string, 4>& words) {
    if (shape.lead >= 0) return "4-way " + words[static_cast<std::size_t>(shape.lead)] + " lead";
    return "4-way balanced";
}

PairStep pairStep(int k, int steps) {
    // The second paint's share runs linearly from 1 % to 99 %, and steps − 1 divides, so at least
    // 2 steps are needed. Example: steps 4, k 1 gives x = 98/3 + 1 ≈ 33.67, so the first paint
    // gets 66 % and the second 34 %.
    const double x = static_cast<double>(k) / static_cast<double>(steps - 1) * kPairShareSpan + kPairFirstShare;
    return {x, static_cast<int>(roundHalfAwayFromZero(kWholePercent - x)),
            static_cast<int>(roundHalfAwayFromZero(x))};
}

std::string pairName(const PairStep& step, const std::string& wordA, const std::string& wordB) {
    return std::to_string(step.partA) + "% " + wordA + " + " + std::to_string(step.partB) + "% " + wordB;
}

std::string pairCategory(const std::string& wordA, const std::string& wordB) { return wordA + " to " + wordB; }

GradientStep gradientStep(std::span<const ShareRange> ranges, int steps, int i) {
    const std::size_t m = ranges.size();
    // Every other paint keeps at least 1 %, so one paint's raw share is capped at 100 − (m − 1);
    // with three paints the cap is 98. The clamped shares are then scaled to sum to 100.
    const double cap = kWholePercent - static_cast<double>(m - 1);
    const double t = static_cast<double>(i) / static_cast<double>(steps - 1);
    GradientStep step;
    double total = 0;
    for (std::size_t j = 0; j < m; ++j) {
        double raw = ranges[j].start + (ranges[j].end - ranges[j].start) * t;
        if (raw < 1) raw = 1;
        if (raw > cap) raw = cap;
        step.raw[j] = raw;
        total += raw;
    }
    // Example: three raw shares of 1 each scale to 33.33 %, which round to 33 and sum to 99, so
    // the first paint is raised to 34.
    int sum = 0;
    for (std::size_t j = 0; j < m; ++j) {
        step.percent[j] = static_cast<int>(roundHalfAwayFromZero(step.raw[j] / total * kWholePercent));
        sum += step.percent[j];
    }
    // Rounding can leave the parts one off 100; the first paint takes it up.
    if (sum != kWholePercent) step.percent[0] += kWholePercent - sum;
    return step;
}

RecipeParts gradientParts(std::span<const PaintColor> paints, const GradientStep& step) {
    RecipeParts mix;
    for (std::size_t j = 0; j < paints.size(); ++j) {
        // A share can round to 0 %, for example 1 against three shares of 97 each; such parts are
        // left out of the recipe.
        if (step.percent[j] > 0) setPart(mix, paints[j].code, step.percent[j]);
    }
    return mix;
}

void requireSteps(int steps) {
    if (steps < 2) throw InvalidArgumentError("steps", steps, "a gradient needs at least 2 steps");
}

void requireMixer(const PaintMixer* mixer, std::size_t paintCount) {
    if (paintCount >= 2 && mixer == nullptr) {
        throw InvalidArgumentError("mixer", 0, "mixing two or more paints needs a loaded paint mixer");
    }
}

MixedColor baseEntry(const PaintColor& paint) {
    MixedColor entry;
    entry.hex = paint.hex;
    entry.lab = paint.lab;
    entry.name = paint.name;
    entry.category = kBaseCategory;
    // A base entry is its own paint at 100 %, keeping the paint's own hex and L*a*b* without any
    // prediction.
    entry.mix = {{paint.code, kWholePercent}};
    return entry;
}

}  // namespace hueloom::palette_mixer::mix_plan
