/*
 * Pairs modal forms with queued actions in order, one action per form, and falls back to Enter
 * once the queue is empty.
 */
#include "form_answerer.h"

#include <QDialog>
#include <QPushButton>

FormAnswerer::FormAnswerer() : previous_(pf::CurrentFormResponder())
{
    pf::SetFormResponder([this](QDialog& form) {
        captions_.push_back(form.windowTitle());
        if (actions_.empty()) {
            pf::PressEnterOn(form);
            return;
        }
        // Taken off the queue before it runs, so a further form opened by the action gets the next
        // entry instead of this one again.
        auto action = std::move(actions_.front());
        actions_.pop_front();
        action(form);
    });
}

FormAnswerer::~FormAnswerer()
{
    pf::SetFormResponder(previous_);
}

void FormAnswerer::Queue(std::function<void(QDialog&)> action)
{
    actions_.push_back(std::move(action));
}

void FormAnswerer::QueueClick(const QString& buttonName)
{
    Queue([buttonName](QDialog& form) {
        if (!ClickButton(form, buttonName)) form.reject();
    });
}

bool ClickButton(QDialog& form, const QString& buttonName)
{
    auto* button = form.findChild<QPushButton*>(buttonName);
    if (!button) return false;
    button->click();
    return true;
}
