/*
 * Opens the configuration files on demand and keeps them in the global ConfigFiles, from which the
 * accessors hand out references. Asking for either configuration file opens whatever is still
 * unopened, including the check for ServerIP.ini.
 */
#include "services/config_files.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/records/startup_values.h"

TConfigFiles ConfigFiles;

void OpenConfigFiles()
{
    // The folder is taken from the executable's folder each time, not cached with the objects.
    if (!ConfigFiles.ConfigIni)
        ConfigFiles.ConfigIni = std::make_unique<pf::TIniFile>(pf::AppDir() + "\\" + Startup.ConfigFileName);
    if (!ConfigFiles.SecondConfigIni)
        ConfigFiles.SecondConfigIni =
            std::make_unique<pf::TIniFile>(pf::AppDir() + "\\2" + Startup.ConfigFileName);
    if (!ConfigFiles.ServerIPChecked) OpenServerIPini();
}

void OpenServerIPini()
{
    // Decided once per run: a ServerIP.ini created later is not used.
    ConfigFiles.ServerIPChecked = true;
    const std::string name = pf::AppDir() + "\\ServerIP.ini";
    if (pf::FileExists(name) && !ConfigFiles.ServerIPini)
        ConfigFiles.ServerIPini = std::make_unique<pf::TIniFile>(name);
}

std::string GetServerAddress()
{
    // ServerIP.ini is tested before ConfigIni() can open anything, so the files should already be
    // open when this is called.
    const pf::TIniFile& ini = ConfigFiles.ServerIPini ? *ConfigFiles.ServerIPini : ConfigIni();
    const std::string value = ini.ReadString("IP Addresses", "ServerAddress", "000.000.000.000");
    const int colon = pf::Pos(":", value);
    // Positions count from 1: in "host:23" the colon is at 5 and the first 4 characters, "host",
    // remain. Without a colon the whole value is returned.
    return colon > 0 ? pf::Copy(value, 1, colon - 1) : value;
}

pf::TIniFile& ConfigIni()
{
    if (!ConfigFiles.ConfigIni) OpenConfigFiles();
    return *ConfigFiles.ConfigIni;
}

pf::TIniFile& SecondConfigIni()
{
    if (!ConfigFiles.SecondConfigIni) OpenConfigFiles();
    return *ConfigFiles.SecondConfigIni;
}

void ResetConfigFilesForTests()
{
    // References obtained from the accessors earlier are invalid after this.
    ConfigFiles.ConfigIni.reset();
    ConfigFiles.SecondConfigIni.reset();
    ConfigFiles.ServerIPini.reset();
    ConfigFiles.ServerIPChecked = false;
}
