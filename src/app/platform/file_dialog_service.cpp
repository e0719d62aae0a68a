#include "platform/file_dialog_service.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include "platform/qml_component_loader.h"
#include "services/app_log.h"

namespace hueloom::app {

const QUrl FileDialogService::kDialogSource(QStringLiteral("qrc:/qt/qml/Hueloom/qml/ImageFileDialog.qml"));

namespace {

// Where the dialog module keeps the QML of the dialog it draws itself when
// the platform has none of its own (as under a bare X server). Qt 6.4 opens
// that dialog without checking that it loaded and crashes when it did not
// (for instance without the Qt.labs.folderlistmodel module), so it is
// compiled once beforehand and the dialog is not opened when that fails.
const QString kDrawnDialogResource = QStringLiteral(":/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml");

QString drawnDialogLoadError(QQmlEngine& engine) {
    if (!QFile::exists(kDrawnDialogResource)) return {};
    return componentLoadError(engine, QUrl(QStringLiteral("qrc") + kDrawnDialogResource));
}

}  // namespace

const QStringList FileDialogService::kImageNameFilters = {
    QStringLiteral("Images (*.jpg *.jpeg *.png *.webp *.bmp *.gif *.tif *.tiff *.JPG *.JPEG *.PNG)"),
    QStringLiteral("All files (*)")};

FileDialogService::FileDialogService(QQmlEngine& engine, QUrl dialogSource, QObject* parent)
    : QObject(parent), _engine(engine), _dialogSource(std::move(dialogSource)) {}

bool FileDialogService::pickImage(QQuickItem* parentItem) {
    if (_openDialog) {
        _lastError = QStringLiteral("a file dialog is already open");
        return false;
    }
    QWindow* window = parentItem ? parentItem->window() : nullptr;
    const ComponentResult made = createComponentObject(
        _engine, _dialogSource,
        {{QStringLiteral("nameFilters"), kImageNameFilters},
         {QStringLiteral("parentWindow"), QVariant::fromValue(window)}});
    // The dialog module's own QML is reachable only once the module is loaded,
    // which creating our dialog does.
    const QString error = made.object == nullptr ? made.error : drawnDialogLoadError(_engine);
    if (!error.isEmpty()) {
        delete made.object;
        _lastError = error;
        appLog(QStringLiteral("FileDialogService: cannot create the dialog: %1").arg(error));
        return false;
    }
    _lastError.clear();
    QObject* dialog = made.object;
    dialog->setParent(this);
    _openDialog = dialog;
    connect(dialog, SIGNAL(accepted()), this, SLOT(onAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog, "open");
    appLog(QStringLiteral("FileDialogService: dialog opened"));
    return true;
}

void FileDialogService::onAccepted() {
    if (!_openDialog) return;
    const QUrl chosen = _openDialog->property("selectedFile").toUrl();
    _openDialog->deleteLater();
    _openDialog.clear();
    if (chosen.isLocalFile()) {
        appLog(QStringLiteral("FileDialogService: a file was chosen"));
        emit imageChosen(chosen.toLocalFile());
    } else {
        emit cancelled();
    }
}

void FileDialogService::onRejected() {
    if (!_openDialog) return;
    _openDialog->deleteLater();
    _openDialog.clear();
    appLog(QStringLiteral("FileDialogService: cancelled"));
    emit cancelled();
}

}  // namespace hueloom::app
