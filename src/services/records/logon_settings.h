#pragma once
// What the intro form fixes for the whole run and for each log-on: this process's place among the running
// instances, the system mode, the switches and colours its creation reads, and the connection settings,
// folders and input rules the log-on reads before it hands over to the session start. Many subsystems
// read them; the intro form writes them.
#include <array>
#include <cstdint>
#include <string>

struct TLogOnSettings
{
    // The instance check.
    std::string InstanceNumber = "0";  // 0-based, decimal text

    // The intro form's creation.
    std::string SystemModeText;     // [Keys] SystemMode, default "LIVE"
    std::string CancelKeySequence;  // what the user-prompt window's Cancel sends
    bool LargeScreen = false;
    bool UseGridButton = false;
    bool FourDigitYears = false;
    int PanelCenter = 0;  // the gradient panels' end colour
    int PanelEdges = 0;   // and start colour
    uint32_t EditFieldHilite = 0x0095FFFF;
    uint32_t EditFieldNormal = 0x00C0C0C0;
    int TitleBarExtra = 0;                      // the intro form's frame and caption height
    std::array<std::string, 133> BlankStrings;  // entry i holds i blanks (1..132)

    // The intro form's show.
    std::array<uint8_t, 4> LocalIPBytes = {};
    int BitsPerPixel = 0;

    // The log-on.
    bool AutoStartLocalMsgServer = false;
    std::string ConnectionType;
    bool UseWinsockConnection = false;
    std::string SSHPublicKeyFile;
    std::string SSHPrivateKeyFile;
    std::string SSHPrivateKeyPassphrase;
    bool SSHKeysRegistered = false;
    std::string TapiDevice;
    std::string ServerPhone;
    std::string HTMLmenuFolder;
    std::string HalbekIniName;
    bool EnterAsTab = false;
    bool CRForcesKeyField = false;
    bool CaseSensitiveFieldIDs = false;
    bool AutoSyncCDEwithApp = false;
    bool CDEAutoSyncCDEwithApp = false;  // the custom forms' copy
};
extern TLogOnSettings LogOn;

void ResetLogOnSettingsForTests();
