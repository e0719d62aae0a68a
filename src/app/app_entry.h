#pragma once
// The application library's entry point, the one thing the host calls.
#include <QString>

class QGuiApplication;
class QQuickView;

namespace hueloom::app {

class PlatformServices;

// Process-wide settings for a program that runs the picture operations again
// and again: freed picture-sized buffers stay in the process for the next
// operation. Call first thing in main, before any large allocation.
void prepareProcess();

// Names, version and style of the application; call before creating windows.
void configureApplication(QGuiApplication& application, const QString& version);

// Installs the debug log, the application's services and its root object
// (`HueloomApp`, starting on the splash screen) into the view. False when the
// root object could not be loaded (the errors are logged).
bool loadApplication(QQuickView& view, PlatformServices& platform);

}  // namespace hueloom::app
