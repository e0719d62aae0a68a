#pragma once
// The loaded picture and its derived versions, and the colour a pick reads.
//
// The loader keeps the decoded pixels and up to three derived buffers of the
// same picture: the active pixel filter's output (with its own size for the
// geometric cutout), a luminosity-posterized copy and a paint-range-compressed
// copy. Buffers are shared, immutable byte vectors: replaced, never edited.
//
// The costly derivations run elsewhere (a background worker): the loader
// hands out a job holding the source bytes and the number of the picture it
// was made from, and a finished result is stored only if that picture is
// still the loaded one. Every clearCache and cacheByteData starts a new number.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "imaging/pixel_buffer.h"

namespace hueloom::imaging {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// A sampled colour, 8 bits a channel (the application divides by 255).
struct SampledColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const SampledColor&) const = default;
};

struct PosterizationJob {
    std::uint64_t imageNumber = 0;
    SharedBytes data;
    int levels = 0;
};
struct PosterizationResult {
    std::uint64_t imageNumber = 0;
    int levels = 0;
    SharedBytes data;
};
// The worker's part: posterizes the job's bytes.
PosterizationResult runPosterization(const PosterizationJob& job);

struct PaintRangeJob {
    std::uint64_t imageNumber = 0;
    SharedBytes data;
    double maxL = 0, minL = 0;
};
struct PaintRangeResult {
    std::uint64_t imageNumber = 0;
    double minL = 0, maxL = 0;
    SharedBytes data;
};
// The worker's part: compresses the job's bytes into the paint range.
PaintRangeResult runPaintRange(const PaintRangeJob& job);

class ImageLoader {
public:
    // Keeps the decoded picture. Derived buffers are left alone (callers clear
    // first when a new picture replaces the old one); work started for the
    // previous picture no longer counts.
    void cacheByteData(PixelBuffer image);
    // (width, height), or nothing when no picture is cached.
    std::optional<std::pair<double, double>> cachedImageSize() const;
    // Drops all four buffers and what they were made with.
    void clearCache();

    // Stores the active filter's output (shared, not copied). Width and height
    // are given only when they differ from the cached picture's. No bytes
    // clears the filtered view, size included.
    void cacheFilteredData(SharedBytes bytes, std::optional<int> width, std::optional<int> height);
    void clearFilteredData();

    // The posterization to run, or nothing: levels < 1 clears it, the same
    // level is already held, or no picture is cached. The source is the
    // paint-range copy while usePaintRange is on and that copy exists.
    std::optional<PosterizationJob> computePosterization(int levels, bool usePaintRange);
    // Keeps a finished posterization; false (and nothing kept) when it was
    // made from a picture that has since been replaced.
    bool storePosterization(PosterizationResult result);
    void clearPosterization();

    // The compression into lightness 6..97 to run, or nothing when it is held
    // already or no picture is cached. Always made from the cached picture.
    std::optional<PaintRangeJob> computePaintRange();
    bool storePaintRange(PaintRangeResult result);

    // One pixel, alpha kept; nothing outside the picture or without one.
    std::optional<SampledColor> getPixelColor(int x, int y, bool useFilteredData, bool usePaintRange,
                                              bool usePosterization) const;
    // The mean in linear light of the opaque pixels in a disc of the radius
    // (rim included), alpha 255; radius 1 reads the single pixel. Nothing
    // outside the picture, without one, or when every pixel is transparent.
    std::optional<SampledColor> getAveragedColor(int x, int y, int radius, bool useFilteredData, bool usePaintRange,
                                                 bool usePosterization) const;

    const SharedBytes& cachedByteData() const { return _cachedByteData; }
    int cachedWidth() const { return _cachedWidth; }
    int cachedHeight() const { return _cachedHeight; }
    const SharedBytes& posterizedData() const { return _posterizedData; }
    int posterizedLevels() const { return _posterizedLevels; }
    const SharedBytes& filteredData() const { return _filteredData; }
    std::optional<int> filteredWidth() const { return _filteredWidth; }
    std::optional<int> filteredHeight() const { return _filteredHeight; }
    const SharedBytes& paintRangeData() const { return _paintRangeData; }
    std::optional<double> paintRangeMinL() const { return _paintRangeMinL; }
    std::optional<double> paintRangeMaxL() const { return _paintRangeMaxL; }
    // The number of the cached picture that jobs carry.
    std::uint64_t imageNumber() const { return _imageNumber; }

private:
    struct Resolved {
        int width, height, x, y;
    };
    const std::vector<std::uint8_t>* _selectDataSource(bool useFilteredData, bool usePaintRange,
                                                       bool usePosterization) const;
    Resolved _resolveFilteredCoords(int x, int y, bool useFilteredData) const;
    bool _insideCached(int x, int y) const;

    SharedBytes _cachedByteData;
    int _cachedWidth = 0, _cachedHeight = 0;
    SharedBytes _posterizedData;
    int _posterizedLevels = 0;
    SharedBytes _filteredData;
    std::optional<int> _filteredWidth, _filteredHeight;
    SharedBytes _paintRangeData;
    std::optional<double> _paintRangeMinL, _paintRangeMaxL;
    std::uint64_t _imageNumber = 0;
};

}  // namespace hueloom::imaging
