// Modal forms: the program's own dialog windows (exit warning, password prompts, countdowns) shown
// modally. Like the message boxes, every one goes through here, so tests and headless runs can answer
// them: a responder receives the form already shown (its show handler has run) and closes it as a user
// would, normally by clicking one of its buttons.
#pragma once

#include <functional>

class QDialog;

namespace pf {

// Shows the form modally and returns its modal result (a TModalResult; QDialog::done carries it).
// With a responder installed the form is shown, handed to the responder and, if the responder left it
// open, closed with mrCancel as its window's close button would.
int ShowModalForm(QDialog& form);

using TFormResponder = std::function<void(QDialog& form)>;
// An empty function restores real modal loops.
void SetFormResponder(TFormResponder responder);
TFormResponder CurrentFormResponder();

// Clicks the form's default push button (the one Enter presses); without one the form is rejected.
void PressEnterOn(QDialog& form);

}  // namespace pf
