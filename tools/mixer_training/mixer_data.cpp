// hueloom-mixer-data: the C++ half of the paint mixer's training pipeline.
//
//   hueloom-mixer-data generate --count N --seed S --out FILE
//       N random mixtures of catalogue paints, each written as 48 float32
//       network inputs (built exactly as the mixer builds them) followed by the
//       3 float32 OkLab coordinates the Kubelka–Munk model gives the mixture.
//   hueloom-mixer-data evaluate --weights FILE --data FILE
//       Loads the weights into the application's own mixer and prints, as
//       JSON, the ΔE OkLab between its predictions and the model over the data.
//   hueloom-mixer-data truth --names "Name 1;Name 2" --weights w1,w2
//       The model's OkLab for one mixture of catalogue paints, by name.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ground_truth.h"
#include "mixture_sampler.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/neural/weight_layout.h"

namespace {
using hueloom::palette_mixer::PaintMixer;
using hueloom::palette_mixer::PaintRgb;
using namespace hueloom::tools;

// Each record written by generate and read by evaluate is kRecord float32 values: the kInputs
// network inputs, then the kOutputs OkLab targets, with nothing between records.
constexpr std::size_t kInputs = hueloom::palette_mixer::weight_layout::kInputs;
constexpr std::size_t kOutputs = hueloom::palette_mixer::weight_layout::kOutputs;  // OkLab L, a, b
constexpr std::size_t kRecord = kInputs + kOutputs;

// Scans for the first "--name" and returns the argument after it. Because k + 1 must stay in
// range, a flag given as the very last argument with no value is reported as missing, and main
// turns that into exit code 1.
std::string option(const std::vector<std::string>& args, const std::string& name) {
    for (std::size_t k = 0; k + 1 < args.size(); ++k) {
        if (args[k] == "--" + name) return args[k + 1];
    }
    throw std::invalid_argument("missing --" + name);
}

// The floats are written to "path.tmp" and then renamed, so a run that fails partway never leaves
// a half-written file at path. Flushing before the stream check catches buffered write errors, and
// the inner scope closes the stream before the rename.
void writeAtomically(const std::string& path, const std::vector<float>& floats) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(floats.data()),
                  static_cast<std::streamsize>(floats.size() * sizeof(float)));
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot rename to " + path);
}

std::vector<char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // The whole file is read into memory; an empty file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// std::mt19937 and unitInterval are fully specified, so the same seed and count reproduce the same
// file. A seed above 32 bits is truncated by the cast.
int generate(const std::vector<std::string>& args) {
    const std::size_t count = std::stoul(option(args, "count"));
    const std::uint32_t seed = static_cast<std::uint32_t>(std::stoul(option(args, "seed")));
    const std::string out = option(args, "out");
    const GroundTruth truth;
    std::mt19937 rng(seed);
    std::vector<float> records;
    records.reserve(count * kRecord);
    for (std::size_t n = 0; n < count; ++n) {
        const auto mixture = sampleMixture(rng, truth.paintCount());
        std::vector<PaintRgb> colors;
        // The colours are built in the mixture's slot order, so they line up index by index with
        // mixture.weights for buildInput.
        for (const std::size_t paint : mixture.paints) colors.push_back(truth.display(paint));
        const auto input = PaintMixer::buildInput(colors, mixture.weights);
        // Only the first kInputs values are stored, so every record is exactly kRecord floats
        // however long buildInput's result is.
        records.insert(records.end(), input.begin(), input.begin() + kInputs);
        const auto target = truth.mixtureOkLab(mixture.paints, mixture.weights);
        for (const double v : target) records.push_back(static_cast<float>(v));
    }
    // Nothing is written until every mixture has been computed.
    writeAtomically(out, records);
    std::cout << nlohmann::json{{"mixtures", count}, {"paints", truth.paintCount()}, {"out", out}}.dump() << '\n';
    return 0;
}

// Nearest-rank percentile on a sorted copy, so the caller's order is untouched. Example: 20 errors
// with q = 0.95 gives ceil(19) − 1 = index 18, the 19th smallest.
double percentile(std::vector<double> values, double q) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size()))) - 1;
    return values[std::min(rank, values.size() - 1)];
}

// An empty list yields NAN for mean, p95 and max, which nlohmann::json serialises as null.
nlohmann::json summary(const std::vector<double>& errors) {
    double sum = 0;
    for (const double e : errors) sum += e;
    return {{"count", errors.size()},
            {"mean", errors.empty() ? NAN : sum / static_cast<double>(errors.size())},
            {"p95", percentile(errors, 0.95)},
            {"max", errors.empty() ? NAN : *std::max_element(errors.begin(), errors.end())}};
}

int evaluate(const std::vector<std::string>& args) {
    const auto weightBytes = readFile(option(args, "weights"));
    PaintMixer mixer;
    mixer.loadFromBytes(std::as_bytes(std::span(weightBytes)));
    const auto raw = readFile(option(args, "data"));
    // A trailing partial record is rejected rather than silently dropped.
    if (raw.size() % (kRecord * sizeof(float)) != 0) throw std::runtime_error("data is not whole records");
    const std::size_t count = raw.size() / (kRecord * sizeof(float));
    std::vector<float> records(count * kRecord);
    // The bytes are copied into a float vector rather than reinterpreted in place, which avoids
    // alignment and aliasing problems; the check above guarantees raw.size() equals the vector's
    // byte size.
    std::memcpy(records.data(), raw.data(), raw.size());

    std::vector<PaintMixer::Input> inputs(count);
    for (std::size_t n = 0; n < count; ++n) {
        // Zeroing first leaves any elements of Input past kInputs at zero.
        inputs[n].fill(0.0f);
        std::copy_n(records.begin() + static_cast<std::ptrdiff_t>(n * kRecord), kInputs, inputs[n].begin());
    }
    std::vector<PaintMixer::Output> outputs(count);
    mixer.forwardBatch(inputs, outputs);

    std::vector<double> all;
    std::map<std::size_t, std::vector<double>> byPaints;
    for (std::size_t n = 0; n < count; ++n) {
        const float* target = records.data() + n * kRecord + kInputs;
        double squared = 0;
        for (std::size_t c = 0; c < kOutputs; ++c) {
            // The error is the Euclidean distance between predicted and target OkLab, that is ΔE
            // OkLab.
            const double d = static_cast<double>(outputs[n][c]) - static_cast<double>(target[c]);
            squared += d * d;
        }
        const double error = std::sqrt(squared);
        all.push_back(error);
        std::size_t paints = 0;
        // The number of paints is recovered from the input itself as the count of nonzero fraction
        // slots.
        for (std::size_t k = 0; k < PaintMixer::kSlotCount; ++k) paints += inputs[n][PaintMixer::kFractionOffset + k] > 0;
        byPaints[paints].push_back(error);
    }
    // The same mixtures with the first two paints' slots swapped: how much the
    // order of the paints changes a prediction.
    std::vector<PaintMixer::Input> swapped;
    for (const auto& input : inputs) {
        // Only mixtures with a nonzero second fraction are swapped. The first three values and the
        // next three are exchanged along with the two fractions.
        if (input[PaintMixer::kFractionOffset + 1] == 0) continue;
        auto s = input;
        for (std::size_t c = 0; c < 3; ++c) std::swap(s[c], s[3 + c]);
        std::swap(s[PaintMixer::kFractionOffset], s[PaintMixer::kFractionOffset + 1]);
        swapped.push_back(s);
    }
    std::vector<PaintMixer::Output> swappedOutputs(swapped.size());
    mixer.forwardBatch(swapped, swappedOutputs);
    std::vector<double> swapGaps;
    // m indexes swappedOutputs. The skip test must match the one used to build swapped, or
    // predictions would pair with the wrong mixture.
    for (std::size_t n = 0, m = 0; n < count; ++n) {
        if (inputs[n][PaintMixer::kFractionOffset + 1] == 0) continue;
        double squared = 0;
        for (std::size_t c = 0; c < kOutputs; ++c) {
            const double d = static_cast<double>(outputs[n][c]) - static_cast<double>(swappedOutputs[m][c]);
            squared += d * d;
        }
        swapGaps.push_back(std::sqrt(squared));
        ++m;
    }
    // ordered_json keeps insertion order, and std::map iterates paint counts numerically, so the
    // byPaintCount keys print as 1, 2, … rather than in string order.
    nlohmann::ordered_json report = {{"deltaEOkLab", summary(all)}, {"slotSwap", summary(swapGaps)}};
    for (const auto& [paints, errors] : byPaints) report["byPaintCount"][std::to_string(paints)] = summary(errors);
    std::cout << report.dump(2) << '\n';
    return 0;
}
}  // namespace

// The result always holds at least one part: "" gives {""}, and "a;;b" gives "a", "", "b".
std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Names must match catalogue names exactly, so "A; B" looks up " B" with its leading space and
// fails. A repeated name puts the same paint in two slots.
int truth(const std::vector<std::string>& args) {
    const GroundTruth model;
    std::vector<std::size_t> paints;
    for (const auto& name : splitOn(option(args, "names"), ';')) {
        std::size_t k = 0;
        while (k < model.paintCount() && model.name(k) != name) ++k;
        if (k == model.paintCount()) throw std::invalid_argument("no paint named \"" + name + "\"");
        paints.push_back(k);
    }
    std::vector<double> weights;
    // std::stod throws on a non-numeric weight, and main reports it with exit code 1.
    for (const auto& w : splitOn(option(args, "weights"), ',')) weights.push_back(std::stod(w));
    if (weights.size() != paints.size()) throw std::invalid_argument("one weight per paint");
    const auto lab = model.mixtureOkLab(paints, weights);
    std::cout << nlohmann::json{{"oklab", lab}}.dump() << '\n';
    return 0;
}

// The subcommand must be the first argument. Exit codes are 0 on success, 1 on any std::exception
// (bad numbers, missing options, file errors) and 2 for usage.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "generate") return generate(args);
        if (!args.empty() && args[0] == "evaluate") return evaluate(args);
        if (!args.empty() && args[0] == "truth") return truth(args);
        std::cerr << "usage: hueloom-mixer-data generate --count N --seed S --out FILE\n"
                     "       hueloom-mixer-data evaluate --weights FILE --data FILE\n"
                     "       hueloom-mixer-data truth --names \"Name 1;Name 2\" --weights w1,w2\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "hueloom-mixer-data: " << error.what() << '\n';
        return 1;
    }
}
