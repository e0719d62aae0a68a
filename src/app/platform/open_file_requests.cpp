/*
 * Holds the latest files to open until take() empties them; request() replaces what waits and
 * signals, ignoring an empty list.
 */
#include "platform/open_file_requests.h"

#include <utility>

namespace hueloom::app {

OpenFileRequests::OpenFileRequests(QStringList atStart, QObject* parent)
    : QObject(parent), _pending(std::move(atStart)) {}

void OpenFileRequests::request(const QStringList& files) {
    if (files.isEmpty()) return;
    _pending = files;
    emit requested();
}

QStringList OpenFileRequests::take() { return std::exchange(_pending, {}); }

}  // namespace hueloom::app
