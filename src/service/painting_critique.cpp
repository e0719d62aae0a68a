/*
 * Measures a photographed painting's values and colours and writes them up as a critique. A base64
 * JPEG, optionally in a data URL, is decoded through libjpeg at a reduced scale into RGBA pixels.
 * measurePainting samples a grid of them in OkLab and records lightness and chroma percentiles,
 * hue shares and warmth. critiqueParagraphs turns those measures into sentences by fixed
 * thresholds, and libjpeg errors return through setjmp/longjmp.
 */
#include "painting_critique.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <map>

#include <jpeglib.h>
#include <sodium.h>

#include "color_words.h"
#include "palette_mixer/conversions.h"

namespace hueloom::service {

namespace pm = palette_mixer;

namespace {

// Target sample count: the sampling step is chosen so that roughly this many pixels are read,
// whatever the picture's size.
constexpr std::size_t kMeasuredPixels = 65'536;
// OkLab chroma below this counts as near-neutral, and such pixels take no part in the hue or
// warmth counts.
constexpr double kGreyChroma = 0.03;
constexpr std::size_t kListedHues = 3;
// A hue worth naming covers at least this share of the coloured pixels.
constexpr double kNamedHueShare = 0.08;

double percentileOf(std::vector<double>& values, double share) {
    // The index is the nearest rank, rounded, so share 0.5 of 101 values gives index 50;
    // nth_element reorders the vector, which lets callers query one vector repeatedly.
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

bool isWarm(const OkLabColor& color) {
    // Circular distance from 60°, wrapped past 180: a hue of 0° is 60° away and warm, while 330°
    // is 90° away and not.
    double away = std::abs(hueDegrees(color) - 60.0);
    if (away > 180) away = 360 - away;
    return away < 90;
}

}  // namespace

std::optional<PaintingMeasures> measurePainting(const imaging::PixelBuffer& picture) {
    // Empty pictures or non-positive dimensions give no measures.
    if (picture.empty() || picture.width <= 0 || picture.height <= 0) return std::nullopt;
    const double pixels = static_cast<double>(picture.width) * picture.height;
    // For 4000×3000 pixels, 12,000,000 / 65,536 ≈ 183.1 with a root of about 13.5, so the step is
    // 14 and 286 × 214 = 61,204 samples are read; small pictures use a step of 1.
    const int step = std::max(1, static_cast<int>(std::ceil(std::sqrt(pixels / kMeasuredPixels))));
    std::vector<double> lightness, chroma;
    std::map<std::string, std::size_t> hueCounts;
    std::size_t coloured = 0, warm = 0;
    // Starting at step/2 puts each sample near the middle of its step-by-step cell.
    for (int y = step / 2; y < picture.height; y += step) {
        for (int x = step / 2; x < picture.width; x += step) {
            const auto* p = picture.pixel(x, y);
            const auto ok = pm::labToOkLab(pm::rgbToLab(pm::RgbColor{p[0], p[1], p[2]}));
            lightness.push_back(ok.L);
            const double c = chromaOf(ok);
            chroma.push_back(c);
            if (c >= kGreyChroma) {
                ++coloured;
                ++hueCounts[hueName(ok)];
                if (isWarm(ok)) ++warm;
            }
        }
    }
    PaintingMeasures measures;
    double sum = 0;
    for (const double L : lightness) sum += L;
    measures.meanLightness = sum / static_cast<double>(lightness.size());
    // The 2nd and 98th percentiles stand in for the extremes, so a few stray pixels do not set the
    // range.
    measures.darkest = percentileOf(lightness, 0.02);
    measures.median = percentileOf(lightness, 0.5);
    measures.lightest = percentileOf(lightness, 0.98);
    // Dark and light are split at the midpoint of that clipped range, not at lightness 0.5.
    const double middle = (measures.darkest + measures.lightest) / 2;
    measures.darkShare = static_cast<double>(std::count_if(lightness.begin(), lightness.end(),
                                                           [middle](double L) { return L < middle; })) /
                         static_cast<double>(lightness.size());
    measures.greyShare = 1.0 - static_cast<double>(coloured) / static_cast<double>(lightness.size());
    measures.chromaLow = percentileOf(chroma, 0.1);
    measures.chromaMedian = percentileOf(chroma, 0.5);
    measures.chromaHigh = percentileOf(chroma, 0.9);
    for (const auto& [name, count] : hueCounts) {
        measures.hues.emplace_back(name, static_cast<double>(count) / static_cast<double>(coloured));
    }
    // The most common hue comes first, and the stable sort keeps the map's alphabetical order
    // between equal shares.
    std::stable_sort(measures.hues.begin(), measures.hues.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    // With no coloured samples, warmth is 0 rather than a division by zero.
    measures.warmShare = coloured == 0 ? 0.0 : static_cast<double>(warm) / static_cast<double>(coloured);
    return measures;
}

std::vector<std::string> critiqueParagraphs(const PaintingMeasures& m) {
    std::vector<std::string> paragraphs;
    paragraphs.push_back(
        "No language model is configured on this service, so this critique is what the paint engine measures in "
        "your photograph: values and colour, not composition or drawing.");

    const double range = m.lightest - m.darkest;
    // Mean lightness above 0.7 is high key, below 0.45 low key, and otherwise middle key.
    const char* key = m.meanLightness > 0.7 ? "high key" : m.meanLightness < 0.45 ? "low key" : "middle key";
    std::string values = "Values: from lightness " + formatNumber(m.darkest, 2) + " in the darkest darks to " +
                         formatNumber(m.lightest, 2) + " in the lightest lights (0 is black, 1 white), a range of " +
                         formatNumber(range, 2) + ", with the middle value at " + formatNumber(m.median, 2) +
                         ": a " + key + " painting.";
    if (range < 0.5) {
        values += " The range is compressed: darker darks or lighter lights would give it more punch.";
    } else if (range > 0.8) {
        values += " It uses nearly the full range paint can reach.";
    }
    paragraphs.push_back(values);

    std::string notan = "Notan: split at the middle of its value range, " + formatPercent(m.darkShare) +
                        " of the picture is dark and " + formatPercent(1.0 - m.darkShare) + " light.";
    // Shares strictly between 40% and 60% count as even; exactly 60% counts as dark dominating.
    if (m.darkShare > 0.4 && m.darkShare < 0.6) {
        notan += " Light and dark are nearly even; letting one of them dominate usually makes the design read more clearly.";
    } else {
        notan += std::string(" ") + (m.darkShare >= 0.6 ? "Dark" : "Light") + " dominates, which gives the design a clear mass.";
    }
    paragraphs.push_back(notan);

    std::string colour = "Colour: " + formatPercent(m.greyShare) + " of the picture is near-neutral.";
    std::vector<std::string> named;
    // At most three hues are named, taken in share order, each covering at least 8% of the
    // coloured samples.
    for (std::size_t i = 0; i < m.hues.size() && named.size() < kListedHues; ++i) {
        if (m.hues[i].second >= kNamedHueShare) named.push_back(m.hues[i].first + " " + formatPercent(m.hues[i].second));
    }
    if (!named.empty()) colour += " Of the coloured areas the dominant hues are " + joinWords(named) + ".";
    colour += " Saturation (OkLab chroma) runs from " + formatNumber(m.chromaLow, 3) + " to " +
              formatNumber(m.chromaHigh, 3) + " (10th to 90th percentile), median " + formatNumber(m.chromaMedian, 3) + ".";
    if (m.chromaHigh < 0.08) {
        colour += " It is a quiet, greyed harmony; a few accents of purer colour would draw the eye where you want it.";
    } else if (m.chromaLow > 0.08) {
        colour += " Nearly everything is saturated; greyer passages around the strongest colours would make them sing.";
    }
    paragraphs.push_back(colour);

    // The temperature paragraph is left out when 95% or more of the picture is near-neutral.
    if (m.greyShare < 0.95) {
        const char* lean = m.warmShare > 0.65 ? "leans warm" : m.warmShare < 0.35 ? "leans cool" : "balances warm and cool";
        paragraphs.push_back("Temperature: " + formatPercent(m.warmShare) + " of the coloured areas are warm (nearer "
                             "orange than blue), so the painting " + lean + ".");
    }
    return paragraphs;
}

namespace {

// libjpeg reports errors through a callback that must not return; it jumps
// back to the decoder here instead of ending the process.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// The cast relies on manager being the first member of JpegErrors, because libjpeg holds a pointer
// to it.
[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1); }

// Replaces libjpeg's default message output, so warnings and errors print nothing.
void ignoreMessage(j_common_ptr) {}

// A photograph of a painting tells its values and colours at this size as well as at full size.
constexpr unsigned kMaxDecodedSide = 1024;
// Headers that declare a side above this are rejected before decompression starts.
constexpr unsigned kMaxSourceSide = 16384;

// What a decode works on. It lives in the caller, so that the jump back from
// a libjpeg error skips no C++ object's destructor.
struct JpegJob {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    std::vector<unsigned char> row;
    std::vector<std::uint8_t> rgba;
    unsigned width = 0, height = 0;
};

// Only C-style code between setjmp and every libjpeg call.
bool runJpeg(JpegJob& job, const unsigned char* bytes, std::size_t length) {
    job.info.err = jpeg_std_error(&job.errors.manager);
    job.errors.manager.error_exit = jumpBack;
    job.errors.manager.output_message = ignoreMessage;
    // setjmp returns non-zero when jumpBack fires from any later libjpeg call; the decoder is then
    // destroyed and the decode reports failure.
    if (setjmp(job.errors.back) != 0) {
        jpeg_destroy_decompress(&job.info);
        return false;
    }
    jpeg_create_decompress(&job.info);
    jpeg_mem_src(&job.info, bytes, static_cast<unsigned long>(length));
    jpeg_read_header(&job.info, TRUE);
    if (job.info.image_width == 0 || job.info.image_height == 0 || job.info.image_width > kMaxSourceSide ||
        job.info.image_height > kMaxSourceSide) {
        jpeg_destroy_decompress(&job.info);
        return false;
    }
    // libjpeg shrinks by 1/2, 1/4 or 1/8 while decoding, at a fraction of the cost.
    job.info.scale_num = 1;
    job.info.scale_denom = 1;
    // For a 6000-pixel side, 6000 > 1024 gives 1/2, 3000 > 1024 gives 1/4 and 1500 > 1024 gives
    // 1/8, where the loop stops, leaving 750. Since the denominator stops at 8, larger sources can
    // stay above 1024.
    while (job.info.scale_denom < 8 &&
           std::max(job.info.image_width, job.info.image_height) / job.info.scale_denom > kMaxDecodedSide) {
        job.info.scale_denom *= 2;
    }
    job.info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&job.info);
    job.width = job.info.output_width;
    job.height = job.info.output_height;
    job.row.resize(static_cast<std::size_t>(job.width) * 3);
    job.rgba.resize(static_cast<std::size_t>(job.width) * job.height * 4);
    while (job.info.output_scanline < job.info.output_height) {
        // The row index is read before jpeg_read_scanlines, because that call advances
        // output_scanline.
        const std::size_t y = job.info.output_scanline;
        JSAMPROW rows[] = {job.row.data()};
        jpeg_read_scanlines(&job.info, rows, 1);
        for (std::size_t x = 0; x < job.width; ++x) {
            std::uint8_t* p = job.rgba.data() + (y * job.width + x) * 4;
            p[0] = job.row[x * 3];
            p[1] = job.row[x * 3 + 1];
            p[2] = job.row[x * 3 + 2];
            // Alpha is set opaque, since the decoded JPEG carries none.
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(&job.info);
    jpeg_destroy_decompress(&job.info);
    return true;
}

}  // namespace

std::optional<imaging::PixelBuffer> decodeJpeg(const unsigned char* bytes, std::size_t length) {
    JpegJob job;
    if (!runJpeg(job, bytes, length)) return std::nullopt;
    return imaging::PixelBuffer(std::move(job.rgba), static_cast<int>(job.width), static_cast<int>(job.height));
}

std::optional<imaging::PixelBuffer> decodePicture(const std::string& base64) {
    std::string_view text = base64;
    // A data URL header such as data:image/jpeg;base64, is dropped up to the first comma, and no
    // comma means no picture.
    if (text.starts_with("data:")) {
        const auto comma = text.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        text.remove_prefix(comma + 1);
    }
    // Three bytes per four characters, plus slack, bounds the decoded size.
    std::vector<unsigned char> bytes(text.size() * 3 / 4 + 3);
    std::size_t length = 0;
    // Uses the standard base64 alphabet; spaces and line breaks are skipped, and an empty result
    // counts as failure.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), " \r\n", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length == 0) {
        return std::nullopt;
    }
    return decodeJpeg(bytes.data(), length);
}

}  // namespace hueloom::service
