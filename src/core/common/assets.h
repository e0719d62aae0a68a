#pragma once
// The asset store: data files shipped inside the binary (the paint catalogue,
// the pigment data, the network weights). Read-only, valid for the whole run.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace hueloom::assets {

namespace detail {
struct Entry {
    const char* path;
    const unsigned char* begin;
    const unsigned char* end;
};
extern const Entry kTable[];
extern const std::size_t kTableSize;
}  // namespace detail

// The bytes shipped under `path` (e.g. "assets/paint_mixer_weights.bin"),
// or nothing when no such asset was compiled in.
std::optional<std::span<const std::byte>> find(std::string_view path);

// The same bytes as text; nothing when absent.
std::optional<std::string_view> findText(std::string_view path);

}  // namespace hueloom::assets
