#pragma once
// Waiting on the real engine: a page load started by an action, and script run in the page's own world as
// the page itself would run it.
#include "platform/html/html_view.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace engine_calls {

constexpr int Limit = 30000;  // the engine starts slowly on a loaded machine

template <class Action> bool Loads(pf::THtmlView* view, Action action)
{
    QSignalSpy finished(view, &pf::THtmlView::LoadFinished);
    action();
    return finished.wait(Limit) && finished.first().first().toBool();
}

inline QVariant Js(pf::THtmlView* view, const QString& script)
{
    QVariant out;
    bool done = false;
    view->findChild<QWebEngineView*>()->page()->runJavaScript(script, [&](const QVariant& v) {
        out = v;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, Limit)) << script.toStdString();
    return out;
}

}  // namespace engine_calls
