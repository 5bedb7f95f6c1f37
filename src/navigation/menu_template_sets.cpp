/*
 * Chooses the HTML templates that menu pages are built from. initMenuTemplateFileNames loads the
 * numbered sets from menutemplates.ini into MenuTemplates, or one built-in set when there is no
 * such file, and then hands the chosen number to updateMenuTemplateFileNames, which turns that
 * set's file names into active paths under runfiles. Sets beyond the number held in memory are
 * read from the file when they are chosen.
 */
#include "navigation/menu_template_sets.h"

#include "dataentry/build/de_appearance.h"
#include "navigation/menu_template_style.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "services/gui_form.h"
#include "services/logging.h"

#include <algorithm>

TMenuTemplates MenuTemplates;

namespace {

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

std::string SetsFileName()
{
    return pf::AppDir() + "\\menutemplates.ini";
}

std::string RunFile(const std::string& name)
{
    return pf::AppDir() + "\\runfiles\\" + name;
}

std::string SetSection(int n)
{
    return "MenuSet" + std::to_string(n);
}

// The eight templates of a set in their fixed order (1 to 4 columns, then headers N, C, LR, LCR): the
// ini key, the set's field and the active path.
struct TTemplateSlot
{
    const char* Key;
    std::string MenuTemplateType::*Name;
    std::string TMenuTemplates::*Active;
};
// One table drives reading, selecting and falling back to defaults, so a template added here takes
// part in all three. The style sheet is not in it, as it has no active path.
constexpr TTemplateSlot TemplateSlots[] = {
    {"menuTemplate1ColFile", &MenuTemplateType::menuTemplate1ColFile, &TMenuTemplates::ActiveMenuTemplate1ColFile},
    {"menuTemplate2ColFile", &MenuTemplateType::menuTemplate2ColFile, &TMenuTemplates::ActiveMenuTemplate2ColFile},
    {"menuTemplate3ColFile", &MenuTemplateType::menuTemplate3ColFile, &TMenuTemplates::ActiveMenuTemplate3ColFile},
    {"menuTemplate4ColFile", &MenuTemplateType::menuTemplate4ColFile, &TMenuTemplates::ActiveMenuTemplate4ColFile},
    {"headerNFile", &MenuTemplateType::headerNFile, &TMenuTemplates::ActiveHeaderNFile},
    {"headerCFile", &MenuTemplateType::headerCFile, &TMenuTemplates::ActiveHeaderCFile},
    {"headerLRFile", &MenuTemplateType::headerLRFile, &TMenuTemplates::ActiveHeaderLRFile},
    {"headerLCRFile", &MenuTemplateType::headerLCRFile, &TMenuTemplates::ActiveHeaderLCRFile},
};

// A key missing from the section gets the default name. Whether the named files exist is not
// looked at here.
MenuTemplateType ReadSet(const pf::TIniFile& ini, int n)
{
    const MenuTemplateType defaults = DefaultMenuTemplateSet();
    const std::string section = SetSection(n);
    MenuTemplateType set;
    set.css = ini.ReadString(section, "css", defaults.css);
    for (const TTemplateSlot& slot : TemplateSlots)
        set.*slot.Name = ini.ReadString(section, slot.Key, defaults.*slot.Name);
    return set;
}

// A set above those held: read from the file now, each file that is missing replaced by the default one.
void SelectSetFromFile(TMenuTemplates& t, int n)
{
    const MenuTemplateType defaults = DefaultMenuTemplateSet();
    // Without the settings file, all eight paths go to the default templates.
    if (!pf::FileExists(SetsFileName())) {
        for (const TTemplateSlot& slot : TemplateSlots) t.*slot.Active = RunFile(defaults.*slot.Name);
        return;
    }
    const pf::TIniFile ini(SetsFileName());
    for (const TTemplateSlot& slot : TemplateSlots) {
        const std::string name = ini.ReadString(SetSection(n), slot.Key, defaults.*slot.Name);
        // An empty name leaves this template's active path as it was before the call.
        if (name.empty()) continue;
        if (pf::FileExists(RunFile(name))) {
            t.*slot.Active = RunFile(name);
        } else {
            // The fallback works file by file: one missing template is logged and replaced by its
            // default, while the others of the set stay in use.
            Log("MenuTemplateMissing=" + RunFile(name));
            t.*slot.Active = RunFile(defaults.*slot.Name);
        }
    }
}

}  // namespace

// The values are matched to the fields of MenuTemplateType by position, so their order must follow
// its declaration: the style sheet, the four column templates, the four headers.
MenuTemplateType DefaultMenuTemplateSet()
{
    return {"quillon.css",  "menuTemplate1col.htm", "menuTemplate2col.htm", "menuTemplate3col.htm",
            "menuTemplate4col.htm", "headerN.htm", "headerC.htm", "headerLR.htm", "headerLCR.htm"};
}

void TGUIform::initMenuTemplateFileNames()
{
    TMenuTemplates& t = MenuTemplates;
    if (pf::FileExists(SetsFileName())) {
        const pf::TIniFile ini(SetsFileName());
        t.MenuTemplateCount = ini.ReadInteger("Menus", "MenuTemplateCount", 1);
        t.MenuTemplateIndex = ini.ReadInteger("Menus", "MenuTemplateIndex", 1);
        // A count below 1 would leave no set to choose and every menu page without a template.
        if (t.MenuTemplateCount < 1) {
            Log("Bad-menuTemplateCount=" + std::to_string(t.MenuTemplateCount));
            t.MenuTemplateCount = 1;
        }
        // Sets are numbered from 1. Those above MenuTemplateSetsHeld count towards
        // MenuTemplateCount but are not stored.
        for (int n = 1; n <= std::min(t.MenuTemplateCount, MenuTemplateSetsHeld); ++n)
            t.MenuTemplateSets[n] = ReadSet(ini, n);
    } else {
        t.MenuTemplateCount = 1;
        t.MenuTemplateIndex = 1;
        t.MenuTemplateSets[1] = DefaultMenuTemplateSet();
    }
    Log("menuTemplateCount=" + std::to_string(t.MenuTemplateCount));
    Log("menuTemplateIndex=" + std::to_string(t.MenuTemplateIndex));
    updateMenuTemplateFileNames(t.MenuTemplateIndex);
}

void TGUIform::updateMenuTemplateFileNames(int number)
{
    TMenuTemplates& t = MenuTemplates;
    Log("updateMenuTemplateFileNames=" + std::to_string(number));
    // A number above the count is logged and refused before anything changes: the index, the
    // active paths and the background image stay as they are.
    if (number > t.MenuTemplateCount) {
        Log("Bad-setNum=" + std::to_string(number));
        return;
    }
    t.MenuTemplateIndex = number;
    // Held sets use their names as they were read, with no check of the files; only
    // SelectSetFromFile replaces missing ones.
    if (number >= 1 && number <= MenuTemplateSetsHeld) {
        const MenuTemplateType& set = t.MenuTemplateSets[number];
        for (const TTemplateSlot& slot : TemplateSlots) t.*slot.Active = RunFile(set.*slot.Name);
    } else {
        SelectSetFromFile(t, number);
    }
    LoadBackgroundImage("");
}

// Empty when the current set is not one held in memory, because SelectSetFromFile reads only the
// templates and keeps no style sheet name. Callers must be ready for that.
std::string MenuTemplateStyleSheetName()
{
    const TMenuTemplates& t = MenuTemplates;
    if (t.MenuTemplateIndex < 1 || t.MenuTemplateIndex > MenuTemplateSetsHeld) return {};
    return t.MenuTemplateSets[t.MenuTemplateIndex].css;
}

void ResetMenuTemplatesForTests()
{
    MenuTemplates = TMenuTemplates{};
}
