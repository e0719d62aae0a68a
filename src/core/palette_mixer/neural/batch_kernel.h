#pragma once
// The vector kernel behind PaintMixer's batched path (internal to the mixer).
//
// Lanes run across inputs: a tile of T inputs is evaluated together, each
// activation stored as [unit][T] doubles, so every lane keeps its own input's
// ascending double sum and the results equal the scalar path bit for bit.
// The instruction set is chosen at run time, once per call.
#include <cstddef>
#include <cstdint>

#include "palette_mixer/neural/weight_layout.h"

namespace hueloom::palette_mixer::batch_kernel {

// The widest tile any instruction set uses, in inputs.
inline constexpr std::size_t kMaxTile = 32;
// Scratch one call needs: three activation blocks of the widest layer's
// units × kMaxTile.
inline constexpr std::size_t kScratchDoubles = 3 * weight_layout::kWidestLayer * kMaxTile;

// Evaluates the network for `count` inputs, `inputStride` floats apart (the
// first 48 of each are read), writing three floats per input to `outputs`.
// `wide` is the whole parameter set as doubles in file order; `scratch` holds
// kScratchDoubles and is aligned to 64 bytes.
//
// With `skipZeroInputs`, a dense layer leaves out every input unit that is
// zero in all lanes of a tile. Only allowed when that changes no bit: every
// parameter finite and no bias −0 (zeroInputsSkippable). Then a sum starts
// at a bias that is not −0 and can never become −0 (x + (−x) is +0), so
// adding w·(±0) = ±0 leaves every running sum exactly as it was.
void forwardRange(const double* wide, const float* inputs, std::size_t inputStride, std::size_t count,
                  float* outputs, double* scratch, bool skipZeroInputs);

// Whether the parameters (as doubles, file order) allow skipZeroInputs.
bool zeroInputsSkippable(const double* wide);

// The Highway target (HWY_AVX3, HWY_AVX2, ...) forwardRange would run now.
std::int64_t activeTarget();

}  // namespace hueloom::palette_mixer::batch_kernel
