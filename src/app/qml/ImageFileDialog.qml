// The file-open dialog for reference photographs, created by
// FileDialogService over the application window.
import QtQuick
import QtQuick.Dialogs

FileDialog {
    title: qsTr("Open a reference photo")
    fileMode: FileDialog.OpenFile
}
