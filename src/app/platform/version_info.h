#pragma once
// The running application's version, as the platform reports it.
#include <QObject>
#include <QString>

namespace hueloom::app {

class VersionInfo : public QObject {
    Q_OBJECT
public:
    explicit VersionInfo(QString version, QObject* parent = nullptr) : QObject(parent), _version(std::move(version)) {}
    // Throws std::runtime_error when the platform gave no version.
    QString version() const;

private:
    QString _version;
};

}  // namespace hueloom::app
