#pragma once
// How a recipe's quality rating is shown: as stars or as an emoji.
#include <QString>

namespace hueloom::app {

enum class QualityDisplayMode { stars, emoji };

// "stars" or "emoji".
QString qualityDisplayModeName(QualityDisplayMode mode);
// The mode of that name; any other text is `stars`.
QualityDisplayMode qualityDisplayModeFromName(const QString& name);

}  // namespace hueloom::app
