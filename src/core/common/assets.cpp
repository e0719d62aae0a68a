/*
 * Finds assets compiled into the binary by exact path, scanning detail::kTable in order. It
 * returns the bytes between an entry's begin and end, or those bytes as text.
 */
#include "common/assets.h"

namespace hueloom::assets {

std::optional<std::span<const std::byte>> find(std::string_view path) {
    for (std::size_t i = 0; i < detail::kTableSize; ++i) {
        const auto& entry = detail::kTable[i];
        if (path == entry.path) {
            // The span points into the table's static storage, so nothing is copied.
            return std::span<const std::byte>(reinterpret_cast<const std::byte*>(entry.begin),
                                              static_cast<std::size_t>(entry.end - entry.begin));
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> findText(std::string_view path) {
    auto bytes = find(path);
    if (!bytes) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

}  // namespace hueloom::assets
