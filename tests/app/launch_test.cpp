// Starting `hueloom`: its command line, the hand-over of photos from a later
// start to the running program over a real local socket, and the requests
// waiting for the main screen.
#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "log_capture.h"
#include "platform/launch_arguments.h"
#include "platform/open_file_requests.h"
#include "platform/single_instance.h"

using namespace hueloom::app;
using hueloom::test::LogCapture;
using Action = LaunchArguments::Action;

// Lets the Action enum be a data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(LaunchArguments::Action)

namespace {

// Runs a blocking hand-over on a thread of its own while the test's event
// loop serves the listening side; true when it was taken.
bool handOverFromAnotherThread(const QString& name, const QStringList& files) {
    // −1 means not finished, 1 taken, 0 refused. It is atomic because the worker writes it while
    // the test thread polls it.
    std::atomic<int> result{-1};
    // handOver blocks, and the listening SingleInstance lives on this thread. It can only answer
    // while qWaitFor spins this thread's event loop, so the hand-over runs elsewhere.
    QThread* thread = QThread::create([&] { result = SingleInstance::handOver(name, files, 2000) ? 1 : 0; });
    thread->start();
    // 5000 ms is longer than the hand-over's own 2000 ms timeout, so a hung exchange still lets
    // the thread finish.
    const bool finished = QTest::qWaitFor([&] { return result != -1; }, 5000);
    // The lambda holds result by reference, so the thread must have ended before the function
    // returns and result goes away.
    thread->wait();
    delete thread;
    return finished && result == 1;
}

// The socket file a program leaves behind when it dies while listening:
// bound, then closed without being removed.
bool leaveDeadSocket(const QString& path) {
    // Uses the plain socket API so the file is bound and then closed without unlink, leaving a
    // socket file with no listener.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    // sun_path must also hold the terminating NUL. address{} zeroes it, so copying only the bytes
    // still leaves the path terminated.
    if (bytes.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) return false;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    // Binding creates the file; success also requires that it is really there.
    return bound && QFile::exists(path);
}

}  // namespace

class LaunchTest : public QObject {
    Q_OBJECT

private:
    // Socket files live in a temporary directory owned by the test object. Names s1, s2, … from
    // the counter keep tests from sharing a socket.
    QTemporaryDir dir_;
    int socketCount_ = 0;
    QString freshSocketName() { return dir_.filePath(QStringLiteral("s%1").arg(++socketCount_)); }

private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("error");
        // The parser is given /home/painter/pictures as the working directory, so sky.jpg becomes
        // /home/painter/pictures/sky.jpg and ../studies/./sea.png becomes
        // /home/painter/studies/sea.png.
        const QString home = QStringLiteral("/home/painter");
        QTest::newRow("nothing: the window") << QStringList{} << Action::openWindow << QStringList{} << QString();
        QTest::newRow("a relative photo becomes absolute")
            << QStringList{QStringLiteral("sky.jpg")} << Action::openWindow
            << QStringList{home + QStringLiteral("/pictures/sky.jpg")} << QString();
        QTest::newRow("dot-dots are resolved")
            << QStringList{QStringLiteral("../studies/./sea.png")} << Action::openWindow
            << QStringList{home + QStringLiteral("/studies/sea.png")} << QString();
        QTest::newRow("an absolute photo stays")
            << QStringList{QStringLiteral("/tmp/a b/ü.webp")} << Action::openWindow
            << QStringList{QStringLiteral("/tmp/a b/ü.webp")} << QString();
        QTest::newRow("a file address becomes its path")
            << QStringList{QStringLiteral("file:///tmp/a%20b/sky.jpg")} << Action::openWindow
            << QStringList{QStringLiteral("/tmp/a b/sky.jpg")} << QString();
        QTest::newRow("several photos keep their order")
            << QStringList{QStringLiteral("b.jpg"), QStringLiteral("/x/a.jpg")} << Action::openWindow
            << QStringList{home + QStringLiteral("/pictures/b.jpg"), QStringLiteral("/x/a.jpg")} << QString();
        // After "--", "-v.jpg" is a file name, not the version option.
        QTest::newRow("a photo named like an option, after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("-v.jpg")} << Action::openWindow
            << QStringList{home + QStringLiteral("/pictures/-v.jpg")} << QString();
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << Action::showHelp << QStringList{} << QString();
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << Action::showHelp << QStringList{} << QString();
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")} << Action::showVersion << QStringList{}
                                   << QString();
        // A version request wins over files: the file list comes back empty.
        QTest::newRow("-v beside a photo") << QStringList{QStringLiteral("sky.jpg"), QStringLiteral("-v")}
                                           << Action::showVersion << QStringList{} << QString();
        QTest::newRow("help wins over an unknown option")
            << QStringList{QStringLiteral("--colour"), QStringLiteral("--help")} << Action::showHelp << QStringList{}
            << QString();
        // The refusal's message must name the unknown option.
        QTest::newRow("an unknown option is refused")
            << QStringList{QStringLiteral("--colour"), QStringLiteral("sky.jpg")} << Action::refuse << QStringList{}
            << QStringLiteral("colour");
        // "-platform xcb" is taken as Qt's option with its value, yet the unknown --colour is
        // still refused.
        QTest::newRow("an unknown option among Qt's is refused")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--colour")}
            << Action::refuse << QStringList{} << QStringLiteral("colour");
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QStringList, files);
        QFETCH(QString, error);
        // The expected files never include this first entry: the parser treats it as the program
        // itself.
        arguments.prepend(QStringLiteral("/usr/bin/hueloom"));
        const LaunchArguments launch = parseLaunchArguments(arguments, QStringLiteral("/home/painter/pictures"));
        QCOMPARE(launch.action, action);
        QCOMPARE(launch.files, files);
        // contains() with an empty string is always true, so the next line checks that an error
        // appears exactly when one is expected.
        QVERIFY2(launch.error.contains(error), qPrintable(launch.error));
        QCOMPARE(launch.error.isEmpty(), error.isEmpty());
    }

    // Qt's own options, still in the arguments before the application has
    // started, neither stop the program nor become photos worth refusing.
    void qtOptionsBeforeQtStartedAreNoReasonToRefuse() {
        const LaunchArguments launch = parseLaunchArguments(
            {QStringLiteral("hueloom"), QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse")},
            QStringLiteral("/tmp"));
        QCOMPARE(launch.action, Action::openWindow);
    }

    void helpNamesTheProgramAndItsOptions() {
        const QString help = launchHelpText();
        QVERIFY2(help.startsWith(QStringLiteral("Usage: hueloom ")), qPrintable(help));
        for (const char* option : {"--help", "--version", "PHOTO"}) QVERIFY2(help.contains(QLatin1String(option)), option);
        // Placeholders such as PHOTO are written without angle brackets.
        QVERIFY(!help.contains(QLatin1Char('<')));
    }

    // The name depends on both the display and the config directory, but not on a trailing slash.
    void serverNamesSeparateSessions() {
        const QString name = SingleInstance::serverName(QStringLiteral(":0"), QStringLiteral("/home/p/.config/hueloom"));
        QCOMPARE(SingleInstance::serverName(QStringLiteral(":0"), QStringLiteral("/home/p/.config/hueloom/")), name);
        QVERIFY(SingleInstance::serverName(QStringLiteral(":1"), QStringLiteral("/home/p/.config/hueloom")) != name);
        QVERIFY(SingleInstance::serverName(QStringLiteral(":0"), QStringLiteral("/tmp/other/hueloom")) != name);
        // A Unix socket's address holds 108 bytes with its terminator.
        QVERIFY2(QFile::encodeName(name).size() < 108, qPrintable(name));
    }

    void nothingListensSoTheHandOverFails() {
        // No listener exists on a fresh name, so the hand-over must fail within its 500 ms
        // timeout.
        QVERIFY(!SingleInstance::handOver(freshSocketName(), {QStringLiteral("/tmp/a.jpg")}, 500));
    }

    void theRunningProgramTakesTheFiles_data() {
        QTest::addColumn<QStringList>("files");
        QTest::newRow("one photo") << QStringList{QStringLiteral("/tmp/sky.jpg")};
        QTest::newRow("names with spaces, quotes and accents")
            << QStringList{QStringLiteral("/tmp/a \"b\"/études.png"), QStringLiteral("/tmp/line\\break.jpg")};
        // A start without files still brings the window to the front.
        QTest::newRow("no photo") << QStringList{};
    }
    void theRunningProgramTakesTheFiles() {
        QFETCH(QStringList, files);
        const QString name = freshSocketName();
        // Listens on the test thread; its signal is delivered while handOverFromAnotherThread
        // spins the event loop.
        SingleInstance running(name);
        QVERIFY(running.listen());
        QSignalSpy handed(&running, &SingleInstance::filesHandedOver);
        QVERIFY(handOverFromAnotherThread(name, files));
        QCOMPARE(handed.count(), 1);
        // The list arrives in the same order, with quotes, backslashes and accents intact.
        QCOMPARE(handed.at(0).at(0).toStringList(), files);
    }

    void aSocketLeftByACrashIsReplaced() {
        const QString name = freshSocketName();
        QVERIFY(leaveDeadSocket(name));
        // The dead file takes no connection, so the hand-over fails; listen() then replaces the
        // file and works normally.
        QVERIFY(!SingleInstance::handOver(name, {}, 500));
        SingleInstance running(name);
        QVERIFY(running.listen());
        QSignalSpy handed(&running, &SingleInstance::filesHandedOver);
        QVERIFY(handOverFromAnotherThread(name, {QStringLiteral("/tmp/a.jpg")}));
        QCOMPARE(handed.count(), 1);
    }

    // Two programs started at the same moment: the second to listen must not
    // take the socket from the first, which keeps taking hand-overs.
    void aSocketInUseIsLeftToItsProgram() {
        // Collects log output so the warning line can be checked.
        LogCapture log;
        const QString name = freshSocketName();
        SingleInstance first(name);
        QVERIFY(first.listen());
        SingleInstance second(name);
        // The second listen fails instead of removing the live socket.
        QVERIFY(!second.listen());
        QVERIFY(log.contains(QStringLiteral("SingleInstance: another program listens on")));
        QSignalSpy handed(&first, &SingleInstance::filesHandedOver);
        QVERIFY(handOverFromAnotherThread(name, {QStringLiteral("/tmp/a.jpg")}));
        QCOMPARE(handed.count(), 1);
    }

    // What is not a list of paths is dropped with a log line, unanswered, and
    // the program goes on taking proper hand-overs.
    void aMessageThatIsNotAListOfPathsIsRefused_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("not JSON") << QByteArray("open /tmp/a.jpg\n");
        // The expected message is a JSON line with a "files" array of strings. Here the key is
        // wrong, and the next row holds a number among the strings.
        QTest::newRow("no files") << QByteArray("{\"paths\": [\"/tmp/a.jpg\"]}\n");
        QTest::newRow("files not text") << QByteArray("{\"files\": [\"/tmp/a.jpg\", 7]}\n");
        // 4096 bytes beyond the limit with no newline, so the line can never end within the
        // allowed size.
        QTest::newRow("too long without a line end")
            << QByteArray(static_cast<qsizetype>(SingleInstance::kMaxMessageBytes + 4096), 'a');
    }
    void aMessageThatIsNotAListOfPathsIsRefused() {
        QFETCH(QByteArray, message);
        LogCapture log;
        const QString name = freshSocketName();
        SingleInstance running(name);
        QVERIFY(running.listen());
        QSignalSpy handed(&running, &SingleInstance::filesHandedOver);

        QLocalSocket sender;
        sender.connectToServer(name);
        QVERIFY(sender.waitForConnected(2000));
        sender.write(message);
        // The running side closes the connection on its own, without waiting for the sender.
        QTRY_VERIFY_WITH_TIMEOUT(sender.state() == QLocalSocket::UnconnectedState, 5000);
        // A refused message gets no reply containing "ok".
        QVERIFY(!sender.readAll().contains("ok"));
        QCOMPARE(handed.count(), 0);
        QVERIFY(log.contains(QStringLiteral("SingleInstance: a hand-over message was")));

        // After a refusal the same server still takes a proper hand-over.
        QVERIFY(handOverFromAnotherThread(name, {QStringLiteral("/tmp/b.jpg")}));
        QCOMPARE(handed.count(), 1);
    }

    // Files given at start wait as pending. An empty request emits nothing. A later one replaces
    // the pending list and emits once. take() empties the queue, so a second take() returns
    // nothing.
    void aNewerRequestReplacesOneNotYetTaken() {
        OpenFileRequests requests({QStringLiteral("/tmp/at-start.jpg")});
        QSignalSpy requested(&requests, &OpenFileRequests::requested);
        QVERIFY(requests.hasPending());
        requests.request({});
        QCOMPARE(requested.count(), 0);
        requests.request({QStringLiteral("/tmp/later.jpg")});
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requests.take(), QStringList{QStringLiteral("/tmp/later.jpg")});
        QVERIFY(!requests.hasPending());
        QCOMPARE(requests.take(), QStringList{});
    }
};

// Sockets, signals and parsing need only a QCoreApplication, not a GUI.
QTEST_GUILESS_MAIN(LaunchTest)
#include "launch_test.moc"
