/*
 * Sounds the application beep unless a listener is set, which is called instead; setting an empty
 * function restores the sound.
 */
#include "platform/app/beep.h"

#include <QApplication>

namespace pf {

namespace {

std::function<void()>& Listener()
{
    static std::function<void()> listener;
    return listener;
}

}  // namespace

void Beep()
{
    if (Listener()) {
        Listener()();
        return;
    }
    QApplication::beep();
}

void SetBeepListener(std::function<void()> listener)
{
    Listener() = std::move(listener);
}

}  // namespace pf
