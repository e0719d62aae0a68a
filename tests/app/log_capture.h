#pragma once
// Collects the debug log's lines while it lives, so a test can check what a
// painter's log would say. Lines may arrive from worker threads.
#include <QString>
#include <QStringList>
#include <mutex>
#include <string_view>

#include "common/log.h"

namespace hueloom::test {

class LogCapture {
public:
    LogCapture() {
        hueloom::log::setSink([this](std::string_view line) {
            std::lock_guard lock(_mutex);
            _lines.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
        });
    }
    ~LogCapture() { hueloom::log::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    // How many lines begin with `prefix`.
    int count(const QString& prefix) const {
        int n = 0;
        for (const QString& line : lines()) n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }
    bool contains(const QString& text) const {
        for (const QString& line : lines()) {
            if (line.contains(text)) return true;
        }
        return false;
    }

private:
    mutable std::mutex _mutex;
    QStringList _lines;
};

}  // namespace hueloom::test
