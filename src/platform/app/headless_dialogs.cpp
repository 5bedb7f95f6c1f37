/*
 * Installs two callbacks, one for boxes and input queries and one for the program's own forms;
 * each writes a line to the log and answers at once. They hold the file name by value, because
 * they outlive the installing call.
 */
#include "platform/app/headless_dialogs.h"

#include "platform/app/dialogs.h"
#include "platform/app/modal_forms.h"

#include <QDialog>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace pf {

bool InstallHeadlessDialogsFromEnvironment()
{
    const QString logName = qEnvironmentVariable("SELVANE_DIALOG_LOG");
    // An unset variable and an empty one look alike here.
    if (logName.isEmpty()) return false;
    SetDialogResponder([logName](const TDialogRequest& r, QString*) {
        // Opened in append mode for each box and closed on return, so each line is written out
        // before the program goes on.
        QFile log(logName);
        if (log.open(QIODevice::Append))
            log.write((r.caption + u'\t' + r.text + u'\n').toUtf8());
        else
            qWarning("cannot write the dialog log %s", qPrintable(logName));
        return r.kind == TDialogRequest::Kind::Message ? ModalResultOf(DefaultButton(r.buttons)) : int(mrOk);
    });
    // The program's own forms are logged by their caption and answered with Enter.
    SetFormResponder([logName](QDialog& form) {
        QFile log(logName);
        if (log.open(QIODevice::Append))
            log.write((form.windowTitle() + QStringLiteral("\t<form>\n")).toUtf8());
        PressEnterOn(form);
    });
    return true;
}

}  // namespace pf
