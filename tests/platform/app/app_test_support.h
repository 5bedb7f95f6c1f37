// Small helpers shared by the application-layer tests.
#pragma once

#include "platform/app/application.h"

#include <QCoreApplication>
#include <QThread>
#include <QWidget>

#include <functional>
#include <vector>

namespace apptest {

// Records every message it handles and on which thread; onMessage runs after recording.
template <class Base> class TRecordingHandler : public Base, public pf::TMessageHandler
{
public:
    bool HandleMessage(pf::TMessage& m) override
    {
        messages.push_back(m);
        onMainThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
        if (onMessage) onMessage(m);
        return true;
    }

    std::vector<unsigned> Numbers() const
    {
        std::vector<unsigned> out;
        for (const auto& m : messages)
            out.push_back(m.Msg);
        return out;
    }

    std::vector<pf::TMessage> messages;
    std::vector<bool> onMainThread;
    std::function<void(pf::TMessage&)> onMessage;
};

using Receiver = TRecordingHandler<QObject>;
using WidgetReceiver = TRecordingHandler<QWidget>;

}  // namespace apptest
