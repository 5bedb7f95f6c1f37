// A pair of connected pseudo-terminals made by socat, for the serial port tests.
#pragma once

#include "comm_test_wait.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <string>

class TPtyPair
{
public:
    // Empty names when socat is missing or did not report its two terminals in time.
    TPtyPair()
    {
        if (QStandardPaths::findExecutable("socat").isEmpty()) return;
        proc_.start("socat", {"-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"});
        if (!proc_.waitForStarted(5000)) return;
        QString err;
        const QRegularExpression re("PTY is (\\S+)");
        WaitUntil([&] {
            err += QString::fromLocal8Bit(proc_.readAllStandardError());
            int n = 0;
            for (auto it = re.globalMatch(err); it.hasNext(); ++n)
                (n == 0 ? A : B) = it.next().captured(1).toStdString();
            // socat is ready once it says so after naming both ends.
            return n >= 2 && err.contains("starting data transfer loop");
        });
        if (B.empty()) A.clear();
    }
    ~TPtyPair()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.terminate();
            proc_.waitForFinished(3000);
        }
    }
    static bool SocatInstalled() { return !QStandardPaths::findExecutable("socat").isEmpty(); }
    bool Ok() const { return !A.empty() && !B.empty(); }

    std::string A;
    std::string B;

private:
    QProcess proc_;
};
