#include "hostcmd/mail_settings.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "services/logging.h"
#include "services/not_yet_built.h"

#include <QFile>

namespace {

const char* const PlaceholderHost = "mail.yourserver.com";
const char* const PlaceholderText = "none";

// The inverse of the old printable-character scramble, used only to move an old password; false
// while it cannot be undone (the old key then stays as it is).
bool UnscrambleOldMailPassword(const std::string&, std::string&)
{
    NotYetBuilt("HyperString inverse scramble");
    return false;
}

// Owner read and write only; a file that does not exist yet is created so before anything is written.
bool NarrowToOwner(const std::string& name)
{
    const std::string path = pf::ResolveName(name);
    QFile f(QString::fromStdString(path));
    if (!f.exists() && !f.open(QIODevice::WriteOnly)) return false;
    f.close();
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TMailServerSettings ReadServer(pf::TIniFile& ini, const char* section, const char* defaultPort, bool& migrate)
{
    TMailServerSettings s;
    s.ServerName = ini.ReadString(section, "ServerName", PlaceholderHost);
    s.ServerPort = std::atoi(ini.ReadString(section, "ServerPort", defaultPort).c_str());
    s.ServerUser = ini.ReadString(section, "ServerUser", PlaceholderText);
    if (ini.ValueExists(section, "Password")) {
        s.ServerPassword = ini.ReadString(section, "Password", "");
    } else if (ini.ValueExists(section, "ServerPassword")) {
        if (UnscrambleOldMailPassword(ini.ReadString(section, "ServerPassword", ""), s.ServerPassword))
            migrate = true;
        else
            toLog(std::string("MailIniOldPasswordUnread-") + section);
    } else {
        s.ServerPassword = PlaceholderText;
    }
    return s;
}

void WriteServer(pf::TIniFile& ini, const char* section, const TMailServerSettings& s)
{
    ini.WriteString(section, "ServerName", s.ServerName);
    ini.WriteString(section, "ServerPort", std::to_string(s.ServerPort));
    ini.WriteString(section, "ServerUser", s.ServerUser);
    ini.WriteString(section, "Password", s.ServerPassword);
    ini.DeleteKey(section, "ServerPassword");
}

}  // namespace

std::string MailIniName()
{
    return pf::AppDir() + "\\Mail.ini";
}

TMailSettings LoadMailSettings()
{
    pf::TIniFile ini(MailIniName());
    TMailSettings s;
    bool migrate = false;
    s.Pop3 = ReadServer(ini, "Pop3", "110", migrate);
    s.Smtp = ReadServer(ini, "Smtp", "25", migrate);
    s.SMTPAuthenticationType = ini.ReadInteger("Smtp", "SMTPAuthenticationType", 0);
    s.UseHTML = ini.ReadString("General", "UseHTML", "True") == "True";
    s.PlainLocalRelay = ini.ReadString("Smtp", "PlainLocalRelay", "False") == "True";
    if (pf::FileExists(MailIniName())) {
        if (!NarrowToOwner(MailIniName())) toLog("MailIniModeNotSet");
        if (migrate) {
            toLog("MailIniPasswordsMigrated");
            SaveMailSettings(s);
        }
    }
    return s;
}

bool SaveMailSettings(const TMailSettings& settings)
{
    // Narrowed before the passwords go in, so they are never readable by others, and again after.
    if (!NarrowToOwner(MailIniName())) {
        toLog("MailIniModeNotSet");
        return false;
    }
    pf::TIniFile ini(MailIniName());
    WriteServer(ini, "Pop3", settings.Pop3);
    WriteServer(ini, "Smtp", settings.Smtp);
    const bool ok = ini.WriteInteger("Smtp", "SMTPAuthenticationType", settings.SMTPAuthenticationType);
    return NarrowToOwner(MailIniName()) && ok;
}
