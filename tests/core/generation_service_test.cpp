#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "common/errors.h"
#include "palette_mixer/generation_service.h"
#include "palette_mixer/mix_generation.h"
#include "support/random_mixer_weights.h"

namespace pm = hueloom::palette_mixer;
using namespace std::chrono_literals;

namespace {

pm::PaintColor paint(const std::string& code, const std::string& name, const std::string& hex) {
    pm::PaintColor p;
    p.code = code;
    p.name = name;
    p.hex = hex;
    return p;
}

std::vector<pm::PaintColor> palette(std::size_t n) {
    std::vector<pm::PaintColor> paints;
    for (std::size_t i = 0; i < n; ++i) {
        const int shade = static_cast<int>(20 + 20 * i);
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", shade, 255 - shade, (shade * 7) % 256);
        paints.push_back(paint(std::to_string(100 + i), "Paint" + std::to_string(i) + " Name", hex));
    }
    return paints;
}

const std::vector<std::byte>& weights() {
    static const auto bytes = hueloom::test::toBytes(hueloom::test::randomMixerFloats(11));
    return bytes;
}

}  // namespace

TEST(GenerationService, ClampsStepsAndKeepsTheWeights) {
    int loads = 0;
    pm::GenerationService service([&] {
        ++loads;
        return weights();
    });
    const auto paints = palette(3);
    const auto many = service.generate(false, false, paints, 20);
    ASSERT_TRUE(many.has_value());
    EXPECT_EQ(many->mixes.size(), 3u + 3 * 13);
    const auto few = service.generate(false, false, paints, 1);
    ASSERT_TRUE(few.has_value());
    EXPECT_EQ(few->mixes.size(), 3u + 3 * 3);
    EXPECT_EQ(loads, 1);
    // The worker's mixer is the one the weights describe.
    pm::PaintMixer mixer;
    mixer.loadFromBytes(weights());
    EXPECT_EQ(few->mixes, pm::generatePalette(paints, false, false, &mixer, 3));
}

TEST(GenerationService, ErrorsReachTheCaller) {
    int loads = 0;
    pm::GenerationService service([&]() -> std::vector<std::byte> {
        if (++loads == 1) throw std::runtime_error("Unable to load asset");
        return weights();
    });
    EXPECT_THROW(service.generate(false, false, palette(2), 13), std::runtime_error);
    // A failed load is not kept: the next request tries again.
    EXPECT_TRUE(service.generate(false, false, palette(2), 13).has_value());
    EXPECT_EQ(loads, 2);

    auto broken = palette(2);
    broken[1].hex = "#XYZ";
    EXPECT_THROW(service.generate(false, false, broken, 13), hueloom::FormatError);

    pm::GenerationService shortWeights([] { return std::vector<std::byte>(1081864); });
    EXPECT_THROW(shortWeights.generate(false, false, palette(2), 13), std::out_of_range);
}

TEST(GenerationService, OnlyTheNewestRequestAnswers) {
    pm::GenerationService service([] { return weights(); });
    // A large first request, still running when the small second one starts.
    auto older = std::async(std::launch::async, [&] { return service.generate(true, true, palette(9), 13); });
    while (service.latestRequest() < 1) std::this_thread::yield();
    const auto newer = service.generate(false, false, palette(2), 13);
    ASSERT_TRUE(newer.has_value());
    EXPECT_EQ(newer->mixes.size(), 2u + 13);
    EXPECT_FALSE(older.get().has_value());
}

TEST(GenerationService, LateResultsAreDropped) {
    pm::GenerationService service([] { return weights(); }, 1ms);
    EXPECT_THROW(service.generate(true, true, palette(9), 13), pm::GenerationTimeoutError);
    // The service stays usable; the late worker is waited for when it is dropped.
    pm::GenerationService patient([] { return weights(); });
    EXPECT_TRUE(patient.generate(false, false, palette(2), 3).has_value());
}
