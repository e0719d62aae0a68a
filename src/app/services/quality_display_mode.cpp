/*
 * Converts a quality display mode to and from its stored name; any unrecognised name, including an
 * empty one, falls back to stars.
 */
#include "services/quality_display_mode.h"

namespace hueloom::app {

QString qualityDisplayModeName(QualityDisplayMode mode) {
    return mode == QualityDisplayMode::emoji ? QStringLiteral("emoji") : QStringLiteral("stars");
}

QualityDisplayMode qualityDisplayModeFromName(const QString& name) {
    return name == QLatin1String("emoji") ? QualityDisplayMode::emoji : QualityDisplayMode::stars;
}

}  // namespace hueloom::app
