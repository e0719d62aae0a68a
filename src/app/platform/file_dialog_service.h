#pragma once
// The file-open dialog for reference images. Shown over the application
// window by the UI engine; the answer arrives as a signal.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

class QQmlEngine;
class QQuickItem;

namespace hueloom::app {

class FileDialogService : public QObject {
    Q_OBJECT
public:
    // Name filter of the image files the application decodes.
    static const QStringList kImageNameFilters;

    // The dialog's QML, compiled into the application's module.
    static const QUrl kDialogSource;

    // `dialogSource` is replaceable so a test can hand it a component that fails to load.
    explicit FileDialogService(QQmlEngine& engine, QUrl dialogSource = kDialogSource, QObject* parent = nullptr);

    // Opens the dialog over `parentItem`; false when the dialog could not be
    // made (the reason is logged and kept in lastError()). Exactly one of
    // imageChosen / cancelled follows a true answer.
    bool pickImage(QQuickItem* parentItem);
    // Why the last pickImage() failed; empty after a success.
    const QString& lastError() const { return _lastError; }
    // A desktop dialog cannot lose its answer when the application stops, so
    // there is never a lost pick to recover.
    QString retrieveLostPick() const { return {}; }

signals:
    void imageChosen(const QString& path);
    void cancelled();

private slots:
    void onAccepted();
    void onRejected();

private:
    QQmlEngine& _engine;
    QUrl _dialogSource;
    QPointer<QObject> _openDialog;
    QString _lastError;
};

}  // namespace hueloom::app
