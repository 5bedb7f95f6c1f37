// Bounded waits for the port tests: the Qt event loop runs until a condition holds or the time is up.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <functional>

// True when cond() held within ms; the loop sleeps only while no event is due.
inline bool WaitUntil(const std::function<bool()>& cond, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!cond()) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents,
                                        static_cast<int>(left < 50 ? left : 50));
    }
    return true;
}
