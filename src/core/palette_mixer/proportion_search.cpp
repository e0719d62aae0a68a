/*
 * Refines the shares of fixed paint sets by a damped Gauss–Newton walk. Each start becomes a
 * Walker, which holds its point, the prediction there and finite-step slopes. In each round, every
 * active walker proposes a step. All trial points and their slope points go to the evaluator in
 * one batch. A walker accepts its trial only when closeness improves; the damping loosens on
 * success and tightens on failure. At screeningRounds, all but the `keep` closest walkers stop.
 * Every walker is returned, sorted by closeness.
 */
#include "palette_mixer/proportion_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace hueloom::palette_mixer {

namespace {

// The finite step towards a paint. The network computes in float32, so a
// much smaller step would measure its rounding rather than its slope.
constexpr double kSlopeStep = 0.01;
// Relative damping: proposeStep scales it by the mean diagonal of the normal matrix. It is
// multiplied by 0.3 on success and 6 on failure, and the walker gives up beyond 1e4. From 1e-3
// that takes nine failures in a row, since 1e-3·6⁹ ≈ 10,078.
constexpr double kInitialDamping = 1e-3;
constexpr double kDampingOnSuccess = 0.3;
constexpr double kDampingOnFailure = 6.0;
constexpr double kGiveUpDamping = 1e4;
// A step that changes no share by more than this is not worth a prediction.
constexpr double kSmallestStep = 1e-5;
// The size of the fixed arrays in solve. Starts with more paints are skipped.
constexpr std::size_t kMaxPaints = 4;

using Output = PaintMixer::Output;

// `trial` holds the proposed point between proposeStep and the acceptance check. A walker with
// `active` false queues nothing.
struct Walker {
    Proportions at;
    Prediction here;
    std::vector<Output> slopes;  // d(okLab)/d(step towards paint i)
    double damping = kInitialDamping;
    bool active = true;
    Proportions trial;
};

// Scales every share by 0.99 and adds 0.01 to paint i, so shares that summed to 1 still do. For
// example, {0.5, 0.5} moved towards paint 0 becomes {0.505, 0.495}.
Proportions towards(const Proportions& from, std::size_t i) {
    Proportions moved = from;
    for (auto& w : moved.weights) w *= 1.0 - kSlopeStep;
    moved.weights[i] += kSlopeStep;
    return moved;
}

// Queues the point and its slope points; returns where they start.
std::size_t queuePointAndSlopes(const Proportions& point, std::vector<Proportions>& batch) {
    // The point sits at `first` and its slope points at first+1 … first+n in paint order, the
    // layout slopesFrom reads.
    const std::size_t first = batch.size();
    batch.push_back(point);
    for (std::size_t i = 0; i < point.paints.size(); ++i) batch.push_back(towards(point, i));
    return first;
}

// Slope i per OkLab channel is (prediction moved towards i − prediction at the point) / 0.01.
std::vector<Output> slopesFrom(const std::vector<Prediction>& predictions, std::size_t first, std::size_t count) {
    std::vector<Output> slopes(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            slopes[i][c] = static_cast<float>(
                (static_cast<double>(predictions[first + 1 + i].okLab[c]) - predictions[first].okLab[c]) / kSlopeStep);
        }
    }
    return slopes;
}

// Solves the n × n system (n ≤ 4) by Gaussian elimination with partial
// pivoting; false when it is singular.
bool solve(std::array<std::array<double, kMaxPaints>, kMaxPaints> a, std::array<double, kMaxPaints> b, std::size_t n,
           std::array<double, kMaxPaints>& x) {
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < n; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
        // A pivot below 1e-15 in magnitude counts as singular.
        if (std::abs(a[pivot][col]) < 1e-15) return false;
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        for (std::size_t r = col + 1; r < n; ++r) {
            const double f = a[r][col] / a[col][col];
            for (std::size_t c = col; c < n; ++c) a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    // Back substitution from the last row up. Entries of x beyond n are left untouched.
    for (std::size_t r = n; r-- > 0;) {
        double s = b[r];
        for (std::size_t c = r + 1; c < n; ++c) s -= a[r][c] * x[c];
        x[r] = s / a[r][r];
    }
    return true;
}

// The damped Gauss–Newton step from the walker's point. The step is
// w' = (1 − Σc)·w + c, a move of c_i towards each paint i, which keeps the
// shares summing to 1; the columns are dependent (the moves weighted by w
// cancel), and the damping keeps the system solvable.
bool proposeStep(const Walker& walker, const OkLabColor& target, Proportions& trial) {
    const std::size_t n = walker.at.paints.size();
    // The residual is prediction minus target.
    const std::array<double, 3> residual = {walker.here.okLab[0] - target.L, walker.here.okLab[1] - target.a,
                                            walker.here.okLab[2] - target.b};
    std::array<std::array<double, kMaxPaints>, kMaxPaints> normal{};
    std::array<double, kMaxPaints> rhs{};
    double trace = 0;
    // Builds the normal equations JᵀJ·c = −Jᵀr, where column i of J is slope i.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            double s = 0;
            for (std::size_t c = 0; c < 3; ++c) s += static_cast<double>(walker.slopes[i][c]) * walker.slopes[j][c];
            normal[i][j] = s;
        }
        for (std::size_t c = 0; c < 3; ++c) rhs[i] -= static_cast<double>(walker.slopes[i][c]) * residual[c];
        trace += normal[i][i];
    }
    // Scaling by the mean diagonal makes the damping relative to the slopes' size. The 1e-9 keeps
    // it positive when every slope is zero.
    const double damping = walker.damping * (trace / static_cast<double>(n) + 1e-9);
    for (std::size_t i = 0; i < n; ++i) normal[i][i] += damping;
    std::array<double, kMaxPaints> c{};
    if (!solve(normal, rhs, n, c)) return false;

    trial = walker.at;
    const double total = std::accumulate(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(n), 0.0);
    double largestChange = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Applies w' = (1 − Σc)·w + c. Negative results are clipped to 0 and renormalised, which
        // lets a paint drop out.
        const double moved = (1.0 - total) * walker.at.weights[i] + c[i];
        trial.weights[i] = std::max(moved, 0.0);
    }
    normaliseShares(trial.weights);
    for (std::size_t i = 0; i < n; ++i)
        largestChange = std::max(largestChange, std::abs(trial.weights[i] - walker.at.weights[i]));
    // False for a negligible step; the caller then stops this walker.
    return largestChange > kSmallestStep;
}

// Stable, so ties keep their current order. Dropped walkers stay in the list, so they are still
// returned with what they reached.
void keepBest(std::vector<Walker>& walkers, std::size_t keep) {
    std::stable_sort(walkers.begin(), walkers.end(),
                     [](const Walker& a, const Walker& b) { return a.here.closeness < b.here.closeness; });
    for (std::size_t k = keep; k < walkers.size(); ++k) walkers[k].active = false;
}

}  // namespace

void normaliseShares(std::vector<double>& weights) {
    double total = 0;
    for (auto& w : weights) {
        // !(w > 0) also clears NaN.
        if (!(w > 0)) w = 0;
        total += w;
    }
    // For example, {0, 0, 0} becomes {1/3, 1/3, 1/3}. An empty vector is left as it is.
    if (total <= 0) {
        for (auto& w : weights) w = 1.0 / static_cast<double>(weights.size());
        return;
    }
    for (auto& w : weights) w /= total;
}

std::vector<SearchResult> searchProportions(const MixEvaluator& evaluator, const std::vector<Proportions>& starts,
                                            const SearchSettings& settings) {
    std::vector<Walker> walkers;
    std::vector<Proportions> batch;
    std::vector<std::size_t> firsts;
    for (const auto& start : starts) {
        // Empty starts and starts with more than four paints get no walker and no result.
        if (start.paints.empty() || start.paints.size() > kMaxPaints) continue;
        Walker walker;
        walker.at = start;
        normaliseShares(walker.at.weights);
        // A lone paint has nothing to move.
        walker.active = start.paints.size() > 1;
        // A lone-paint walker still queues its single point so that it gets a prediction. `firsts`
        // records where each walker's point sits.
        firsts.push_back(walker.active ? queuePointAndSlopes(walker.at, batch) : batch.size());
        if (!walker.active) batch.push_back(walker.at);
        walkers.push_back(std::move(walker));
    }
    auto predictions = evaluator.predict(batch);
    for (std::size_t w = 0; w < walkers.size(); ++w) {
        walkers[w].here = predictions[firsts[w]];
        if (walkers[w].active) walkers[w].slopes = slopesFrom(predictions, firsts[w], walkers[w].at.paints.size());
    }

    const OkLabColor& target = evaluator.targetOkLab();
    for (int round = 0; round < settings.rounds; ++round) {
        // Screening happens once, at the start of round screeningRounds. It never happens when
        // screeningRounds ≥ rounds.
        if (round == settings.screeningRounds) keepBest(walkers, settings.keep);
        batch.clear();
        // Entries for inactive walkers are reset but never read.
        firsts.assign(walkers.size(), 0);
        for (std::size_t w = 0; w < walkers.size(); ++w) {
            Walker& walker = walkers[w];
            if (!walker.active) continue;
            if (!proposeStep(walker, target, walker.trial)) {
                walker.active = false;
                continue;
            }
            firsts[w] = queuePointAndSlopes(walker.trial, batch);
        }
        // Every walker has stopped, so no later round can change anything.
        if (batch.empty()) break;
        predictions = evaluator.predict(batch);
        for (std::size_t w = 0; w < walkers.size(); ++w) {
            Walker& walker = walkers[w];
            if (!walker.active) continue;
            const Prediction& reached = predictions[firsts[w]];
            // Only a strict improvement is accepted; equal closeness counts as a failure.
            if (reached.closeness < walker.here.closeness) {
                walker.at = walker.trial;
                walker.here = reached;
                // The new slopes come from the slope points queued with the trial, so no extra
                // prediction is needed.
                walker.slopes = slopesFrom(predictions, firsts[w], walker.at.paints.size());
                walker.damping *= kDampingOnSuccess;
            } else {
                walker.damping *= kDampingOnFailure;
                if (walker.damping > kGiveUpDamping) walker.active = false;
            }
        }
    }

    std::stable_sort(walkers.begin(), walkers.end(),
                     [](const Walker& a, const Walker& b) { return a.here.closeness < b.here.closeness; });
    std::vector<SearchResult> results;
    results.reserve(walkers.size());
    // `at` is moved out because the walkers are not used again.
    for (auto& walker : walkers) results.push_back({std::move(walker.at), walker.here});
    return results;
}

}  // namespace hueloom::palette_mixer
