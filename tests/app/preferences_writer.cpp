// Rewrites one preferences file for ever, alternating two large payloads, so
// that a test can kill it at an arbitrary moment of a write. Prints "ready"
// once the first write has reached the disk.
#include <QCoreApplication>
#include <cstdio>

#include "services/preferences_store.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: hueloom_preferences_writer FILE PAYLOAD_BYTES\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const qsizetype payloadBytes = QByteArray(argv[2]).toLongLong();
    hueloom::app::PreferencesStore store(path);
    for (long round = 0;; ++round) {
        const QChar letter = round % 2 == 0 ? QLatin1Char('a') : QLatin1Char('b');
        store.setString(QStringLiteral("payload"), QString(payloadBytes, letter));
        store.setInt(QStringLiteral("round"), round);
        if (round == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
