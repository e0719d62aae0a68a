#pragma once
// The platform services the host offers the application, by name.
#include <QStringList>

#include "platform/platform_services.h"

class QQuickView;

namespace hueloom::host {

// Registers each service on its own; a failure is logged and the rest go on.
// `filesToOpen`: the photos of the command line, shown once the main screen is.
void registerPlatformServices(app::PlatformServices& services, QQuickView& window, const QStringList& filesToOpen);

}  // namespace hueloom::host
