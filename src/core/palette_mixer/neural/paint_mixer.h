#pragma once
// The neural paint mixer: predicts the colour of a mixture of up to twelve
// tube paints from the paints' display colours and their proportions.
//
// A small fully connected network (48 → 128 → 256 → 256 → residual block of
// 256 → 128 → 3) evaluated in 32-bit floats with every sum accumulated in
// double precision in ascending input order. The scalar path (`mix`,
// `_forward`) is the definition of a correct result; the batched path
// (`mixBatch`, `forwardBatch`) gives, for every input, the very same bits,
// only many times faster.
//
// Thread safety: a mixer is filled once by `loadFromBytes` and is read-only
// afterwards; any number of threads may then call its const members at once.
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "palette_mixer/neural/weight_layout.h"

namespace hueloom::palette_mixer {

// A paint's display colour, 8-bit red, green, blue (0..255).
using PaintRgb = std::array<int, 3>;

// One mixture to predict: paint colours and their weights (non-negative, any
// scale, same length as the colours). The batched counterpart of `mix`'s arguments.
struct MixRequest {
    std::vector<PaintRgb> colors;
    std::vector<double> weights;
};

class PaintMixer {
public:
    // Where the shipped weights live in the asset store.
    static constexpr std::string_view kWeightsAssetPath = "assets/paint_mixer_weights.bin";

    static constexpr std::size_t kSlotCount = 12;        // paints the network sees
    static constexpr std::size_t kInputLength = 60;      // 12 × OkLab, 12 fractions, 12 unused
    static constexpr std::size_t kFractionOffset = 36;   // first fraction position
    static constexpr std::size_t kNetworkInputs = weight_layout::kInputs;  // positions the first layer reads
    static constexpr std::size_t kWeightFloatCount = weight_layout::kTotalFloats;
    static constexpr std::size_t kWeightByteCount = kWeightFloatCount * sizeof(float);  // 1,081,868

    // Layer widths (weight_layout.h).
    static constexpr std::size_t kWidth0 = weight_layout::kWidth0;
    static constexpr std::size_t kWidth1 = weight_layout::kWidth1;
    static constexpr std::size_t kWidth3 = weight_layout::kWidth3;
    static constexpr std::size_t kOutputs = weight_layout::kOutputs;

    using Input = std::array<float, kInputLength>;
    using Output = std::array<float, kOutputs>;  // OkLab L, a, b

    // Built empty; `loadFromBytes` fills it once.
    PaintMixer() = default;

    // Reads the sixteen arrays from a flat little-endian float32 buffer (see
    // the layout in paint_mixer.cpp). Bytes beyond the last array are ignored;
    // a trailing partial float is dropped. Throws std::out_of_range naming the
    // first array that does not fit when the buffer is too short.
    void loadFromBytes(std::span<const std::byte> bytes);
    // The same from floats already in memory.
    void _loadFromFloat32List(std::span<const float> floats);

    // The predicted 8-bit colour of the mixture. `colors` and `weights` have
    // the same length (InvalidArgumentError otherwise); paints beyond the
    // twelfth are ignored but their weights still count in the total.
    // Weights that sum to 0 give NaN fractions; the channels then come out 0.
    PaintRgb mix(std::span<const PaintRgb> colors, std::span<const double> weights) const;

    // ---- Batched evaluation ------------------------------------------------
    //
    // Bit for bit the same answer as the scalar path for every input, whatever
    // the batch size, the thread count or the instruction set the processor
    // offers (AVX-512, AVX2, SSE4, SSSE3 or none: chosen once per call).
    //
    // `threads` = 0 uses every core (std::thread::hardware_concurrency());
    // 1 runs on the calling thread; n runs on the calling thread and up to
    // n − 1 workers of the core's task pool (common/task_pool.h), so a batch
    // may be run from inside a pool task. The call blocks until every output
    // is written and allocates only per-thread scratch (about 200 KB each)
    // plus the result. Cost: about 270,000 double multiply-adds per input.

    // `mix` for every request, in order: result[k] == mix(requests[k].colors,
    // requests[k].weights). Throws InvalidArgumentError (before any work) for
    // a request whose colours and weights differ in length.
    std::vector<PaintRgb> mixBatch(std::span<const MixRequest> requests, unsigned threads = 0) const;

    // `_forward` for every input: outputs[k] == _forward(inputs[k]).
    // `outputs` must have the length of `inputs` (InvalidArgumentError otherwise).
    void forwardBatch(std::span<const Input> inputs, std::span<Output> outputs, unsigned threads = 0) const;

    // ---- Building blocks (public so the tools and tests can check them) ----

    // Steps 1–2 of `mix`: fractions normalised by the total weight, OkLab of
    // paint k in positions 3k..3k+2 and its fraction in position 36 + k; the
    // rest zero.
    static Input buildInput(std::span<const PaintRgb> colors, std::span<const double> weights);
    // Steps 4–5 of `mix`: OkLab → sRGB, ×255, rounded halves away from zero,
    // clamped to 0..255.
    static PaintRgb toRgb8(const Output& oklab);

    // The network on one input buffer (at least 48 floats; only the first 48 are read).
    Output _forward(std::span<const float> input) const;

    // One dense layer: out[o] = float(B[o] + Σ_i W[o·nIn + i]·x[i]), the sum
    // in double in ascending i. std::out_of_range when W, B or x is too short.
    static std::vector<float> _linear(std::span<const float> W, std::span<const float> B, std::span<const float> x,
                                      std::size_t nOut, std::size_t nIn);
    // Negative values become 0; NaN and −0 stay as they are.
    static void _reluInPlace(std::span<float> values);

    // sRGB channels 0..1 → OkLab [L, a, b]; no clamping.
    static std::array<double, 3> srgbToOklab(double r, double g, double b);
    // OkLab → sRGB channels, each clamped to 0..1.
    static std::array<double, 3> oklabToSrgb(double L, double a, double b);
    // Sign-preserving cube root.
    static double _cbrt(double x);
    static double _srgbToLinear(double c);

    bool isLoaded() const { return !_outB.empty(); }

    // The batched path leaves out input units that are zero across a tile
    // whenever that provably changes no bit (batch_kernel.h); about two
    // thirds of the shipped network's work. Off: every unit is visited, as
    // before (for benchmarks and tests; the results are the same).
    void _setZeroSkipping(bool on) { _skipZeroInputs = on && _zeroInputsSkippable; }
    bool _zeroSkipping() const { return _skipZeroInputs; }

private:
    std::vector<float> _l0W, _l0B, _l1W, _l1B, _l2W, _l2B;
    std::vector<float> _resBn0Scale, _resBn0Offset;
    std::vector<float> _resLaW, _resLaB, _resLbW, _resLbB;
    std::vector<float> _l3W, _l3B, _outW, _outB;

    // All sixteen arrays widened to double (exact), back to back in file
    // order: what the batched kernel reads.
    std::vector<double> _wide;
    bool _zeroInputsSkippable = false;  // the parameters allow it
    bool _skipZeroInputs = false;
};

}  // namespace hueloom::palette_mixer
