// The command packets that act on the custom forms: each is turned into a touch command for the custom
// forms' executor, staged in NewTouchControl or written into a reserved queue entry, and CSEDIT, which
// opens the custom form designer.
#include "customforms/cde_handoff_services.h"
#include "customforms/cde_idle_services.h"
#include "customforms/cde_idle_steps.h"
#include "designer/designer_services.h"
#include "hostcmd/command_packet_calls.h"
#include "hostcmd/command_packets.h"
#include "hostcmd/touch_control.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/codepage.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"

#include <functional>
#include <map>
#include <string>

namespace {

// ---- Filling the queue -------------------------------------------------------------------------------

// A staged command writes FieldID, Action, Num1, Num2 and both texts; Num3 to Num6 keep what the command
// staged before left, unless the command names them too.
void Stage(TCommandCall& c, int action, const std::string& fieldID, int num1 = 0, int num2 = 0,
           const std::string& text1 = {}, const std::string& text2 = {})
{
    tTouchControl& t = NewTouchControl;
    t.FieldID = fieldID;
    t.Action = static_cast<unsigned char>(action);
    t.Num1 = num1;
    t.Num2 = num2;
    t.Text1 = text1;
    t.Text2 = text2;
    c.Form.addToTouchControl();
}

// A direct command reserves its entry (cleared) and writes FieldID and Action; nullptr when the queue is
// full (logged with the command's number).
tTouchControl* Reserve(int number, int action, const std::string& fieldID)
{
    tTouchControl* entry = ReserveTouchControl(number);
    if (!entry) return nullptr;
    entry->FieldID = fieldID;
    entry->Action = static_cast<unsigned char>(action);
    return entry;
}

// The digit mask "0999999": one required digit and up to six more.
bool FitsRowMask(const std::string& text)
{
    if (text.empty() || text.size() > 7) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

std::string ReplaceAppDir(const std::string& name)
{
    return pf::StringReplace(name, "<APPDIR>", pf::AppDir(), true, true);
}

std::string InFormFolder(const std::string& name)
{
    return IsAbsolutePath(name) ? name : Folders.FormFolder + name;
}

void ClearRealNavTrigger(const char* logText)
{
    if (!DataArrival.RealNavTriggerReceived) return;
    DataArrival.RealNavTriggerReceived = false;
    toLog(logText);
}

// The usual shape of a guarded command: the field count, then the body under the guard. The tags follow
// the rule "Bad_" + word + "msg2-" for a wrong count and "msg1-" for a run-time error, unless given.
struct TGuardedShape
{
    int MinFields;
    int MaxFields;  // -1: no upper limit
    std::string CountTag;
    std::string ErrorTag;
};

void RunShaped(TCommandCall& c, const TGuardedShape& shape, const std::function<void()>& body)
{
    const bool countOk = c.Count() >= shape.MinFields && (shape.MaxFields < 0 || c.Count() <= shape.MaxFields);
    if (!countOk) {
        c.Fail(shape.CountTag);
        return;
    }
    Guarded(c, shape.ErrorTag, body);
}

TGuardedShape Shape(const TCommandCall& c, int minFields, int maxFields)
{
    return {minFields, maxFields, "Bad_" + c.Word() + "msg2-", "Bad_" + c.Word() + "msg1-"};
}

TGuardedShape Exactly(const TCommandCall& c, int fields)
{
    return Shape(c, fields, fields);
}

// ---- The commands --------------------------------------------------------------------------------------

void RunMC(TCommandCall& c)
{
    RunShaped(c, Exactly(c, 8), [&] {
        int n[6];
        for (int i = 0; i < 6; ++i) n[i] = FieldNumber(c.F(3 + i));
        tTouchControl& t = NewTouchControl;
        t.Num3 = n[2];
        t.Num4 = n[3];
        t.Num5 = n[4];
        t.Num6 = n[5];
        Stage(c, 49, c.F(2), n[0], n[1]);
    });
}

void RunMF(TCommandCall& c)
{
    RunShaped(c, Exactly(c, 3), [&] {
        const int num1 = FieldNumber(c.F(2)), num2 = FieldNumber(c.F(3));
        tTouchControl& t = NewTouchControl;
        t.Num3 = t.Num4 = t.Num5 = t.Num6 = 0;
        Stage(c, 50, "", num1, num2);
    });
}

void RunSETL(TCommandCall& c)
{
    RunShaped(c, Exactly(c, 3), [&] {
        const int num1 = FieldNumber(c.F(3));
        tTouchControl& t = NewTouchControl;
        t.Num3 = t.Num4 = t.Num5 = t.Num6 = 0;
        Stage(c, 12, c.F(2), num1, 0);
    });
}

// SF, WHICHROW, PC: a field id that must not be empty.
void RunNamedField(TCommandCall& c, int action, const std::string& prefix)
{
    RunShaped(c, {2, 2, prefix + "msg2-", prefix + "msg1-"}, [&] {
        if (c.F(2).empty()) {
            c.Fail(prefix + "msg3-");
            return;
        }
        Stage(c, action, c.F(2));
    });
}

void RunDEScreen(TCommandCall& c, int action)
{
    RunShaped(c, {1, 1, "Bad_" + c.Word() + "2-", "Bad_" + c.Word() + "1-"}, [&] { Stage(c, action, ""); });
}

void RunCAPTION(TCommandCall& c)
{
    RunShaped(c, Exactly(c, 2), [&] { Stage(c, 13, "", 0, 0, c.F(2)); });
}

// HC, SC, DC, EC: a direct entry with the field id only.
void RunDirectField(TCommandCall& c, int number, int action, int minFields, int maxFields,
                    const std::string& fieldID)
{
    RunShaped(c, Shape(c, minFields, maxFields), [&] { Reserve(number, action, fieldID); });
}

// SETC, CHECKROWS: the field id and the rest of the packet from field 3 as the text.
void RunDirectText(TCommandCall& c, int number, int action)
{
    RunShaped(c, Shape(c, 3, -1), [&] {
        if (tTouchControl* t = Reserve(number, action, c.F(2))) t->Text1 = c.Packet.RestFrom(3);
    });
}

// SELECTROW, SETTOPROW, MAXSELECTS: a row number that must fit the mask; a rejected value gives the
// reserved entry back.
void RunRowCommand(TCommandCall& c, int number, int action, int maxFields, const std::string& badValueTag)
{
    RunShaped(c, Shape(c, 3, maxFields), [&] {
        tTouchControl* t = Reserve(number, action, c.F(2));
        if (!t) return;
        if (!FitsRowMask(c.F(3))) {
            GiveBackTouchControl();
            c.Fail(badValueTag);
            return;
        }
        t->Num1 = FieldNumber(c.F(3));
        if (action == 6) t->Num2 = c.Count() == 4 && UpperCaseBytes(c.F(4)) == "TOP" ? 1 : 0;
    });
}

void RunSETTAB(TCommandCall& c, int action)
{
    RunShaped(c, Exactly(c, 3), [&] { Stage(c, action, c.F(2), 0, 0, c.F(3)); });
}

void RunSETTAB2(TCommandCall& c, int action)
{
    RunShaped(c, Exactly(c, 3), [&] { Stage(c, action, c.F(2), FieldNumber(c.F(3)), 0); });
}

void RunCS(TCommandCall& c)
{
    if (c.Count() != 2) {
        c.Fail("Bad_CSmsg1-");
        return;
    }
    ClearRealNavTrigger("RealNavTriggerReceived:=False3");
    const std::string file = InFormFolder(ReplaceAppDir(c.F(2)));
    if (!pf::FileExists(file)) {
        toLog("ShowCSpending=" + file + "_doesNotExist");
        return;
    }
    toLog("ShowCSpending=" + file);
    Reserve(8, 10, file);
    toLog("2TouchControlCount=" + std::to_string(TouchQueue.TouchControlCount));
}

void RunCS2(TCommandCall& c)
{
    if (c.Count() != 2) {
        c.Fail("Bad_CS2msg1-");
        return;
    }
    ClearRealNavTrigger("RealNavTriggerReceived:=False1");
    const std::string file = InFormFolder(ReplaceAppDir(c.F(2)));
    if (!pf::FileExists(file)) {
        c.Fail("FileDoesNotExist-");
        return;
    }
    if (CDEFormVisible(CDEFormInFrontIndex())) {
        // The sub-form opens over a main form that shows the screen as it is now.
        c.Form.UpdateCurrScreen();
        CDEUpdateCustomScreen();
    }
    Stage(c, TouchShowSubForm, file);
}

void RunTOPROWq(TCommandCall& c)
{
    if (c.Count() != 2) {
        c.Fail("Bad_TOPROW?-");
        return;
    }
    c.Form.CDEWhichRowIsTop(c.F(2));
}

void RunSwitchCall(TCommandCall& c, void (TGUIform::*call)(bool))
{
    if (c.Count() != 1) {
        c.Fail("Invalid_token_count:_");
        return;
    }
    (c.Form.*call)(c.Word().back() == '+');
}

// CS2HIDE, CS?, ESCREEN, DSCREEN, CSUBFORMS: the action alone.
void RunBare(TCommandCall& c, int action, const std::string& countTag)
{
    if (c.Count() != 1) {
        c.Fail(countTag);
        return;
    }
    Stage(c, action, "");
}

// CSPOP, CSPUSH: the command word itself, as the host wrote it, is the field id.
void RunStack(TCommandCall& c, int number, int action)
{
    if (c.Count() != 1) {
        c.Fail("Bad_" + c.Word() + "msg1-");
        return;
    }
    if (action == 9) ClearRealNavTrigger("RealNavTriggerReceived:=False2");
    Reserve(number, action, c.F(1));
}

void RunCDIALOG(TCommandCall& c)
{
    if (c.Count() != 1) {
        LatePending.ShowDLGpending = false;
        c.Fail("Bad_CDIALOGmsg1-");
        return;
    }
    Stage(c, 30, "");
}

void RunCMAINFORM(TCommandCall& c)
{
    if (c.Count() != 1) {
        c.Fail("Bad_CMAINFORMmsg1-");
        return;
    }
    DataArrival.CloseMainFormPending = true;
    Stage(c, 29, "");
}

void RunSYNC(TCommandCall& c)
{
    RunShaped(c, {2, 2, "Invalid_SYNC_Command2:", "Invalid_SYNC_Command1:"},
              [&] { Stage(c, 47, "", 0, 0, c.F(2)); });
}

using TCustomFormRun = std::function<void(TCommandCall&)>;

const std::map<std::string, TCustomFormRun>& CustomFormCommands()
{
    static const std::map<std::string, TCustomFormRun> commands = {
        {"MC", RunMC},
        {"MF", RunMF},
        {"SETL", RunSETL},
        {"SF", [](TCommandCall& c) { RunNamedField(c, 31, "Bad_SF"); }},
        {"SHOWDESCREEN", [](TCommandCall& c) { RunDEScreen(c, 54); }},
        {"UPDATEDESCREEN", [](TCommandCall& c) { RunDEScreen(c, 55); }},
        {"CAPTION", RunCAPTION},
        {"HC", [](TCommandCall& c) { RunDirectField(c, 1, 3, 2, 2, c.F(2)); }},
        {"SETC", [](TCommandCall& c) { RunDirectText(c, 2, 11); }},
        {"SELECTROW", [](TCommandCall& c) { RunRowCommand(c, 3, 6, 4, "Bad_SELECTROWmsg3-"); }},
        {"SETTOPROW", [](TCommandCall& c) { RunRowCommand(c, 19, 45, 3, "Bad_SETTOPROWmsg3-"); }},
        {"MAXSELECTS", [](TCommandCall& c) { RunRowCommand(c, 20, 46, 3, "Bad_MAXSELECTS3-"); }},
        {"WHICHROW", [](TCommandCall& c) { RunNamedField(c, 5, "Bad_WR"); }},
        {"CHECKROWS", [](TCommandCall& c) { RunDirectText(c, 4, 7); }},
        {"SETTAB", [](TCommandCall& c) { RunSETTAB(c, 36); }},
        {"STAB", [](TCommandCall& c) { RunSETTAB(c, 32); }},
        {"HTAB", [](TCommandCall& c) { RunSETTAB(c, 33); }},
        {"ETAB", [](TCommandCall& c) { RunSETTAB(c, 34); }},
        {"DTAB", [](TCommandCall& c) { RunSETTAB(c, 35); }},
        {"SETTAB2", [](TCommandCall& c) { RunSETTAB2(c, 41); }},
        {"STAB2", [](TCommandCall& c) { RunSETTAB2(c, 37); }},
        {"HTAB2", [](TCommandCall& c) { RunSETTAB2(c, 38); }},
        {"ETAB2", [](TCommandCall& c) { RunSETTAB2(c, 39); }},
        {"DTAB2", [](TCommandCall& c) { RunSETTAB2(c, 40); }},
        {"SC", [](TCommandCall& c) { RunDirectField(c, 5, 4, 2, 2, c.F(2)); }},
        {"DC", [](TCommandCall& c) { RunDirectField(c, 6, 1, 2, -1, c.Packet.RestFrom(2)); }},
        {"EC", [](TCommandCall& c) { RunDirectField(c, 7, 2, 2, -1, c.Packet.RestFrom(2)); }},
        {"PC", [](TCommandCall& c) { RunNamedField(c, 48, "Bad_PC"); }},
        {"CS", RunCS},
        {"CS2", RunCS2},
        {"TOPROW?", RunTOPROWq},
        {"CDEAUTO+", [](TCommandCall& c) { RunSwitchCall(c, &TGUIform::CDEautoSynch); }},
        {"CDEAUTO-", [](TCommandCall& c) { RunSwitchCall(c, &TGUIform::CDEautoSynch); }},
        {"GRHILITE+", [](TCommandCall& c) { RunSwitchCall(c, &TGUIform::CDEGRidRowHilite); }},
        {"GRHILITE-", [](TCommandCall& c) { RunSwitchCall(c, &TGUIform::CDEGRidRowHilite); }},
        {"CS2HIDE", [](TCommandCall& c) { RunBare(c, TouchCloseSubForm, "Bad_CS2msg1-"); }},
        {"CS?", [](TCommandCall& c) { RunBare(c, 53, "Bad_CS?msg-"); }},
        {"ESCREEN", [](TCommandCall& c) { RunBare(c, 52, "Bad_ESCREENmsg1-"); }},
        {"DSCREEN", [](TCommandCall& c) { RunBare(c, 51, "Bad_DSCREENmsg1-"); }},
        {"CSPOP", [](TCommandCall& c) { RunStack(c, 9, 9); }},
        {"CSPUSH", [](TCommandCall& c) { RunStack(c, 10, 8); }},
        {"CDIALOG", RunCDIALOG},
        {"CSUBFORMS", [](TCommandCall& c) { RunBare(c, 28, "Bad_CSUBFORMSmsg1-"); }},
        {"CMAINFORM", RunCMAINFORM},
        {"SYNC", RunSYNC},
    };
    return commands;
}

}  // namespace

void RunCustomFormCommand(TCommandCall& c)
{
    const auto& commands = CustomFormCommands();
    const auto it = commands.find(c.Word());
    if (it != commands.end()) it->second(c);
}

void RunCSEDIT(TCommandCall& c)
{
    TCommandPacketState& s = CommandPackets;
    // 1.
    if (c.Count() != 2) {
        s.CSEDITpending = false;
        c.Fail("Bad_CSEDITmsg1-");
        return;
    }
    // 2.
    std::string file = ReplaceAppDir(c.F(2));
    if (!file.empty()) {
        file = InFormFolder(file);
        s.CSEDITpending = pf::FileExists(file);
    } else {
        s.CSEDITpending = true;
    }
    toLog(std::string("CSEDITpending=") + (s.CSEDITpending ? "True" : "False"));
    if (!s.CSEDITpending) return;
    // 3.
    s.CSEDITpending = false;
    DataArrival.CDEDesignMode = true;
    // 4. The designer works in the folders of the installation (or of the Halbek family's ini).
    if (Families.HalbekSwitch) {
        const std::string familyIni = pf::Utf8ToCp1252(GetWindowsFolder()) + "\\" +
                                      ConfigIni().ReadString("Connection", "Halbek-INI", "");
        Folders.FormFolder = GetFormFolder(familyIni);
        Folders.HTMLFolder = GetHTMLFolder(familyIni);
        Folders.ComboFolder = GetComboFolder(familyIni);
        Folders.ButtonGraphicFolder = GetButtonGraphicFolder(familyIni);
    } else {
        Folders.FormFolder = pf::AppDir() + "\\custom\\";
        Folders.HTMLFolder = pf::AppDir() + "\\html\\";
        Folders.ComboFolder = ReplaceAppDir(ConfigIni().ReadString("Folders", "ComboFolder", "<APPDIR>\\combo\\"));
        Folders.ButtonGraphicFolder = pf::AppDir() + "\\buttongraphic\\";
    }
    // 6.
    s.CustomScreenFileName = file;
    // 3., 5. to 8.
    DesignerOpenFromHost(file);
}
