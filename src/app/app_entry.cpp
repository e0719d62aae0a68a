/*
 * Three steps the host runs in this order at start: prepareProcess before any large allocation,
 * configureApplication before windows exist, then loadApplication into a view. Configuration sets
 * the names, the locale, the Material style and the theme's colours. Loading builds AppServices,
 * hands it to the root QML object as its `services` property and reports whether that object
 * loaded.
 */
#include "app_entry.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickView>

#include "common/memory_reuse.h"
#include "services/app_log.h"
#include "services/app_services.h"
#include "services/web_service_config.h"
#include "theme/app_theme.h"

namespace hueloom::app {

namespace {
const QString kRootUrl = QStringLiteral("qrc:/qt/qml/Hueloom/qml/HueloomApp.qml");
const QString kModuleImportPath = QStringLiteral("qrc:/qt/qml");
}  // namespace

void prepareProcess() { keepFreedMemoryForReuse(); }

void configureApplication(QGuiApplication& application, const QString& version) {
    installAppLog();
    application.setApplicationName(QStringLiteral("hueloom"));
    application.setApplicationDisplayName(QStringLiteral("Hueloom"));
    application.setApplicationVersion(version);
    // The one supported locale: texts are English and numbers are written the US way.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Controls take the Material style in AppTheme's colours, also those Qt
    // creates itself outside the application's items (the file dialog).
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const ThemeColors theme = buildAppTheme();
    // Each name and value the theme yields goes into the process environment, where the Material
    // style reads its colours, so this has to come before any control is created.
    for (const auto& [name, value] : materialStyleEnvironment(theme)) qputenv(name.constData(), value);
    QGuiApplication::setPalette(applicationPalette(theme));
}

bool loadApplication(QQuickView& view, PlatformServices& platform) {
    QQmlEngine& engine = *view.engine();
    engine.addImportPath(kModuleImportPath);
    // The view is the parent, so the services live and die with the window.
    auto* services = new AppServices(platform, WebServiceConfig::loadFrom(WebServiceConfig::defaultFolder()), &view);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // Given as an initial property, the services are already there when the root object is
    // created, before its bindings first run.
    view.setInitialProperties({{QStringLiteral("services"), QVariant::fromValue(services)}});
    view.setSource(QUrl(kRootUrl));
    // On failure every QML error is logged with the root's name in front and the caller gets
    // false.
    if (view.status() != QQuickView::Ready) {
        for (const QQmlError& error : view.errors()) appLog(QStringLiteral("HueloomApp: ") + error.toString());
        return false;
    }
    return true;
}

}  // namespace hueloom::app
