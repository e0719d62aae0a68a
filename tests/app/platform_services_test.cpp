// The platform services the main screen calls: a file dialog whose QML cannot
// be loaded is reported (log line, notice) and never crashes the program; the
// real dialog opens and answers; the URL launcher refuses what is not a web page.
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>

#include "log_capture.h"
#include "common/log.h"
#include "platform/file_dialog_service.h"
#include "platform/qml_component_loader.h"
#include "platform/url_launcher.h"
#include "screens/color_picker_view_model.h"
#include "services/preferences_store.h"

using namespace hueloom::app;
using hueloom::test::LogCapture;

namespace {

}  // namespace

// Each case builds its own QQmlEngine and service, so no component or dialog carries over between
// cases. Only dir_ is shared, and it holds the QML files the cases write.
class PlatformServicesTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by writeQml stay on disk for every case
    // and go away when the object is destroyed.
    QTemporaryDir dir_;

    // Writes text into a file of that name inside dir_ and returns its file URL. WriteOnly
    // truncates, so reusing a name replaces the old text, as the data rows below do with
    // BrokenDialog.qml. A failed open returns an empty QUrl.
    QUrl writeQml(const QString& name, const QByteArray& text) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(text);
        return QUrl::fromLocalFile(path);
    }

private slots:
    // Each row pairs broken QML with a fragment of the engine's error text. It is matched with
    // contains, so only that fragment is pinned and not the whole message.
    void brokenDialogComponentIsReportedNotCreated_data() {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a module that is not installed")
            << QByteArray("import QtQuick\nimport Hueloom.NotInstalled\nItem {}\n")
            << QStringLiteral("module \"Hueloom.NotInstalled\" is not installed");
        QTest::newRow("a syntax error") << QByteArray("import QtQuick\nItem { width: }\n") << QStringLiteral("Expected token");
        QTest::newRow("an unknown type") << QByteArray("import QtQuick\nNoSuchDialog {}\n")
                                         << QStringLiteral("NoSuchDialog is not a type");
    }
    // LogCapture starts after the service is built, so only lines from pickImage are counted. The
    // two spies show that a failed creation emits neither imageChosen nor cancelled.
    void brokenDialogComponentIsReportedNotCreated() {
        QFETCH(QByteArray, qml);
        QFETCH(QString, reason);
        const QUrl source = writeQml(QStringLiteral("BrokenDialog.qml"), qml);
        QQmlEngine engine;
        FileDialogService service(engine, source);
        QSignalSpy chosen(&service, &FileDialogService::imageChosen);
        QSignalSpy cancelled(&service, &FileDialogService::cancelled);
        LogCapture log;

        QVERIFY(!service.pickImage(nullptr));
        // QVERIFY2 prints the actual error text on failure, so a changed engine message shows what
        // it became.
        QVERIFY2(service.lastError().contains(reason), qPrintable(service.lastError()));
        // Filtering by the exact prefix counts only this service's creation failures and ignores
        // other lines the engine may log.
        const QStringList lines = log.lines().filter(QStringLiteral("FileDialogService: cannot create the dialog: "));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(reason), qPrintable(lines.first()));
        // An empty children list shows that no partly built dialog object is left parented to the
        // service after the failure.
        QVERIFY(service.children().isEmpty());
        QCOMPARE(chosen.count() + cancelled.count(), 0);

        // Asking again reports again rather than finding a half-made dialog.
        QVERIFY(!service.pickImage(nullptr));
        // Two matching lines prove that the second call tried the load again and logged again,
        // rather than returning false silently.
        QCOMPARE(log.lines().filter(QStringLiteral("FileDialogService: cannot create the dialog: ")).size(), 2);
    }

    // What the painter sees: a notice, and the screen ready for the next try.
    void mainScreenTellsThePainterWhenTheDialogCannotOpen() {
        // The missing import makes creation fail in the same way as the first data row above. Here
        // the check is what the view model does with that failure.
        const QUrl source = writeQml(QStringLiteral("MissingModuleDialog.qml"),
                                     "import QtQuick\nimport Hueloom.NotInstalled\nItem {}\n");
        QQmlEngine engine;
        FileDialogService service(engine, source);
        PreferencesStore store(dir_.filePath(QStringLiteral("preferences.json")));
        ColorPickerViewModel vm;
        // deps is moved into the view model, so every field must be set before setDependencies.
        // The store file and the cache folder both sit under dir_.
        ColorPickerDependencies deps;
        deps.preferences = &store;
        deps.cacheDirectory = dir_.filePath(QStringLiteral("cache"));
        deps.fileDialog = &service;
        vm.setDependencies(std::move(deps));
        QSignalSpy notices(&vm, &ColorPickerViewModel::noticeRequested);
        LogCapture log;

        // One openImage call must give exactly one notice with this fixed text. isLoadingImage
        // must be false afterwards, so a later attempt is not held up by a stale loading state.
        vm.openImage(nullptr);
        QCOMPARE(notices.count(), 1);
        QCOMPARE(notices.first().first().toString(), QStringLiteral("The file dialog could not be opened."));
        QVERIFY(!vm.property("isLoadingImage").toBool());
        // The module name appears in exactly one log line, so the engine's reason reaches the log
        // once in all.
        QCOMPARE(log.lines().filter(QStringLiteral("Hueloom.NotInstalled")).size(), 1);
    }

    // The map passes width 12 as an initial property, and the binding yields answer 6 * 7 = 42.
    // The caller owns made.object, hence the delete. componentLoadError is empty for a loadable
    // file and non-empty for a path that does not exist.
    void componentLoaderCreatesAWorkingComponent() {
        QQmlEngine engine;
        const QUrl source = writeQml(QStringLiteral("Fine.qml"), "import QtQuick\nItem { property int answer: 6 * 7 }\n");
        ComponentResult made = createComponentObject(engine, source, {{QStringLiteral("width"), 12}});
        QVERIFY2(made.object != nullptr, qPrintable(made.error));
        QVERIFY(made.error.isEmpty());
        QCOMPARE(made.object->property("answer").toInt(), 42);
        QCOMPARE(made.object->property("width").toDouble(), 12.0);
        delete made.object;
        QVERIFY(componentLoadError(engine, source).isEmpty());
        QVERIFY(!componentLoadError(engine, QUrl::fromLocalFile(dir_.filePath(QStringLiteral("Absent.qml")))).isEmpty());
    }

    // The application's own dialog, with what install-deps installs: it opens
    // over the window and a cancel comes back as such.
    void realDialogOpensAndCancels() {
        // The window is shown because the dialog opens over view.contentItem(). The service is
        // built on the view's own engine with no source URL, so it loads the application's own
        // dialog.
        QQuickView view;
        view.resize(800, 600);
        view.show();
        FileDialogService service(*view.engine());
        QSignalSpy cancelled(&service, &FileDialogService::cancelled);
        QVERIFY2(service.pickImage(view.contentItem()), qPrintable(service.lastError()));
        // findChild works because the created dialog is parented to the service, the same
        // parenting the broken-component case checks is absent.
        QObject* dialog = service.findChild<QObject*>();
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Open a reference photo"));
        QCOMPARE(dialog->property("nameFilters").toStringList(), FileDialogService::kImageNameFilters);
        // A second dialog is not stacked on the open one.
        QVERIFY(!service.pickImage(view.contentItem()));
        // Invoking reject through the meta-object plays the user's cancel. QTRY_COMPARE waits
        // because cancelled may arrive through the event loop. The final pickImage shows that a
        // new request is accepted once the cancel has come back.
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QTRY_COMPARE(cancelled.count(), 1);
        QVERIFY2(service.pickImage(view.contentItem()), qPrintable(service.lastError()));
    }

    // Each row is a URL that is not a web page: a file URL, a script scheme, another program's
    // scheme, and an empty QUrl.
    void urlLauncherOpensOnlyWebPages_data() {
        QTest::addColumn<QUrl>("url");
        QTest::newRow("a local file") << QUrl(QStringLiteral("file:///etc/passwd"));
        QTest::newRow("a script") << QUrl(QStringLiteral("javascript:alert(1)"));
        QTest::newRow("a program's scheme") << QUrl(QStringLiteral("ssh://example.org"));
        QTest::newRow("not a URL") << QUrl();
    }
    // Each refusal must both return false and write exactly one "refused to open" line, so every
    // refusal leaves a trace in the log.
    void urlLauncherOpensOnlyWebPages() {
        QFETCH(QUrl, url);
        LogCapture log;
        UrlLauncher launcher;
        QVERIFY(!launcher.openUrl(url));
        QCOMPARE(log.lines().filter(QStringLiteral("UrlLauncher: refused to open")).size(), 1);
    }
};

// QTEST_MAIN provides the GUI application that the QQuickView case needs to show a window.
QTEST_MAIN(PlatformServicesTest)
#include "platform_services_test.moc"
