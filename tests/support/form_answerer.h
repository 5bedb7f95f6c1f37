// Sees and answers every modal form while it lives: records each form's caption and runs the queued
// action on it (click a button by its object name, fill an edit, ...). With nothing queued it presses
// Enter (the default button), as a user would.
#pragma once

#include "platform/app/modal_forms.h"

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QDialog;

class FormAnswerer
{
public:
    FormAnswerer();
    ~FormAnswerer();
    FormAnswerer(const FormAnswerer&) = delete;
    FormAnswerer& operator=(const FormAnswerer&) = delete;

    void Queue(std::function<void(QDialog&)> action);
    // Clicks the push button with that object name (the form is rejected when there is none).
    void QueueClick(const QString& buttonName);

    const std::vector<QString>& Captions() const { return captions_; }
    int Count() const { return static_cast<int>(captions_.size()); }

private:
    pf::TFormResponder previous_;
    std::deque<std::function<void(QDialog&)>> actions_;
    std::vector<QString> captions_;
};

// Clicks the named push button of the form; false when it has none.
bool ClickButton(QDialog& form, const QString& buttonName);
