// The main window's display settings, re-read at every session start and configuration reload.
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/records/families.h"
#include "session/idle_step.h"
#include "shell/main_window_init.h"

TIniVariables1 IniVariables1;

void TGUIform::LoadIniVariables1()
{
    const pf::TIniFile& ini = ConfigIni();
    auto isTrue = [&ini](const char* section, const char* key, const char* def) {
        return ini.ReadString(section, key, def) == "True";
    };
    // The fonts, the gradient panels' colours and the widths measured in them belong to the main
    // window's controls.
    NotYetBuilt("TGUIform.LoadIniFonts");
    SetTerminalFont();
    NotYetBuilt("TGUIform.LoadIniPanelColors");

    TIniVariables1& v = IniVariables1;
    v.UseTransparentDisableUIForm = isTrue("Application", "UseTransparentDisableUIForm", "True");
    v.HourGlassOnFileTransfer =
        isTrue("Application", "HourGlassOnFileTransfer", Families.HalbekSwitch ? "False" : "True");
    v.AllowView = Families.WyndSwitch && isTrue("ComboBoxes", "AllowView", "False");
    // [Borders] ShowDateTimeInDE, whose default follows the Wynd family.
    ReadLateIdleSettings();
    v.FlatToolbarBtns = isTrue("Borders", "flatToolbarBtns", "True");
    v.SendFieldClickMsgOnEditClick = isTrue("Messages", "sendFieldClickMsgOnEditClick", "False");
    v.TmpGridFolder =
        pf::StringReplace(ini.ReadString("Grids", "tmpGridFolder", ""), "<APPDIR>", pf::AppDir(), true, true);
    v.TmpGridFolderExists = !v.TmpGridFolder.empty() && pf::DirectoryExists(v.TmpGridFolder);
    v.InScreenComboboxStartPattern = ini.ReadString("InputFields", "inScreenComboboxStartPattern", "");
    v.InScreenComboboxEndPattern = ini.ReadString("InputFields", "inScreenComboboxEndPattern", "");
    v.UseInScreenComboboxes = !v.InScreenComboboxStartPattern.empty() && !v.InScreenComboboxEndPattern.empty();

    NotYetBuilt("TGUIform.initMenuTemplateFileNames");
    NotYetBuilt("TGUIform.InitExtendedPWprompts");
}
