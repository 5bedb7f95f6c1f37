#pragma once
// The host application type and the family settings read with it when the main window is created.
//
// TGUIform::SetUpAppType reads [Application] Type into Families.AppTypeCode (and forces SystemMode from
// it), switches block mode and the external emulator on or off and reads every family switch into
// Families; the settings that are not switches live here.
//
// The Wynd and Tolva families: their switches are otherwise read only by the host-requested configuration
// reload (ReadApplicationSwitches), which comes long after the main window exists. So that their set-up
// holds for the whole session, SetUpAppType reads them itself with the reload's other effects on them
// (ReadWyndAndTolvaSwitches) and runs SetUpWyndAndTolva; the reload (idle step I-3) runs SetUpWyndAndTolva
// again after ReadApplicationSwitches, so a reload that turns a switch on gets the same set-up. It is
// safe to run any number of times. The packet table still takes the Wynd row only after a reload.
#include "platform/text/pattern.h"

#include <string>

// One row of the type table: the exact [Application] Type text and what it selects.
struct TAppTypeRow
{
    const char* Name;
    int AppTypeCode;
    int SystemMode;
};
// The type table in the order the names are compared; a name not in it gives the code 7.
const TAppTypeRow* AppTypeRows(int& count);
// The row of a type name (compared exactly, letter case counts); the "other" row when there is none.
TAppTypeRow LookUpAppType(const std::string& typeName);

struct TFamilySettings
{
    std::string AppType = "other";  // [Application] Type as read

    int kelmarNavTimeout = 1500;                 // [Colors], only with KelmarSwitch
    unsigned int asteriskFieldColor = 0xFFFFFF;  // [Colors], only with KelmarSwitch
    unsigned int ExclPointFieldColor = 0xFFFFFF;
    char LKPhorzLineChar = '_';                  // [Application], first character kept
    int FieldNavigationTimeout = 5000;           // [InputFields]
    unsigned int specialhiliteColor1 = 0xFFFFF;  // [Colors], only with useMultipleEditFieldColors
    unsigned int specialEditColor1 = 0xFFFF;
    double ReActivateFieldDelay = 0;  // milliseconds; default 2000 for Wynd
    double DeQueueKeysDelay1 = 2000;  // milliseconds
    std::string DateFormat;           // [InputFields] DateFormat
    // The program's short date format (empty: the system's) and its value before DateFormat replaced it.
    std::string ShortDateFormat;
    std::string SavedShortDateFormat;
    int HanvortopRowForDEpanelOnMenu = 17;  // [Menus], only with HanvorSwitch
    int HanvorleftColForDEpanelOnMenu = 25;
    std::string GenericBrowseLookupStr;          // "@@@" for Norbreck
    std::string defaultTelnetPortNumber = "23";  // [IP Addresses]
    int CharEditorRegionAttr = 124;              // [Colors], only with QuendraSwitch
    int TrequascrollBarNumArrows = 5;            // [Keys], only with Trequaapp
    int TrequaeditorRegionAttr = 124;            // [Colors], only with Trequaapp
    std::string HTMLheaderForDEFile;             // [Application] HTMLheaderForDE-File
    int HTMLheaderForDEHeight = 0;               // [Application] HTMLheaderForDE-Height

    pf::TPattern AstrelMenuItemPattern;  // only with AstrelSwitch
    pf::TPattern AngleNamePattern;       // the custom forms' progress-message variables

    // The Wynd family's dialogs and screens.
    bool WyndDialogPrintScreenBtn = false;
    bool WyndDialog1 = false, WyndDialog2 = false, WyndDialog3 = false, WyndDialog4 = false;
    bool WyndDialog5 = false, WyndDialog6 = false, WyndDialog7 = false;
    int WyndFieldAttribute = 0;     // the attribute that marks input fields; 15 for Wynd
    std::string WyndChoicePattern;  // "(*/*)" for Wynd
};
extern TFamilySettings FamilySettings;

// The dialog forms and settings of the Wynd and Tolva families, for the switches as they are now.
void SetUpWyndAndTolva();

void ResetFamilySettingsForTests();
