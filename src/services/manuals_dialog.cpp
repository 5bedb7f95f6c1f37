#include "services/manuals_dialog.h"

#include "platform/app/choose_dialogs.h"
#include "platform/app/shell_open.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/logging.h"

#include <QString>

void ShowManualsDialog()
{
    QString chosen;
    const QString folder = QString::fromStdString(pf::ResolveName(pf::AppDir() + "\\manuals"));
    if (pf::ChooseOpenFile(QStringLiteral("Select Manual"), QStringLiteral("*.html"), folder, chosen) !=
        pf::TChooseResult::Ok)
        return;
    // The desktop opens the document; the viewer it starts has no working folder of ours.
    const int result = pf::ShellOpen(chosen.toStdString());
    if (result <= 32) toLog("Manuals1Click-ShellOpen=" + std::to_string(result));
}
