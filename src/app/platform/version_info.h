#pragma once
// The running application's version, as the platform reports it.
#include <QObject>
#include <QString>

namespace hueloom::app {

class VersionInfo : public QObject {
    Q_OBJECT
public:
    explicit VersionInfo(QString version, QObject* parent = nullptr) : QObject(parent), version_(std::move(version)) {}
    // Throws std::runtime_error when the platform gave no version.
    QString version() const;

private:
    QString version_;
};

}  // namespace hueloom::app
