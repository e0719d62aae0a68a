#pragma once
// Photographs the painter asked to open from outside the window: on the
// command line, or handed over by a later start (SingleInstance). A request
// waits here until the main screen is shown and takes it, so a photo given at
// start survives the splash and the introduction.
#include <QObject>
#include <QStringList>

namespace hueloom::app {

class OpenFileRequests : public QObject {
    Q_OBJECT
public:
    explicit OpenFileRequests(QStringList atStart = {}, QObject* parent = nullptr);

    // A newer request replaces one not yet taken: the painter's latest choice counts.
    void request(const QStringList& files);
    // The files of the waiting request, which is then done; empty when none waits.
    QStringList take();
    bool hasPending() const { return !_pending.isEmpty(); }

signals:
    void requested();

private:
    QStringList _pending;
};

}  // namespace hueloom::app
