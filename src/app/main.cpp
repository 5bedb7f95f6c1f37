// selvane: the main program.
#include "platform/app/headless_dialogs.h"
#include "shell/startup.h"

#include <QApplication>
#include <QFileInfo>

// Starts Qt, then passes the program's folder, its base name and the arguments after argv[0] to
// RunStartup, whose result is the exit code. QApplication comes first because applicationDirPath
// needs it.
int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    pf::InstallHeadlessDialogsFromEnvironment();
    TProcessStart start;
    start.ExeFolder = QCoreApplication::applicationDirPath().toStdString();
    start.ExeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    for (int i = 1; i < argc; ++i)
        start.Args.emplace_back(argv[i]);
    return RunStartup(start);
}
