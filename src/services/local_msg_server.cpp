/*
 * Launches the message server as a detached process, which can outlive this program, and reports
 * the outcome as a number.
 */
#include "services/local_msg_server.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/message_boxes.h"

#include <QProcess>
#include <QString>
#include <QStringList>

int StartLocalMsgServer()
{
    const std::string program = pf::ResolveName(pf::AppDir() + "\\Ostrevan\\Ostrevan.exe");
    bool started = false;
    if (pf::FileExists(program)) {
        const QString path = QString::fromStdString(program);
        const QString folder = QString::fromStdString(pf::ExtractFilePath(program));
        started = QProcess::startDetached(path, QStringList{QStringLiteral("autoOpenPort=True")}, folder);
    }
    if (!started) {
        ShowMessageText("There was a problem starting the Message Server");
        return 0;
    }
    // This result means only that the process was launched; nothing here waits until its port is
    // open.
    return LocalMsgServerStarted;
}
