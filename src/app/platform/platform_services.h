#pragma once
// The platform services the host registers by name (file dialog, file drop,
// version information, preferences store, URL opening, photos to open). Each registration is
// attempted on its own: one that fails is logged and start-up goes on; the
// features that need it then fail when used.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

namespace hueloom::app {

namespace service_names {
inline const QString kFileDrop = QStringLiteral("file_drop");
inline const QString kFileDialog = QStringLiteral("file_dialog");
inline const QString kVersionInfo = QStringLiteral("version_info");
inline const QString kPreferences = QStringLiteral("preferences");
inline const QString kUrlLauncher = QStringLiteral("url_launcher");
inline const QString kOpenFiles = QStringLiteral("open_files");
}  // namespace service_names

class PlatformServices : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<QObject*()>;

    explicit PlatformServices(QObject* parent = nullptr) : QObject(parent) {}

    // Creates the service and keeps it under its name (this object owns it).
    // A factory that throws or returns nothing is logged; false then.
    bool registerService(const QString& name, const Factory& factory);

    QObject* find(const QString& name) const { return _services.value(name); }
    template <typename T>
    T* get(const QString& name) const {
        return qobject_cast<T*>(find(name));
    }

private:
    QHash<QString, QPointer<QObject>> _services;
};

}  // namespace hueloom::app
