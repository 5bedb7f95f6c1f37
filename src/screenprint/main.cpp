// QLscreenPrint: previews and prints the window image that the main program captured.
#include "platform/app/application.h"
#include "platform/fs/app_folder.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    pf::SetAppDir(QCoreApplication::applicationDirPath().toStdString());
    pf::Application().SetTitle(QStringLiteral("QLscreenPrint"));
    // The preview window is not built yet: without a form there is nothing to run.
    return 0;
}
