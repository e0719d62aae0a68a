/*
 * An asset table with no entries, for builds without embedded assets.
 */
#include "common/assets.h"

namespace hueloom::assets::detail {
const Entry kTable[] = {{"", nullptr, nullptr}};
const std::size_t kTableSize = 0;
}  // namespace hueloom::assets::detail
