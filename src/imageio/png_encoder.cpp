/*
 * Encodes a buffer to PNG bytes in memory through libpng, which reports errors by longjmp. State
 * that must survive the jump lives in PngEncode. encodeRows is the only function that calls
 * setjmp, and encodePng turns its false result into a std::runtime_error carrying the message
 * onError saved.
 */
#include "png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>

namespace hueloom::imageio {

namespace {

// A middle setting: PNG output of a filter is written once and read rarely.
constexpr int kCompressionLevel = 6;

// What the encode changes, kept out of the function that calls setjmp.
struct PngEncode {
    std::string bytes;
    std::string error;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngEncode() { png_destroy_write_struct(&png, &info); }
};

void onError(png_structp png, png_const_charp message) {
    static_cast<PngEncode*>(png_get_error_ptr(png))->error = message;
    // Control returns to the setjmp in encodeRows, which then returns false.
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    static_cast<PngEncode*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), length);
}

// The output is a string in memory, so a flush has nothing to do.
void flushNothing(png_structp) {}

bool encodeRows(PngEncode& encode, const imaging::PixelBuffer& image) {
    if (setjmp(png_jmpbuf(encode.png))) return false;
    png_set_write_fn(encode.png, &encode, appendBytes, flushNothing);
    png_set_compression_level(encode.png, kCompressionLevel);
    png_set_IHDR(encode.png, encode.info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(encode.png, encode.info);
    // Rows go top to bottom, each read from pixel(0, y) as width × 4 contiguous bytes to match the
    // 8-bit RGBA header.
    for (int y = 0; y < image.height; ++y) png_write_row(encode.png, image.pixel(0, y));
    png_write_end(encode.png, encode.info);
    return true;
}

}  // namespace

std::string encodePng(const imaging::PixelBuffer& image) {
    PngEncode encode;
    encode.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encode, onError, onWarning);
    if (encode.png != nullptr) encode.info = png_create_info_struct(encode.png);
    // If the write struct cannot be created, info stays null, so both failures report out of
    // memory.
    if (encode.info == nullptr) throw std::runtime_error("out of memory");
    if (!encodeRows(encode, image)) throw std::runtime_error("the PNG encoder failed (" + encode.error + ")");
    return std::move(encode.bytes);
}

}  // namespace hueloom::imageio
