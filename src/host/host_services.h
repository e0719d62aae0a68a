#pragma once
// The platform services the host offers the application, by name.
#include "platform/platform_services.h"

class QQuickView;

namespace hueloom::host {

// Registers each service on its own; a failure is logged and the rest go on.
void registerPlatformServices(app::PlatformServices& services, QQuickView& window);

}  // namespace hueloom::host
