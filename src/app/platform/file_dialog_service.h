#pragma once
// The file-open dialog for reference images. Shown over the application
// window by the UI engine; the answer arrives as a signal.
#include <QObject>
#include <QPointer>
#include <QStringList>

class QQmlEngine;
class QQuickItem;

namespace hueloom::app {

class FileDialogService : public QObject {
    Q_OBJECT
public:
    // Name filter of the image files the application decodes.
    static const QStringList kImageNameFilters;

    FileDialogService(QQmlEngine& engine, QObject* parent = nullptr);

    // Opens the dialog over `parentItem`; false when the dialog could not be made.
    // Exactly one of imageChosen / cancelled follows a true answer.
    bool pickImage(QQuickItem* parentItem);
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
    QPointer<QObject> _openDialog;
};

}  // namespace hueloom::app
