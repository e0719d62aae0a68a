/*
 * Builds each service from its factory; a thrown standard exception or a null result is logged and
 * gives false.
 */
#include "platform/platform_services.h"

#include <exception>

#include "services/app_log.h"

namespace hueloom::app {

bool PlatformServices::registerService(const QString& name, const Factory& factory) {
    QObject* service = nullptr;
    try {
        service = factory();
    } catch (const std::exception& error) {
        appLog(QStringLiteral("PlatformServices: registering \"%1\" failed: %2").arg(name, QString::fromUtf8(error.what())));
        return false;
    }
    if (!service) {
        appLog(QStringLiteral("PlatformServices: registering \"%1\" failed: no service was created").arg(name));
        return false;
    }
    // Parented here, so this object owns it; reusing a name replaces the entry.
    service->setParent(this);
    _services.insert(name, service);
    return true;
}

}  // namespace hueloom::app
