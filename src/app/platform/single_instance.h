#pragma once
// One Hueloom window per desktop: the first program listens on a local
// socket; a later start hands its photographs to it and ends, so "Open with
// Hueloom" in a file manager shows the photo in the window already open.
//
// The message is one line of JSON, {"files": [absolute paths]}, answered by
// the line "ok" once the running program has taken the files.
#include <QLocalServer>
#include <QObject>
#include <QStringList>

namespace hueloom::app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // A hand-over that takes longer than this is given up and the program starts on its own.
    static constexpr int kHandOverLimitMs = 3000;
    // A message larger than this is not a list of paths.
    static constexpr qint64 kMaxMessageBytes = 1 << 20;

    // The socket of one desktop session (the display) and one configuration
    // folder, in the user's runtime folder: programs on another display, or
    // with settings of their own, are separate windows.
    static QString serverName(const QString& display, const QString& configFolder);

    // Hands the files (none: the window just comes to the front) to a running
    // program. True when it has taken them; false when none runs or it did not
    // answer in time.
    static bool handOver(const QString& serverName, const QStringList& files, int limitMs = kHandOverLimitMs);

    explicit SingleInstance(QString serverName, QObject* parent = nullptr);

    // Starts taking hand-overs. A socket left behind by a program that ended
    // without removing it is replaced; one another program listens on is
    // left alone. False (logged) when this program does not listen.
    bool listen();

signals:
    // A later start's files, possibly none.
    void filesHandedOver(const QStringList& files);

private:
    void _accept();

    QLocalServer _server;
    QString _serverName;
};

}  // namespace hueloom::app
