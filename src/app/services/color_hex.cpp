#include "services/color_hex.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace hueloom::app {

namespace {
constexpr int kDigitsPerColour = 6;

QString channelDigits(double unit) {
    const long rounded = std::lround(unit * 255.0);
    const int clamped = static_cast<int>(std::clamp(rounded, 0L, 255L));
    return QStringLiteral("%1").arg(clamped, 2, 16, QLatin1Char('0')).toUpper();
}
}  // namespace

QString colorToHex(double red, double green, double blue) {
    return QLatin1Char('#') + channelDigits(red) + channelDigits(green) + channelDigits(blue);
}

QString colorToHex(const QColor& color) {
    // The floating channels keep what an 8-bit channel would already have rounded away.
    const QColor rgb = color.toRgb();
    return colorToHex(rgb.redF(), rgb.greenF(), rgb.blueF());
}

QColor hexToColor(const QString& text) {
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0) digits.remove(hash, 1);
    if (digits.size() != kDigitsPerColour) return kUnreadableHexGrey;
    // toUInt would accept a leading sign or "0x"; only the sixteen digits count here.
    const bool allHex = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()) != 0; });
    if (!allHex) return kUnreadableHexGrey;
    const uint value = digits.toUInt(nullptr, 16);
    return QColor(static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>(value & 0xFF));
}

}  // namespace hueloom::app
