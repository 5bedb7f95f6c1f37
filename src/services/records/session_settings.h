#pragma once
// The settings and values the session start (TGUIform::Start) fixes for the session it opens, which the
// image windows, the custom forms, the data-entry input, the menus, the title bar texts and the
// transparent print read.
#include <string>

struct TSessionSettings
{
    std::string DocFolder1;  // [Folders]: the image windows' folders
    std::string DocFolder2;
    std::string GlobalPathFolder;
    bool RealTimePlannerDates = false;        // [Application]
    double RealTimePlannerTimeoutMS = 10000;  // [Application], milliseconds
    bool AllowSubFormClose = false;           // [Application]
    bool TabsHiddenByDefault = false;         // [Application]
    bool issueTwoEscapes = false;             // [Application]
    bool ignoreBlankHeaderRows = false;       // [Application]
    bool TypeAheadModeCDE = false;            // [Application] typeAheadModeCDE
    bool ShowCursorSetting = false;           // [Application] ShowCursor
    bool PutMenuRow1inTitleBar = false;       // [Keys]
    int FirstMenuRow = 1;                     // 2 when the first menu row goes to the caption
    bool ShowWindowsMenu = true;              // [Keys]
    // [Application], re-read at every session start; default off for the Halbek family.
    bool HourGlassOnFileTransfer = true;
    // The end sequences of transparent print and of the data tunnel, and the line ends of print data.
    std::string EscPrintEnd;
    std::string EscTunnelEnd;
    unsigned char PrintLineEnds[5] = {};
    // The title bar: one title character's width in pixels, how many characters the title-bar buttons
    // cover, and that many blanks.
    int TitleCharWidth = 0;
    int TitleButtonChars = 0;
    std::string TitleButtonPad;
    // Block mode: the host an external terminal emulator connects to.
    std::string ExternalHostAddress;
    std::string ExternalHostPort;
};
extern TSessionSettings SessionSettings;

void ResetSessionSettingsForTests();
