/*
 * Keeps a decoded picture with its filtered, posterized and paint-range copies, and reads pick
 * colours from them. The costly copies are made through jobs. A compute method packages the
 * current bytes with _imageNumber, a run function does the work elsewhere, and a store method
 * keeps the result only if _imageNumber has not moved on since the job was made. cacheByteData and
 * clearCache each advance that number. A pick names its pixel in the cached picture's coordinates.
 * It is checked against the cached bounds first, then mapped into the filtered buffer's size when
 * that buffer has its own size. The bytes are read from the buffer with the highest priority that
 * exists.
 */
#include "imaging/image_loader.h"

#include <algorithm>

#include "color_science/conversions.h"
#include "color_science/pixel_conversions.h"
#include "common/rounding.h"
#include "imaging/paint_range.h"
#include "imaging/posterization.h"

namespace hueloom::imaging {

namespace {
constexpr int kChannelMax = 255;
}

// Dereferences job.data, so the job must hold bytes. The image number and level are echoed back so
// storePosterization can reject stale results.
PosterizationResult runPosterization(const PosterizationJob& job) {
    auto bytes = posterizeLuminosity(*job.data, job.levels);
    return {job.imageNumber, job.levels, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))};
}

PaintRangeResult runPaintRange(const PaintRangeJob& job) {
    // PaintRangeJob declares maxL before minL, while the result declares minL first. Each side is
    // built by field name here, so the order does not matter.
    auto bytes = compressPaintRange(*job.data, job.minL, job.maxL);
    return {job.imageNumber, job.minL, job.maxL, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))};
}

// Advancing the number makes every job still in flight for the previous picture fail its store
// check.
void ImageLoader::cacheByteData(PixelBuffer image) {
    _cachedWidth = image.width;
    _cachedHeight = image.height;
    _cachedByteData = std::make_shared<const std::vector<std::uint8_t>>(std::move(image.bytes));
    ++_imageNumber;
}

std::optional<std::pair<double, double>> ImageLoader::cachedImageSize() const {
    // An empty byte vector counts as no picture, just as a missing one does.
    if (!_cachedByteData || _cachedByteData->empty()) return std::nullopt;
    return std::pair{static_cast<double>(_cachedWidth), static_cast<double>(_cachedHeight)};
}

void ImageLoader::clearCache() {
    _cachedByteData.reset();
    _posterizedData.reset();
    _paintRangeData.reset();
    _filteredData.reset();
    _cachedWidth = _cachedHeight = 0;
    _posterizedLevels = 0;
    _paintRangeMinL.reset();
    _paintRangeMaxL.reset();
    _filteredWidth.reset();
    _filteredHeight.reset();
    // Advanced here too, so results for the cleared picture are refused.
    ++_imageNumber;
}

void ImageLoader::cacheFilteredData(SharedBytes bytes, std::optional<int> width, std::optional<int> height) {
    if (!bytes) {
        // A size without bytes would map picks into another buffer's geometry.
        clearFilteredData();
        return;
    }
    _filteredData = std::move(bytes);
    // nullopt sizes mean the filtered buffer shares the cached geometry, and
    // _resolveFilteredCoords then leaves coordinates as they are.
    _filteredWidth = width;
    _filteredHeight = height;
}

void ImageLoader::clearFilteredData() {
    _filteredData.reset();
    _filteredWidth.reset();
    _filteredHeight.reset();
}

std::optional<PosterizationJob> ImageLoader::computePosterization(int levels, bool usePaintRange) {
    // Checked before the picture test, so levels below 1 clears a held posterization even when
    // nothing is cached.
    if (levels < 1) {
        clearPosterization();
        return std::nullopt;
    }
    if (levels == _posterizedLevels && _posterizedData) return std::nullopt;
    if (!_cachedByteData) return std::nullopt;
    // The job copies this shared pointer, so the worker keeps the bytes alive even if the loader
    // replaces them.
    const SharedBytes& source = usePaintRange && _paintRangeData ? _paintRangeData : _cachedByteData;
    return PosterizationJob{_imageNumber, source, levels};
}

bool ImageLoader::storePosterization(PosterizationResult result) {
    // A result from an older picture number, or one without bytes, is dropped and leaves the held
    // posterization as it was.
    if (result.imageNumber != _imageNumber || !result.data) return false;
    _posterizedData = std::move(result.data);
    _posterizedLevels = result.levels;
    return true;
}

void ImageLoader::clearPosterization() {
    _posterizedData.reset();
    _posterizedLevels = 0;
}

std::optional<PaintRangeJob> ImageLoader::computePaintRange() {
    // A result already counts as held only when its limits equal the current constants and bytes
    // exist. Any other state asks for a new job.
    if (_paintRangeMinL == kPaintRangeMinL && _paintRangeMaxL == kPaintRangeMaxL &&
        _paintRangeData) {
        return std::nullopt;
    }
    if (!_cachedByteData) return std::nullopt;
    // The braces follow PaintRangeJob's field order: imageNumber, data, maxL, then minL.
    return PaintRangeJob{_imageNumber, _cachedByteData, kPaintRangeMaxL, kPaintRangeMinL};
}

bool ImageLoader::storePaintRange(PaintRangeResult result) {
    if (result.imageNumber != _imageNumber || !result.data) return false;
    _paintRangeData = std::move(result.data);
    _paintRangeMinL = result.minL;
    _paintRangeMaxL = result.maxL;
    return true;
}

// Priority: filtered output, then posterized, then paint range, then the plain picture. Each flag
// applies only when its buffer exists. The result is null when no picture is cached.
const std::vector<std::uint8_t>* ImageLoader::_selectDataSource(bool useFilteredData, bool usePaintRange,
                                                                bool usePosterization) const {
    if (useFilteredData && _filteredData) return _filteredData.get();
    if (usePosterization && _posterizedData) return _posterizedData.get();
    if (usePaintRange && _paintRangeData) return _paintRangeData.get();
    return _cachedByteData.get();
}

ImageLoader::Resolved ImageLoader::_resolveFilteredCoords(int x, int y, bool useFilteredData) const {
    if (useFilteredData && _filteredWidth && _filteredHeight) {
        const int width = *_filteredWidth, height = *_filteredHeight;
        // Cached width 2000 and filtered width 800: x = 1999 maps to 799.6, which rounds to 800
        // and is clamped to 799.
        const auto mapped = [](int value, int filtered, int cached, int limit) {
            const double scaled = static_cast<double>(value) * filtered / cached;
            return static_cast<int>(std::clamp<long long>(roundHalfAwayFromZero(scaled), 0, limit - 1));
        };
        // The mapping is used only when both filtered sizes are set. If only one were set, the
        // cached geometry would apply.
        return {width, height, mapped(x, width, _cachedWidth, width), mapped(y, height, _cachedHeight, height)};
    }
    return {_cachedWidth, _cachedHeight, x, y};
}

// Bounds are always those of the cached picture, since callers pass cached coordinates.
bool ImageLoader::_insideCached(int x, int y) const {
    return x >= 0 && x < _cachedWidth && y >= 0 && y < _cachedHeight;
}

namespace {
// The byte offset of a pixel, or nothing when the buffer is too short to hold
// it (a filter output of the wrong length must not be read past its end).
std::optional<std::size_t> offsetIn(const std::vector<std::uint8_t>& buffer, int x, int y, int width) {
    const std::size_t offset =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * kBytesPerPixel;
    // A buffer shorter than width × height × 4 yields nothing here instead of being read past its
    // end.
    if (offset + kBytesPerPixel > buffer.size()) return std::nullopt;
    return offset;
}
}  // namespace

std::optional<SampledColor> ImageLoader::getPixelColor(int x, int y, bool useFilteredData, bool usePaintRange,
                                                       bool usePosterization) const {
    const auto* buffer = _selectDataSource(useFilteredData, usePaintRange, usePosterization);
    if (!buffer || !_insideCached(x, y)) return std::nullopt;
    const Resolved at = _resolveFilteredCoords(x, y, useFilteredData);
    const auto offset = offsetIn(*buffer, at.x, at.y, at.width);
    if (!offset) return std::nullopt;
    const std::uint8_t* p = buffer->data() + *offset;
    // The raw bytes, alpha included.
    return SampledColor{p[0], p[1], p[2], p[3]};
}

std::optional<SampledColor> ImageLoader::getAveragedColor(int x, int y, int radius, bool useFilteredData,
                                                          bool usePaintRange, bool usePosterization) const {
    const auto* buffer = _selectDataSource(useFilteredData, usePaintRange, usePosterization);
    if (!buffer || !_insideCached(x, y)) return std::nullopt;
    // Radius 0 and 1 both read the single pixel, and that read keeps its alpha. The disc path
    // below always reports alpha 255.
    if (radius <= 1) return getPixelColor(x, y, useFilteredData, usePaintRange, usePosterization);

    const Resolved centre = _resolveFilteredCoords(x, y, useFilteredData);
    int r = radius;
    if (useFilteredData && _filteredWidth) {
        // The disc shrinks with the filtered buffer, but never below one pixel.
        const double scaled = static_cast<double>(radius) * *_filteredWidth / _cachedWidth;
        // Radius 10 with a filtered width of 800 against a cached width of 2000 gives 4. The width
        // ratio alone sets the radius for both axes.
        r = static_cast<int>(std::clamp<long long>(roundHalfAwayFromZero(scaled), 1, radius));
    }
    double sumR = 0, sumG = 0, sumB = 0;
    int count = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            // Keeps the offsets within the disc, rim included. With r = 2 that leaves 13 of the 25
            // offsets.
            if (dx * dx + dy * dy > r * r) continue;
            const int px = centre.x + dx, py = centre.y + dy;
            // Offsets that fall outside the resolved buffer's geometry are skipped instead of
            // clamped, so discs near an edge average fewer pixels.
            if (px < 0 || px >= centre.width || py < 0 || py >= centre.height) continue;
            const auto offset = offsetIn(*buffer, px, py, centre.width);
            if (!offset) continue;
            const std::uint8_t* p = buffer->data() + *offset;
            // Pixels with zero alpha do not count. Any nonzero alpha counts fully, with no
            // weighting.
            if (p[kAlphaOffset] == 0) continue;
            // The channels are summed after conversion to linear light, so the mean is
            // gamma-encoded again only once at the end.
            sumR += color_science::linearFromByte(p[0]);
            sumG += color_science::linearFromByte(p[1]);
            sumB += color_science::linearFromByte(p[2]);
            ++count;
        }
    }
    // Every pixel the disc reached was transparent or out of bounds.
    if (count == 0) return std::nullopt;
    const auto encode = [count](double sum) {
        // The mean is gamma-encoded, scaled to 0–255, rounded half away from zero and clamped into
        // a byte.
        const double value = color_science::srgbGamma(sum / count) * kChannelMax;
        return static_cast<std::uint8_t>(std::clamp<long long>(roundHalfAwayFromZero(value), 0, kChannelMax));
    };
    return SampledColor{encode(sumR), encode(sumG), encode(sumB), kChannelMax};
}

}  // namespace hueloom::imaging
