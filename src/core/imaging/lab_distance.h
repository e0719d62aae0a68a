#pragma once
// The colour distance of the image filters: plain Euclidean distance in the
// image-side L*a*b* (ΔE 1976), summed in the order L, a, b.
#include <cmath>

#include "color_science/color_records.h"

namespace hueloom::imaging {

inline double labDistanceSquared(const color_science::LabColor& p, const color_science::LabColor& q) {
    const double dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return dL * dL + da * da + db * db;
}

inline double labDistance(const color_science::LabColor& p, const color_science::LabColor& q) {
    return std::sqrt(labDistanceSquared(p, q));
}

}  // namespace hueloom::imaging
