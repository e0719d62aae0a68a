// The `hueloom` program: opens the one window, registers the platform
// services by name, hands the window to the application library and runs
// the main loop. Closing the window ends the program.
#include <QGuiApplication>
#include <QQuickView>

#include "app_entry.h"
#include "host_services.h"

namespace {
// Fits a 13-inch laptop screen (1280 × 800 and up) with room for the desktop's bars.
constexpr QSize kDefaultWindowSize(1200, 760);
// Below this the side panels and recipe cards no longer fit beside the image.
constexpr QSize kMinimumWindowSize(720, 520);
}  // namespace

int main(int argc, char* argv[]) {
    // The picture operations reallocate the same large buffers every time a
    // painter changes a filter setting.
    hueloom::app::prepareProcess();
    QGuiApplication application(argc, argv);
    hueloom::app::configureApplication(application, QStringLiteral(HUELOOM_VERSION));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    QQuickView window;
    window.setTitle(QStringLiteral("Hueloom"));
    window.setMinimumSize(kMinimumWindowSize);
    window.resize(kDefaultWindowSize);
    window.setColor(Qt::black);

    hueloom::app::PlatformServices services;
    hueloom::host::registerPlatformServices(services, window);

    if (!hueloom::app::loadApplication(window, services)) return 1;
    QObject::connect(&window, &QWindow::visibleChanged, [](bool visible) {
        if (!visible) qInfo("Host: window closed");
    });
    window.show();
    const int status = application.exec();
    qInfo("Host: main loop ended (%d)", status);
    return status;
}
