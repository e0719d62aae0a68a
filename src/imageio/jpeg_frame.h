#pragma once
// What a JPEG decoder must hold whole. A sequential JPEG whose scans each hold
// every component is decoded a band at a time, already shrunk by the scaled
// DCT; a progressive one (or one whose components come in separate scans)
// makes libjpeg keep every DCT coefficient of the picture until its last
// scan: two bytes for each of the 64 of every block of every component, what
// a tiny file can make hundreds of megabytes.
#include <cstdint>
#include <string>

namespace hueloom::imageio {

// The bytes of coefficients the decoder will hold for the JPEG file at path:
// 0 when it decodes band by band, or when the header cannot be read (the
// decoder then reports the damage itself).
std::int64_t wholeJpegCoefficientBytes(const std::string& path);

}  // namespace hueloom::imageio
