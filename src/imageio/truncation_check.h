#pragma once
// Some of Qt's decoders hand back a picture from a cut-off file, padding the
// missing part with grey or black and only printing a warning. These checks
// recognise such files from their structure before decoding. A JPEG cut
// short and given an end marker again is not caught: only decoding its
// entropy-coded data would tell, and an interrupted copy or download never
// writes that marker.
#include <QByteArray>
#include <QString>

namespace hueloom::imageio {

// True when the file of the given format (as QImageReader names it) visibly
// ends early: a JPEG without its end marker after the last scan, a GIF without
// its trailer, a BMP shorter than its pixel array. Other formats report
// truncation themselves and always pass here.
bool looksTruncated(const QString& path, const QByteArray& format);

}  // namespace hueloom::imageio
