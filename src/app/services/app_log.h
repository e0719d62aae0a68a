#pragma once
// The application's debug log. Lines from the core (hueloom::log) and Qt's own
// messages (QML warnings included) all end here: one plain line each on
// standard error, so a painter's bug report carries one readable stream.
#include <QString>

namespace hueloom::app {

// Sends the core's log and Qt's messages to standard error as plain lines. Call once at start.
void installAppLog();

// Writes one line; embedded line breaks are folded so each event stays one line.
void appLog(const QString& line);

}  // namespace hueloom::app
