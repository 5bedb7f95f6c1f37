/*
 * Runs a dialog in Qt's own modal loop or, while a responder is installed, through that callback,
 * and returns the dialog's result either way.
 */
#include "platform/app/modal_forms.h"

#include "platform/app/dialogs.h"

#include <QDialog>
#include <QPushButton>

namespace pf {

namespace {

TFormResponder& Responder()
{
    static TFormResponder responder;
    return responder;
}

}  // namespace

void SetFormResponder(TFormResponder responder)
{
    Responder() = std::move(responder);
}

TFormResponder CurrentFormResponder()
{
    return Responder();
}

int ShowModalForm(QDialog& form)
{
    // A copy: the responder may install another one while it runs.
    if (TFormResponder responder = Responder()) {
        // Clears a result left from an earlier showing; exec does this itself, show does not.
        form.setResult(mrNone);
        form.show();
        responder(form);
        // A form the responder already closed is hidden and keeps its result.
        if (form.isVisible()) form.done(mrCancel);
        return form.result();
    }
    return form.exec();
}

void PressEnterOn(QDialog& form)
{
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    form.reject();
}

}  // namespace pf
