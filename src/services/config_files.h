#pragma once
// The configuration files beside the executable and the shared objects through which every module reads them.
//
// Value conventions that every reader follows: a Boolean is on only when its text equals "True" exactly
// (a few keys compare with "False" instead, and say so); numbers are integers, a value that is not a whole
// number gives the default; host character sequences are comma-separated decimal codes.
#include <memory>
#include <string>

namespace pf {
class TIniFile;
}

struct TConfigFiles
{
    std::unique_ptr<pf::TIniFile> ConfigIni;        // AppDir\ConfigFileName
    std::unique_ptr<pf::TIniFile> SecondConfigIni;  // AppDir\2ConfigFileName: colour-based field information
    std::unique_ptr<pf::TIniFile>
        ServerIPini;  // AppDir\ServerIP.ini, only when it existed when first looked for
    bool ServerIPChecked = false;
};
extern TConfigFiles ConfigFiles;

void OpenConfigFiles();
void OpenServerIPini();
std::string GetServerAddress();

// The main configuration file, opened on first use.
pf::TIniFile& ConfigIni();
pf::TIniFile& SecondConfigIni();

void ResetConfigFilesForTests();
