// The `hueloom` program: opens the one window, registers the platform
// services by name, hands the window to the application library and runs
// the main loop. Closing the window ends the program.
//
//   hueloom [PHOTO...]     opens the window showing PHOTO; when a Hueloom
//                          window is open already, that window shows it
//   hueloom --help | --version
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickView>
#include <cstdio>

#include "app_entry.h"
#include "host_services.h"
#include "platform/launch_arguments.h"
#include "platform/open_file_requests.h"
#include "platform/single_instance.h"
#include "platform/window_placement.h"

namespace {
// Fits a 13-inch laptop screen (1280 × 800 and up) with room for the desktop's bars.
constexpr QSize kDefaultWindowSize(1200, 760);
// Below this the side panels and recipe cards no longer fit beside the image.
constexpr QSize kMinimumWindowSize(720, 520);
constexpr int kBadArgumentsStatus = 2;

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Help and version are answered before Qt starts, so they need no display.
std::optional<int> answerWithoutWindow(const hueloom::app::LaunchArguments& launch) {
    using Action = hueloom::app::LaunchArguments::Action;
    switch (launch.action) {
        case Action::showHelp:
            std::fputs(hueloom::app::launchHelpText().toLocal8Bit().constData(), stdout);
            return 0;
        case Action::showVersion:
            std::printf("hueloom %s\n", HUELOOM_VERSION);
            return 0;
        case Action::refuse:
            std::fprintf(stderr, "hueloom: %s\nTry 'hueloom --help'.\n", launch.error.toLocal8Bit().constData());
            return kBadArgumentsStatus;
        case Action::openWindow:
            return std::nullopt;
    }
    return std::nullopt;
}

QString displayName() {
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    return QString::fromLocal8Bit(wayland.isEmpty() ? qgetenv("DISPLAY") : wayland);
}

void bringToFront(QWindow& window) {
    if (window.windowStates().testFlag(Qt::WindowMinimized)) {
        window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    }
    window.raise();
    window.requestActivate();
}
}  // namespace

int main(int argc, char* argv[]) {
    if (const auto status = answerWithoutWindow(hueloom::app::parseLaunchArguments(argumentsOf(argc, argv), {}))) {
        return *status;
    }
    // The picture operations reallocate the same large buffers every time a
    // painter changes a filter setting.
    hueloom::app::prepareProcess();
    QGuiApplication application(argc, argv);
    hueloom::app::configureApplication(application, QStringLiteral(HUELOOM_VERSION));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    // Read again without the options Qt took for itself (-platform, -display …).
    const auto launch = hueloom::app::parseLaunchArguments(QCoreApplication::arguments(), QDir::currentPath());
    if (const auto status = answerWithoutWindow(launch)) return *status;

    // A window is open already: it takes the photos and comes to the front.
    const QString instanceName =
        hueloom::app::SingleInstance::serverName(displayName(), QFileInfo(hueloom::app::WindowPlacement::defaultFilePath()).absolutePath());
    const auto handOver = [&] {
        if (!hueloom::app::SingleInstance::handOver(instanceName, launch.files)) return false;
        qInfo("Host: handed %d file(s) to the running window", static_cast<int>(launch.files.size()));
        return true;
    };
    if (handOver()) return 0;
    // Two programs started at the same moment: the one that could not listen hands over to the other.
    hueloom::app::SingleInstance instance(instanceName);
    if (!instance.listen() && handOver()) return 0;

    QQuickView window;
    window.setTitle(QStringLiteral("Hueloom"));
    window.setMinimumSize(kMinimumWindowSize);
    window.resize(kDefaultWindowSize);
    window.setColor(Qt::black);
    hueloom::app::WindowPlacement placement(hueloom::app::WindowPlacement::defaultFilePath());
    const bool maximized = placement.restore(window);

    hueloom::app::PlatformServices services;
    hueloom::host::registerPlatformServices(services, window, launch.files);

    QObject::connect(&instance, &hueloom::app::SingleInstance::filesHandedOver, &window,
                     [&window, &services](const QStringList& files) {
                         qInfo("Host: a later start handed over %d file(s)", static_cast<int>(files.size()));
                         if (auto* requests = services.get<hueloom::app::OpenFileRequests>(
                                 hueloom::app::service_names::kOpenFiles)) {
                             requests->request(files);
                         }
                         bringToFront(window);
                     });

    if (!hueloom::app::loadApplication(window, services)) return 1;
    QObject::connect(&window, &QWindow::visibleChanged, [&placement](bool visible) {
        if (visible) return;
        qInfo("Host: window closed");
        placement.save(placement.current());
    });
    if (maximized) {
        window.showMaximized();
    } else {
        window.show();
    }
    const int status = application.exec();
    qInfo("Host: main loop ended (%d)", status);
    return status;
}
