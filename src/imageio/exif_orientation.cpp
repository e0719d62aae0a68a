/*
 * Finds the orientation tag in raw EXIF data laid out as TIFF. exifOrientation checks the
 * byte-order mark and the magic 42, follows the first directory offset and scans its 12-byte
 * entries. TiffBytes does the endian-aware reads and the bounds checks that end the scan. Any
 * missing or malformed part yields kUpright.
 */
#include "exif_orientation.h"

#include "imaging/orientation.h"

namespace hueloom::imageio {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::size_t kHeaderBytes = 8, kEntryBytes = 12;

// Every read is bounds-checked: the data comes straight from the file.
class TiffBytes {
public:
    TiffBytes(const std::uint8_t* data, std::size_t size, bool bigEndian) : data_(data), size_(size), big_(bigEndian) {}
    // Written as a subtraction so that offset plus count can never overflow.
    bool has(std::size_t offset, std::size_t count) const { return offset <= size_ && count <= size_ - offset; }
    // read checks nothing itself; callers first prove the range, either with has or by the 8-byte
    // header check.
    std::uint32_t read(std::size_t offset, int count) const {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            // Little-endian reads the bytes last to first, so 2A 00 at the offset reads as 42.
            const std::uint32_t byte = data_[offset + (big_ ? i : count - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    bool big_;
};

}  // namespace

int exifOrientation(const std::uint8_t* data, std::size_t size) noexcept {
    if (data == nullptr || size < kHeaderBytes) return imaging::kUpright;
    const bool little = data[0] == 'I' && data[1] == 'I';
    const bool big = data[0] == 'M' && data[1] == 'M';
    if (!little && !big) return imaging::kUpright;
    const TiffBytes tiff(data, size, big);
    if (tiff.read(2, 2) != 42) return imaging::kUpright;
    const std::size_t directory = tiff.read(4, 4);
    if (!tiff.has(directory, 2)) return imaging::kUpright;
    const std::size_t entries = tiff.read(directory, 2);
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = directory + 2 + i * kEntryBytes;
        if (!tiff.has(entry, kEntryBytes)) break;
        if (tiff.read(entry, 2) != kOrientationTag) continue;
        // A SHORT value sits in the first two bytes of the value field at entry+8; any other type
        // counts as damaged.
        if (tiff.read(entry + 2, 2) != kShortType) return imaging::kUpright;
        const std::uint32_t value = tiff.read(entry + 8, 2);
        return value >= 1 && value <= 8 ? static_cast<int>(value) : imaging::kUpright;
    }
    return imaging::kUpright;
}

}  // namespace hueloom::imageio
