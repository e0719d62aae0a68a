#pragma once
// The one synthetic photograph of the tests and the benchmarks, a
// deterministic picture that behaves like a photograph for the filters: a
// sky gradient, soft coloured shapes, fine texture and sensor-like noise, so
// it holds hundreds of thousands of distinct colours at full size.
// Optionally a share of pixels is fully transparent with arbitrary colour bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "imaging/pixel_buffer.h"

namespace hueloom::testing {

inline std::uint32_t mixBits(std::uint32_t value) {
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    value ^= value >> 16;
    return value;
}

inline imaging::PixelBuffer syntheticPhotograph(int width, int height, bool withTransparentHoles = false) {
    imaging::PixelBuffer picture(width, height);
    auto channel = [](double value) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    };
    for (int y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            // Sky above, warm ground below, a soft horizon.
            double r = 90 + 120 * v, g = 140 + 40 * std::sin(3 * u), b = 220 - 150 * v;
            // Two soft shapes: a red fruit and a green leaf.
            const double fruit = std::exp(-((u - 0.35) * (u - 0.35) + (v - 0.6) * (v - 0.6)) * 30);
            const double leaf = std::exp(-((u - 0.7) * (u - 0.7) * 4 + (v - 0.45) * (v - 0.45)) * 20);
            r = r * (1 - fruit) + 200 * fruit;
            g = g * (1 - fruit) * (1 - leaf) + 30 * fruit + 150 * leaf;
            b = b * (1 - fruit) * (1 - leaf) + 40 * fruit + 50 * leaf;
            // Texture and noise.
            const double texture = 18 * std::sin(x * 0.31 + std::sin(y * 0.17) * 3) * std::cos(y * 0.23);
            const std::uint32_t hash = mixBits(static_cast<std::uint32_t>(y * 65599 + x));
            const double noise[3] = {static_cast<double>(hash & 15) - 7.5, static_cast<double>((hash >> 4) & 15) - 7.5,
                                     static_cast<double>((hash >> 8) & 15) - 7.5};
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = channel(r + texture + noise[0]);
            p[1] = channel(g + texture * 0.8 + noise[1]);
            p[2] = channel(b + texture * 0.6 + noise[2]);
            p[3] = 255;
            if (withTransparentHoles) {
                const std::uint32_t pick = (hash >> 12) % 23;
                if (pick == 0) p[3] = 0;             // transparent, colour bytes kept as they are
                if (pick == 1) p[3] = static_cast<std::uint8_t>(1 + (hash >> 20) % 254);  // translucent
            }
        }
    }
    return picture;
}

}  // namespace hueloom::testing
