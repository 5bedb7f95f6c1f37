// A real OpenSSH server as a test's own child process: host and user keys generated in a temporary
// folder, listening on a free loopback port, key log-on only, for the current user.
//
// Where the server cannot run, a test skips (SSHD_UNAVAILABLE) - except under CI (CI=true), where the
// SSH tests must run: there it fails. SELVANE_TEST_SSHD names another server program (the run's own
// check that a missing one fails under CI).
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <string>

class SshdProcess
{
public:
    static QString SshdPath()
    {
        if (qEnvironmentVariableIsSet("SELVANE_TEST_SSHD")) {
            const QString chosen = qEnvironmentVariable("SELVANE_TEST_SSHD");
            return QFile::exists(chosen) ? chosen : QString();
        }
        for (const QString& p : {QStringLiteral("/usr/sbin/sshd"), QStringLiteral("/usr/bin/sshd")})
            if (QFile::exists(p)) return p;
        return {};
    }
    static QString KeygenPath() { return QStandardPaths::findExecutable(QStringLiteral("ssh-keygen")); }

    // Why the server cannot run here; empty when it can.
    static QString Unavailable()
    {
        if (SshdPath().isEmpty()) return QStringLiteral("sshd is not installed (package openssh-server)");
        if (KeygenPath().isEmpty())
            return QStringLiteral("ssh-keygen is not installed (package openssh-client)");
        return {};
    }

    // Under CI the SSH tests may not be skipped.
    static bool Required() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

    ~SshdProcess() { Stop(); }

    // Makes a key pair (OpenSSH format) at Path(name); false when ssh-keygen fails.
    bool MakeKey(const QString& name, const QString& passphrase = {})
    {
        QProcess keygen;
        keygen.start(KeygenPath(), {"-q", "-t", "ed25519", "-N", passphrase, "-f", Path(name)});
        return keygen.waitForFinished(20000) && keygen.exitCode() == 0;
    }

    // Starts the server with a fresh host key, accepting the user key "user_key"; false with a reason.
    bool Start(QString& why)
    {
        if (!dir_.isValid()) return why = "no temporary folder", false;
        QFile::remove(Path("host_key"));
        QFile::remove(Path("host_key.pub"));
        if (!MakeKey("host_key")) return why = "ssh-keygen failed for the host key", false;
        if (!QFile::exists(Path("user_key")) && !MakeKey("user_key"))
            return why = "ssh-keygen failed for the user key", false;
        QFile::remove(Path("authorized_keys"));
        QFile::copy(Path("user_key.pub"), Path("authorized_keys"));
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        QDir().mkpath(QStringLiteral("/run/sshd"));  // sshd's privilege separation folder
        QFile config(Path("sshd_config"));
        if (!config.open(QIODevice::WriteOnly)) return why = "cannot write sshd_config", false;
        config.write(QString("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nAuthorizedKeysFile %3\n"
                             "PidFile %4\nPubkeyAuthentication yes\nPasswordAuthentication no\n"
                             "KbdInteractiveAuthentication no\nUsePAM no\nStrictModes no\n"
                             "PermitRootLogin yes\nLogLevel ERROR\n")
                         .arg(port_)
                         .arg(Path("host_key"), Path("authorized_keys"), Path("sshd.pid"))
                         .toUtf8());
        config.close();
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(SshdPath(), {"-D", "-e", "-f", Path("sshd_config")});
        if (!process_.waitForStarted(5000)) return why = "sshd did not start", false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (process_.state() == QProcess::NotRunning)
                return why = "sshd ended: " + QString::fromLocal8Bit(process_.readAll()), false;
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port_);
            if (s.waitForConnected(200)) return true;
            QCoreApplication::processEvents();
        }
        return why = "sshd does not answer", false;
    }

    void Stop()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }

    QString Path(const QString& name) const { return dir_.path() + "/" + name; }
    std::string PathStd(const QString& name) const { return Path(name).toStdString(); }
    int Port() const { return port_; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};

// Ends the test (its SetUp or body) because the server cannot run: skipped, or failed under CI.
#define SSHD_UNAVAILABLE(why)                                                                                \
    do {                                                                                                     \
        if (SshdProcess::Required()) GTEST_FAIL() << "the SSH tests need an SSH server under CI: " << (why); \
        GTEST_SKIP() << (why);                                                                               \
    } while (0)
