/*
 * Writes large pictures of one repeated grey byte for memory tests. writePng and writeTiff stream
 * the same row buffer to libpng or libtiff once per row, so the writer holds only one row however
 * big the picture is. writeLosslessWebp instead fills a libwebp ARGB picture, encodes it into
 * memory and then writes the bytes. writeRgbaPng streams the rows of a given buffer. Each function
 * opens its own file, and on failure releases the library state and closes the file before
 * throwing std::runtime_error.
 */
#include "huge_pictures.h"

#include <png.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace huge_pictures {

namespace {

// Every sample byte takes this value, alpha included in the TIFF and RGBA layouts; a 16-bit sample
// gets it in both of its bytes.
constexpr int kGrey = 0x80;

// The libpng parameters a PngKind maps to; channels and bitDepth together fix the row size in
// bytes.
struct PngLayout {
    int colorType, bitDepth, channels, interlace;
};

PngLayout layoutOf(PngKind kind) {
    switch (kind) {
        case PngKind::Grey8: return {PNG_COLOR_TYPE_GRAY, 8, 1, PNG_INTERLACE_NONE};
        case PngKind::Grey16: return {PNG_COLOR_TYPE_GRAY, 16, 1, PNG_INTERLACE_NONE};
        case PngKind::Rgb8Interlaced: return {PNG_COLOR_TYPE_RGB, 8, 3, PNG_INTERLACE_ADAM7};
        case PngKind::Rgba16: return {PNG_COLOR_TYPE_RGBA, 16, 4, PNG_INTERLACE_NONE};
    }
    // Reached only if kind holds a value outside the four enumerators.
    throw std::logic_error("unknown PNG kind");
}

}  // namespace

void writePng(const std::string& path, int width, int height, PngKind kind) {
    const PngLayout layout = layoutOf(kind);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot create " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to this point, so this branch is the cleanup path for
    // every later libpng call.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);  // one grey compresses well even so, and fast
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), layout.bitDepth,
                 layout.colorType, layout.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Returns 7 for Adam7 and 1 otherwise; libpng takes every full row once per pass and picks out
    // the pixels each pass needs.
    const int passes = png_set_interlace_handling(png);
    // Bytes per row are width × channels × bitDepth / 8. For example, Rgba16 at 8000 wide gives
    // 8000 × 4 × 16 / 8 = 64000 bytes, all kGrey.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * layout.channels * layout.bitDepth / 8, kGrey);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void writeRgbaPng(const std::string& path, const hueloom::imaging::PixelBuffer& picture, bool interlaced) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) throw std::runtime_error("cannot create " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGBA, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        // pixel(0, y) is used as the start of row y, so the buffer's rows must each be width × 4
        // contiguous bytes.
        for (int y = 0; y < picture.height; ++y) png_write_row(png, picture.pixel(0, y));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void writeTiff(const std::string& path, int width, int height) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr) throw std::runtime_error("cannot create " + path);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    // Marks the fourth sample as unassociated alpha, so readers treat it as straight alpha rather
    // than as a colour channel.
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // Each strip of 64 rows is deflated separately, and the loop below writes rows in increasing
    // order as a compressed TIFF needs.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 4, kGrey);
    for (int y = 0; y < height; ++y) {
        // A negative return means libtiff failed; the file is closed before throwing.
        if (TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) < 0) {
            TIFFClose(tiff);
            throw std::runtime_error("cannot write " + path);
        }
    }
    TIFFClose(tiff);
}

void writeLosslessWebp(const std::string& path, int width, int height) {
    WebPConfig config;
    WebPPicture picture;
    // Both init calls check the libwebp ABI and fail on a mismatch.
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) throw std::runtime_error("libwebp version mismatch");
    config.lossless = 1;
    // Method 0 and quality 0 ask lossless encoding for its fastest effort; a single colour
    // compresses well regardless.
    config.method = 0;
    config.quality = 0;
    picture.use_argb = 1;
    picture.width = width;
    picture.height = height;
    if (!WebPPictureAlloc(&picture)) throw std::runtime_error("out of memory for the WebP source");
    // Packed as 0xAARRGGBB, with full alpha and kGrey in each colour channel.
    const uint32_t colour = 0xFF000000u | (kGrey << 16) | (kGrey << 8) | kGrey;
    // Fills argb_stride × height words, which also covers any padding past width in each row.
    for (std::size_t i = 0, n = static_cast<std::size_t>(picture.argb_stride) * height; i < n; ++i) picture.argb[i] = colour;
    WebPMemoryWriter output;
    WebPMemoryWriterInit(&output);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &output;
    const bool encoded = WebPEncode(&config, &picture) != 0;
    WebPPictureFree(&picture);
    // The file is opened only after a successful encode. written stays false if opening fails or
    // the write is short, and the memory writer is cleared before the throw either way.
    std::FILE* file = encoded ? std::fopen(path.c_str(), "wb") : nullptr;
    const bool written = file != nullptr && std::fwrite(output.mem, 1, output.size, file) == output.size;
    if (file != nullptr) std::fclose(file);
    WebPMemoryWriterClear(&output);
    if (!written) throw std::runtime_error("cannot write " + path);
}

}  // namespace huge_pictures
