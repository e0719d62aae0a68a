#include "platform/file_dialog_service.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include "services/app_log.h"

namespace hueloom::app {

namespace {
constexpr auto kDialogSource = R"(import QtQuick
import QtQuick.Dialogs
FileDialog {
    title: "Open a reference photo"
    fileMode: FileDialog.OpenFile
}
)";
}  // namespace

const QStringList FileDialogService::kImageNameFilters = {
    QStringLiteral("Images (*.jpg *.jpeg *.png *.webp *.bmp *.gif *.tif *.tiff *.JPG *.JPEG *.PNG)"),
    QStringLiteral("All files (*)")};

FileDialogService::FileDialogService(QQmlEngine& engine, QObject* parent) : QObject(parent), _engine(engine) {}

bool FileDialogService::pickImage(QQuickItem* parentItem) {
    if (_openDialog) return false;
    QQmlComponent component(&_engine);
    component.setData(kDialogSource, QUrl(QStringLiteral("hueloom:file_dialog.qml")));
    QObject* dialog = component.createWithInitialProperties(
        {{QStringLiteral("nameFilters"), kImageNameFilters},
         {QStringLiteral("parentWindow"), QVariant::fromValue(static_cast<QWindow*>(parentItem ? parentItem->window() : nullptr))}});
    if (!dialog) {
        appLog(QStringLiteral("FileDialogService: cannot create the dialog: %1").arg(component.errorString()));
        return false;
    }
    dialog->setParent(this);
    _openDialog = dialog;
    connect(dialog, SIGNAL(accepted()), this, SLOT(onAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(onRejected()));
    QMetaObject::invokeMethod(dialog, "open");
    return true;
}

void FileDialogService::onAccepted() {
    if (!_openDialog) return;
    const QUrl chosen = _openDialog->property("selectedFile").toUrl();
    _openDialog->deleteLater();
    _openDialog.clear();
    if (chosen.isLocalFile()) {
        emit imageChosen(chosen.toLocalFile());
    } else {
        emit cancelled();
    }
}

void FileDialogService::onRejected() {
    if (!_openDialog) return;
    _openDialog->deleteLater();
    _openDialog.clear();
    emit cancelled();
}

}  // namespace hueloom::app
