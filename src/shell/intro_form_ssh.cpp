// The log-on's SSH preparation: the private key, the relay on this computer and the log-in dialog.
//
// The SSH client is a library linked into the program, so nothing is registered with the system before
// use and the registration messages of a separately installed component do not arise.
#include "hostcmd/single_id_password_form.h"
#include "platform/app/application.h"
#include "platform/app/clock.h"
#include "platform/app/modal_forms.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/logon_settings.h"
#include "session/ssh_relay.h"
#include "shell/intro_form.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <sys/stat.h>

namespace {

// A pass phrase may stay in the configuration file only while nobody but its owner can read the file,
// as SSH clients treat open key files.
bool ReadableByOwnerOnly(const std::string& file)
{
    struct stat st
    {
    };
    if (::stat(pf::ResolveName(file).c_str(), &st) != 0) return false;
    return (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

// One step of the wait for the relay: 4 ticks of 55 ms, window messages processed meanwhile.
void WaitStep()
{
    QEventLoop loop;
    QTimer::singleShot(220, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

bool TIntroForm::PrepareSSHLogOn()
{
    const pf::TIniFile& ini = ConfigIni();
    TLogOnSettings& l = LogOn;
    // 2. The key files. A key file that exists takes the key log-on.
    l.SSHPublicKeyFile = ini.ReadString("Connection", "SSHPublicKeyFile", "");
    l.SSHPrivateKeyFile = ini.ReadString("Connection", "SSHPrivateKeyFile", "");
    l.SSHPrivateKeyPassphrase = ini.ReadString("Connection", "SSHPrivateKeyPassphrase", "");
    l.SSHKeysRegistered = false;
    if (!l.SSHPrivateKeyPassphrase.empty() && !ReadableByOwnerOnly(ini.FileName())) {
        l.SSHPrivateKeyPassphrase.clear();
        toLog("SSH:PassphraseFileOpen");
        ShowMessageText("The SSH private key pass phrase is kept in " + ini.FileName() +
                        ", which others can read.\rAllow only its owner to read the file, then restart.");
        show();
        return false;
    }
    if (!l.SSHPrivateKeyFile.empty()) {
        l.SSHPrivateKeyFile = pf::StringReplace(l.SSHPrivateKeyFile, "<APPDIR>", pf::AppDir(), true, true);
        if (pf::FileExists(l.SSHPrivateKeyFile))
            l.SSHKeysRegistered = true;
        else
            ShowMessageText("SSH Private Key File not found: " + l.SSHPrivateKeyFile +
                            "\rPlease correct and restart");
    }
    // 3. The relay listens on this computer only.
    TSSHform& relay = CreateSSHform();
    const int port = SSHRelayPortSetting();
    relay.OpenListener("127.0.0.1", port);
    // 4.
    TsingleIDpasswordForm* dialog = FindOrCreateSingleIDpasswordForm();
    SetLoginFormTexts(*dialog);
    activateWindow();
    // 5.
    if (!dialog->isVisible()) {
        toLog("singleIDpasswordForm.ShowModal");
        dialog->move(x() + (width() - dialog->width()) / 2, y() + (height() - dialog->height()) / 2);
        hide();
        if (pf::ShowModalForm(*dialog) == pf::mrCancel) {
            show();
            return false;
        }
    }
    // 6.
    try {
        TGUIform* main = pf::Application().FindForm<TGUIform>();
        relay.wodSSHCom1.Login = main ? main->UserID : std::string();
        relay.wodSSHCom1.SetPassword(main ? main->UserPassword : std::string());
        relay.wodSSHCom1.Hostname = GetServerAddress();
    } catch (const std::exception&) {
        ShowMessageText(
            "An Exception occurred related to SSH initialization.\rThe application will be terminated.");
        LogState.ShuttingDown = true;
        QCoreApplication::quit();
        return false;
    }
    // 7. Waits for the listener, but not for ever: a port that stays taken ends the log-on.
    const int timeoutMs =
        1000 * pf::StrToIntDef(ini.ReadString("Connection", "SSHRelayOpenTimeout", "30"), 30);
    const int64_t start = pf::Clock().NowMs();
    while (!relay.ListenerOpen()) {
        if (!SSHRelayPortInRange(port)) {
            ShowMessageText("The SSH relay port " + std::to_string(port) +
                            " ([IP Addresses] SSHclientPort plus the instance number) is no port number."
                            "\rChoose an SSHclientPort from 1 to 65535, then restart.");
            show();
            return false;
        }
        if (pf::Clock().NowMs() - start >= timeoutMs) {
            toLog("SSH:RelayOpenTimeout");
            ShowMessageText("The SSH relay could not listen on 127.0.0.1 port " + std::to_string(port) +
                            ".\rClose the program that uses the port, or choose another SSHclientPort.");
            relay.CloseListener();
            show();
            return false;
        }
        WaitStep();
        relay.OpenListener("127.0.0.1", port);
    }
    return true;
}
