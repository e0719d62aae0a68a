#pragma once
// The real `hueloom-service` as a separate process for the end-to-end walks:
// its own data folder and configuration file in a folder the test gives,
// listening on 127.0.0.1 with a port the system chooses (read back from its
// log), its accounts managed through its own command line. The service is
// stopped (SIGTERM, then killed) when the object goes, whatever the test did.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace hueloom::testing {

class ServiceProcess {
public:
    // `folder` holds the configuration and the data; it must exist.
    ServiceProcess(QString program, QString folder);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Writes the configuration: loopback, port 0, the data folder inside `folder`.
    bool configure();
    // `account add EMAIL` with the password on standard input; false, with the
    // reason in `output`, unless it succeeded.
    bool addAccount(const QString& email, const QString& password, QByteArray* output = nullptr);
    // The e-mails `account list` prints, one per account.
    QStringList accountEmails();

    // Starts serving and waits for the port it reports.
    bool start();
    // Ends with SIGTERM and reports whether the service stopped cleanly.
    bool stop();

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    const QByteArray& log() const { return log_; }

private:
    QStringList configArguments() const;
    // Runs a subcommand to its end; its exit code, or -1 when it did not end in time.
    int runCommand(const QStringList& arguments, const QByteArray& input, QByteArray* output);

    QString program_;
    QString folder_;
    QProcess server_;
    QByteArray log_;
    int port_ = 0;
};

}  // namespace hueloom::testing
