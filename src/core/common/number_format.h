#pragma once
#include <string>

namespace hueloom {

// A real as diagnostics show it: the shortest text that reads back to the same
// double, always with a decimal point for integral values ("100.0", "0.41",
// "-0.0", "NaN", "Infinity").
std::string formatNumber(double value);

}  // namespace hueloom
