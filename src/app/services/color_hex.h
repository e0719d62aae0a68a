#pragma once
// The colour text of notes and of the mentor's context: "#RRGGBB" with
// upper-case digits. Notes are matched to the picked colour by this text, so
// every place that writes or compares one goes through these two functions.
#include <QColor>
#include <QString>

namespace hueloom::app {

// Each channel's 0..1 value × 255, rounded to the nearest integer and clamped
// to 0..255, as two upper-case hex digits, red, green, blue, after a "#".
QString colorToHex(const QColor& color);
// The same for channels given as 0..1 values, which may stray outside that range.
QString colorToHex(double red, double green, double blue);

// An opaque colour from "#RRGGBB" or "RRGGBB" (either case). The first "#"
// anywhere is removed; what is left must be six base-16 digits, otherwise the
// answer is medium grey (#9E9E9E). Never fails.
QColor hexToColor(const QString& text);

inline const QColor kUnreadableHexGrey = QColor(0x9E, 0x9E, 0x9E);

}  // namespace hueloom::app
