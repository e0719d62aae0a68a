#include "common/number_format.h"

#include <charconv>
#include <cmath>

namespace hueloom {

// Formats doubles for diagnostics.
std::string formatNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back exactly, so 100
    // becomes "100".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, end);
    // This then makes "100.0"; "1e+20" already has an e and is left as it is.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

}  // namespace hueloom
