#include "png_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <vector>

#include "exif_orientation.h"
#include "imaging/downsampling.h"
#include "imaging/orientation.h"
#include "imaging/row_reducer.h"
#include "read_failure.h"

namespace hueloom::imageio {

namespace {

constexpr std::size_t kSignatureBytes = 8;
// Ancillary chunks (text, profiles) beyond this are dropped rather than held.
constexpr png_alloc_size_t kMaxChunkBytes = 8u * 1024 * 1024;
constexpr int kTruncated = 1;

// Everything the decode changes lives here, outside the function that calls
// setjmp, so its values are well defined after libpng jumps back on an error.
struct PngDecode {
    std::FILE* file = nullptr;
    std::string error;
    bool truncated = false;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    std::vector<png_byte> row;
    std::optional<imaging::RowReducer> reducer;
    int orientation = imaging::kUpright;
    long long width = 0, height = 0;

    ~PngDecode() { png_destroy_read_struct(&png, &info, &endInfo); }
};

PngDecode& decodeOf(png_structp png) { return *static_cast<PngDecode*>(png_get_error_ptr(png)); }

void onError(png_structp png, png_const_charp message) {
    decodeOf(png).error = message;
    png_longjmp(png, 1);
}

// Damage that matters ends in an error; a warning alone changes nothing.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, png_size_t length) {
    PngDecode& decode = *static_cast<PngDecode*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, decode.file) != length) {
        decode.truncated = true;
        png_error(png, "the file is cut off (truncated)");
    }
}

void readOrientation(PngDecode& decode, png_infop info) {
    png_uint_32 size = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(decode.png, info, &size, &exif) != 0 && exif != nullptr) {
        decode.orientation = exifOrientation(exif, size);
    }
}

// Asks libpng for 8-bit RGBA rows whatever the file stores.
void requestRgba8(png_structp png, png_infop info) {
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
}

// Rows of an interlaced file come pass by pass, each pass a sparse grid of
// the picture; the reducer takes the pixels wherever they land.
void readPasses(PngDecode& decode) {
    const auto width = static_cast<png_uint_32>(decode.width);
    const auto height = static_cast<png_uint_32>(decode.height);
    const bool interlaced = png_get_interlace_type(decode.png, decode.info) == PNG_INTERLACE_ADAM7;
    if (!interlaced) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(decode.png, decode.row.data(), nullptr);
            decode.reducer->addRow(static_cast<int>(y), decode.row.data());
        }
        return;
    }
    for (int pass = 0; pass < 7; ++pass) {
        const png_uint_32 columns = PNG_PASS_COLS(width, pass);
        const png_uint_32 rows = PNG_PASS_ROWS(height, pass);
        if (columns == 0 || rows == 0) continue;  // libpng skips empty passes
        for (png_uint_32 r = 0; r < rows; ++r) {
            png_read_row(decode.png, decode.row.data(), nullptr);
            const png_uint_32 y = PNG_PASS_START_ROW(pass) + (r << PNG_PASS_ROW_SHIFT(pass));
            decode.reducer->addPixels(static_cast<int>(y), static_cast<int>(PNG_PASS_START_COL(pass)),
                                      1 << PNG_PASS_COL_SHIFT(pass), decode.row.data(), static_cast<int>(columns));
        }
    }
}

// Returns false when libpng reported an error (in decode.error). Holds no
// object with a destructor, since libpng leaves it by longjmp.
bool readHeader(PngDecode& decode) {
    if (setjmp(png_jmpbuf(decode.png))) return false;
    png_read_info(decode.png, decode.info);
    decode.width = png_get_image_width(decode.png, decode.info);
    decode.height = png_get_image_height(decode.png, decode.info);
    readOrientation(decode, decode.info);
    return true;
}

bool readPixels(PngDecode& decode) {
    if (setjmp(png_jmpbuf(decode.png))) return false;
    requestRgba8(decode.png, decode.info);
    png_read_update_info(decode.png, decode.info);
    if (png_get_rowbytes(decode.png, decode.info) != static_cast<png_size_t>(decode.width) * imaging::kBytesPerPixel) {
        png_error(decode.png, "unexpected row layout");
    }
    readPasses(decode);
    return true;
}

// What follows the pixels (an eXIf chunk may) is read, but a damaged or
// missing end no longer matters once every row is in.
void readEnd(PngDecode& decode) {
    if (setjmp(png_jmpbuf(decode.png))) return;
    png_read_end(decode.png, decode.endInfo);
    readOrientation(decode, decode.endInfo);
}

[[noreturn]] void failDecode(const std::string& path, const PngDecode& decode) {
    if (decode.truncated) failToOpen(path, "the file is cut off (truncated)");
    failToOpen(path, "the image data is broken (" + decode.error + ")");
}

std::uint32_t littleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

std::optional<long> pngInsideIcon(std::FILE* file) {
    // Header: reserved 0, type 1 (icon) or 2 (cursor), count; then 16-byte
    // entries whose last four bytes are the image's offset.
    constexpr int kHeaderBytes = 6, kEntryBytes = 16, kOffsetInEntry = 12;
    unsigned char head[kHeaderBytes + kEntryBytes] = {};
    std::rewind(file);
    const std::size_t read = std::fread(head, 1, sizeof head, file);
    std::rewind(file);
    const std::uint32_t type = littleEndian(head + 2, 2);
    if (read != sizeof head || littleEndian(head, 2) != 0 || (type != 1 && type != 2) || littleEndian(head + 4, 2) == 0) {
        return std::nullopt;
    }
    const long offset = static_cast<long>(littleEndian(head + kHeaderBytes + kOffsetInEntry, 4));
    png_byte signature[kSignatureBytes] = {};
    const bool isPng = std::fseek(file, offset, SEEK_SET) == 0 &&
                       std::fread(signature, 1, kSignatureBytes, file) == kSignatureBytes &&
                       png_sig_cmp(signature, 0, kSignatureBytes) == 0;
    std::rewind(file);
    return isPng ? std::optional<long>(offset) : std::nullopt;
}

bool isPngFile(std::FILE* file) {
    png_byte signature[kSignatureBytes] = {};
    std::rewind(file);
    const std::size_t read = std::fread(signature, 1, kSignatureBytes, file);
    std::rewind(file);
    return read == kSignatureBytes && png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

imaging::PixelBuffer decodePng(const std::string& path, std::FILE* file, long start) {
    PngDecode decode;
    decode.file = file;
    if (std::fseek(file, start, SEEK_SET) != 0) failToOpen(path, "the file is cut off (truncated)");
    decode.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decode, onError, onWarning);
    if (decode.png == nullptr) failToOpen(path, "out of memory");
    decode.info = png_create_info_struct(decode.png);
    decode.endInfo = png_create_info_struct(decode.png);
    if (decode.info == nullptr || decode.endInfo == nullptr) failToOpen(path, "out of memory");
    png_set_read_fn(decode.png, &decode, readBytes);
    // The header's size is checked by us, with our own wording, not libpng's.
    png_set_user_limits(decode.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(decode.png, kMaxChunkBytes);

    if (!readHeader(decode)) failDecode(path, decode);
    checkSourceSize(path, decode.width, decode.height);
    const imaging::ImageSize stored{static_cast<int>(decode.width), static_cast<int>(decode.height)};
    // The cap applies to the upright picture; it shrinks the same either way
    // round, so the stored picture is reduced and turned afterwards.
    const bool swapped = imaging::orientationSwapsSides(decode.orientation);
    const imaging::ImageSize upright = swapped ? imaging::ImageSize{stored.height, stored.width} : stored;
    const imaging::ImageSize target = imaging::downsampledSize(upright);
    decode.reducer.emplace(stored, swapped ? imaging::ImageSize{target.height, target.width} : target);
    decode.row.resize(static_cast<std::size_t>(decode.width) * imaging::kBytesPerPixel);

    if (!readPixels(decode)) failDecode(path, decode);
    readEnd(decode);
    return imaging::applyOrientation(decode.reducer->finish(), decode.orientation);
}

}  // namespace hueloom::imageio
