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
void forwardRange(const double* wide, const float* inputs, std::size_t inputStride, std::size_t count,
                  float* outputs, double* scratch);

// The Highway target (HWY_AVX3, HWY_AVX2, ...) forwardRange would run now.
std::int64_t activeTarget();

}  // namespace hueloom::palette_mixer::batch_kernel
