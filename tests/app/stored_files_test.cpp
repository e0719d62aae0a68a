// The per-user files survive a writer killed at any moment and a write that
// fails: each is written by its real writer in a child process
// (hueloom_stored_file_writer), killed with SIGKILL at random moments or held
// to a small file-size limit, and read back by the real reader.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <random>
#include <thread>

namespace {

constexpr int kKillsPerKind = 80;
constexpr int kLongestDelayMicroseconds = 30000;
// Every B content is far larger, so its write fails part-way.
constexpr int kFileSizeLimitBytes = 4096;
constexpr int kProcessWaitMs = 30000;

QString targetIn(const QTemporaryDir& dir, const QString& kind) {
    // The generation cache's files live in a folder; the others share one file.
    return kind == QLatin1String("generation-cache") ? dir.path() : dir.filePath(QStringLiteral("preferences.json"));
}

QByteArray runWriter(const QStringList& arguments, int* exitCode = nullptr) {
    QProcess writer;
    writer.start(QStringLiteral(HUELOOM_STORED_FILE_WRITER), arguments);
    if (!writer.waitForFinished(kProcessWaitMs)) return "timed out";
    if (exitCode != nullptr) *exitCode = writer.exitCode();
    return writer.readAllStandardOutput().trimmed();
}

}  // namespace

class StoredFilesTest : public QObject {
    Q_OBJECT

private slots:
    void aKilledWriterLeavesTheOldOrTheNewContent_data() { addKinds(); }
    void aKilledWriterLeavesTheOldOrTheNewContent() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString target = targetIn(dir, kind);
        std::mt19937 random(static_cast<unsigned>(qHash(kind)));
        int seen[2] = {0, 0};
        for (int kill = 0; kill < kKillsPerKind; ++kill) {
            QProcess writer;
            writer.start(QStringLiteral(HUELOOM_STORED_FILE_WRITER), {kind, target, QStringLiteral("loop")});
            QVERIFY2(writer.waitForReadyRead(kProcessWaitMs), "the writer did not start");
            QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % kLongestDelayMicroseconds));
            ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(kProcessWaitMs));

            const QByteArray content = runWriter({kind, target, QStringLiteral("check")});
            QVERIFY2(content == "A" || content == "B",
                     qPrintable(QStringLiteral("kill %1 left %2").arg(kill).arg(QString::fromUtf8(content))));
            ++seen[content == "B" ? 1 : 0];
        }
        qInfo("%s: %d kills left the old content, %d the new", qPrintable(kind), seen[0], seen[1]);
    }

    void aFailedWriteKeepsThePreviousContentAndSaysSo_data() { addKinds(); }
    void aFailedWriteKeepsThePreviousContentAndSaysSo() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString target = targetIn(dir, kind);
        int exitCode = -1;
        runWriter({kind, target, QStringLiteral("write-a")}, &exitCode);
        QCOMPARE(exitCode, 0);
        const QByteArray report =
            runWriter({kind, target, QStringLiteral("write-b"), QString::number(kFileSizeLimitBytes)}, &exitCode);
        QCOMPARE(exitCode, 3);
        QVERIFY2(report.startsWith("failed: ") && report.contains("too large"), report.constData());
        QCOMPARE(runWriter({kind, target, QStringLiteral("check")}), QByteArray("A"));
        // Nothing half-written is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

private:
    static void addKinds() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"preferences", "palettes", "generation-cache"}) QTest::newRow(kind) << QString::fromLatin1(kind);
    }
};

QTEST_GUILESS_MAIN(StoredFilesTest)
#include "stored_files_test.moc"
