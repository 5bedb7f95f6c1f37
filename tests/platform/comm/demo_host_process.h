// The bundled demo host as a child process of a test: started on a free loopback port.
#pragma once

#include "comm_test_wait.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <string>

// Starts the demo host (one connection unless `once` is false, a 60 s limit, then `extra` options) and
// returns the port it listens on, or an empty string when it did not start; `output` gets what it printed
// meanwhile.
inline std::string StartDemoHost(QProcess& host, const QString& exe, const QStringList& extra,
                                 QString& output, bool once = true)
{
    QStringList args{"--port", "0", "--timeout", "60"};
    if (once) args << "--once";
    host.start(exe, args + extra);
    if (!host.waitForStarted(5000)) return {};
    const QRegularExpression listening("listening on (\\d+)");
    if (!WaitUntil([&] {
            output += QString::fromLocal8Bit(host.readAllStandardOutput());
            return listening.match(output).hasMatch();
        }))
        return {};
    return listening.match(output).captured(1).toStdString();
}

// Ends a demo host that is still running.
inline void StopDemoHost(QProcess& host)
{
    if (host.state() == QProcess::NotRunning) return;
    host.kill();
    host.waitForFinished(5000);
}
