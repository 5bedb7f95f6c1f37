/*
 * Interprets one packet from the host: the text is stored and split, and its upper-cased first
 * field is looked up in a static table of handlers. RunRow stands between lookup and handler; it
 * refuses the restricted words that the configuration does not list and turns escaped exceptions
 * into log lines. Depending on the command, a handler answers through the form's OutputString,
 * changes shared settings at once, or raises a pending flag for the idle step to act on later.
 * Failures are logged as a tag followed by the packet text.
 */
#include "hostcmd/command_packets.h"

#include "customforms/cde_handoff_services.h"
#include "customforms/cde_idle_services.h"
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_screen_services.h"
#include "dataentry/input/de_buttons.h"
#include "hostcmd/command_packet_calls.h"
#include "hostcmd/host_file_requests.h"
#include "hostcmd/window_commands.h"
#include "platform/app/window_link.h"
#include "platform/fs/app_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/text/codepage.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "screen/finder_settings.h"
#include "services/config_files.h"
#include "services/delimiters.h"
#include "services/gui_form.h"
#include "services/input_blocking.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/records/families.h"
#include "services/records/packet_table.h"
#include "services/records/session_settings.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"

#include <QString>

#include <string>
#include <vector>

TCommandPacketState CommandPackets;

namespace {

// The Families.AppTypeCode value for which a backquote separates fields just as a comma does.
constexpr int kDataFlexType = 6;

// The words that act outside the session: they run only when [Security] HostCommands names them.
const char* const kPermissionWords[] = {"R",   "RH",    "P",    "DELETEFILE", "CREATEDIR", "RBYTE", "CSL1",
                                        "ZIP", "UNZIP", "MAPI", "MAPI2",      "EMAIL",     "LOGF"};

std::string BoolText(bool b)
{
    return b ? "True" : "False";
}

// ---- The general commands ---------------------------------------------------------------------------

// A switch command: "+" or "-" at the end of the word, one field only.
bool PlusWord(const TCommandCall& c)
{
    // The index lists these words only with a final "+" or "-", so callers may take a false result
    // as "switch off".
    return !c.Word().empty() && c.Word().back() == '+';
}

// Logs the failure itself, so a caller only has to return on false.
bool OneFieldOrInvalid(const TCommandCall& c)
{
    if (c.Count() == 1) return true;
    c.Fail("Invalid_token_count:_");
    return false;
}

void RunNUVEXq(TCommandCall& c)
{
    if (c.Count() != 1) {
        // A malformed question is still answered, with false, besides being logged.
        c.Form.SendBooleanAnswer(false);
        c.Fail("Bad_NUVEX?msg1-");
        return;
    }
    c.Form.SendBooleanAnswer(Startup.NuvexMode);
}

void RunNUVEXACCTNUMq(TCommandCall& c)
{
    if (c.Count() != 1) {
        // The host gets a bare carriage return here, which is also what an empty account number
        // produces.
        c.Form.OutputString("\r");
        c.Fail("Bad_NUVEXacctNum?msg1-");
        return;
    }
    c.Form.OutputString(Startup.NuvexAccountNumber + "\r");
}

void RunTARGETADRS(TCommandCall& c)
{
    if (c.Count() != 1) {
        c.Fail("Invalid_token_count:_");
        return;
    }
    // Has to run before the next line tests ConfigFiles.ServerIPini; when that pointer is still
    // null the port is read from the main configuration instead.
    OpenServerIPini();
    const pf::TIniFile& ini = ConfigFiles.ServerIPini ? *ConfigFiles.ServerIPini : ConfigIni();
    // The reply is the address, a semicolon, the port and a carriage return; "telnet" stands in
    // when the ServerPort key is missing.
    c.Form.OutputString(GetServerAddress() + ";" + ini.ReadString("IP Addresses", "ServerPort", "telnet") + "\r");
}

void RunFW(TCommandCall& c)
{
    if (c.Count() != 2) {
        c.Fail("Bad_FWmsg2-");
        return;
    }
    // Declared outside the guarded body so that an error during the search leaves it false and the
    // host still receives an answer.
    bool found = false;
    Guarded(c, "Bad_FWmsg1-", [&] {
        const std::string& caption = c.F(2);
        // An empty caption counts as not found without a search. The field holds host bytes, so it
        // is converted from code page 1252 first.
        found = !caption.empty() && !pf::FindTopLevelWindow(pf::FromCp1252(caption)).IsNull();
    });
    c.Form.SendBooleanAnswer(found);
}

void RunSYSTEMMODE(TCommandCall& c)
{
    if (c.Count() != 2) {
        c.Fail("Bad_SYSTEMMODEmsg2-");
        return;
    }
    Guarded(c, "Bad_SYSTEMMODEmsg1-", [&] {
        const std::string& mode = c.F(2);
        // "SYSTEMMODE," has two fields with the second empty; it changes nothing and logs nothing.
        if (mode.empty()) return;
        // Only the first character counts: "2" and "2x" both give '2' - '0' = 2, while "7" is
        // logged as msg3 and the mode stays as it was.
        if (mode[0] >= '0' && mode[0] <= '3')
            Families.SystemMode = mode[0] - '0';
        else
            c.Fail("Bad_SYSTEMMODEmsg3-");
    });
}

void RunLDD(TCommandCall& c)
{
    // Tested before the field count, so in this mode even a malformed request passes without a log
    // line.
    if (Families.ProgressNT) return;
    if (c.Count() != 2) {
        c.Fail("Invalid_token_count:_");
        return;
    }
    Guarded(c, "Invalid_Dynamic_Dropdown_File_Request:_", [&] {
        // The idle step loads the list file for the data-entry form (LoadSpecialDataEntryFields).
        CurrScreenRefresh.SpecialFieldsFileName = c.F(2);
        // One file name is held at a time: a second request arriving before the first is taken up
        // replaces it.
        CurrScreenRefresh.SpecialFieldsPending = true;
    });
}

void RunDD(TCommandCall& c)
{
    if (!OneFieldOrInvalid(c)) return;
    // The sense is inverted against the other switches: "DD-" sets the inhibit flag and "DD+"
    // clears it.
    const bool inhibit = c.Word() == "DD-";
    DEScreenFlags.InhibitDropDowns = inhibit;
    toLog(inhibit ? "inhibitDD:=TRUE" : "inhibitDD:=FALSE");
}

void RunDT(TCommandCall& c)
{
    if (!OneFieldOrInvalid(c)) return;
    // Writes a marker to the log and changes no state.
    toLog(PlusWord(c) ? "Begin-Tunnel_Pass-Thru-Print_ msgs" : "End-Tunnel_Pass-Thru-Print_ msgs");
}

void RunLOGF(TCommandCall& c)
{
    if (c.Count() != 1 && c.Count() != 2) {
        c.Fail("Bad_LOGF-");
        return;
    }
    std::string saved;
    // With a single field, F(2) is the empty string, so the call is made with an empty name rather
    // than skipped.
    c.Form.snapAndSaveLogFile(c.F(2), saved);
    toLog("after:snapAndSaveLogFile:" + saved);
}

void RunNTGB(TCommandCall& c)
{
    if (!OneFieldOrInvalid(c)) return;
    DEButtons.NonTransparentGraphicButtons = PlusWord(c);
}

void RunCURSOR(TCommandCall& c)
{
    if (!OneFieldOrInvalid(c)) return;
    const bool on = PlusWord(c);
    // Both caret flags move together, so neither keeps an older setting after this command.
    FinderSettings.CaretWanted = on;
    FinderSettings.ShowTheCaret = on;
    toLog("Caret:=" + BoolText(on));
}

void RunTYPEAHEAD(TCommandCall& c)
{
    if (!OneFieldOrInvalid(c)) return;
    const bool on = PlusWord(c);
    // The setting is held in two places, the data-entry form and the finder settings; both must
    // change together or they would disagree.
    DEForm.TypeAheadMode = on;
    FinderSettings.TypeAheadMode = on;
    // The "1" is literal text, so the line reads "typeAheadMode:=True1" or
    // "typeAheadMode:=False1".
    toLog("typeAheadMode:=" + BoolText(on) + "1");
}

void RunAACDE(TCommandCall& c)
{
    if (!OneFieldOrInvalid(c)) return;
    TrigSettings.AutoAdvanceFilledFieldCDE = PlusWord(c);
    toLog("AutoAdvanceFilledFieldCDE:=" + BoolText(PlusWord(c)) + "1");
}

void RunCDETA(TCommandCall& c)
{
    if (!OneFieldOrInvalid(c)) return;
    SessionSettings.TypeAheadModeCDE = PlusWord(c);
    toLog("typeAheadModeCDE:=" + BoolText(PlusWord(c)) + "1");
}

void RunRELOADCB(TCommandCall& c)
{
    // Assigned whatever the count is, so a packet with extra fields also withdraws a reload that
    // is still waiting.
    Pending.ReloadCBlistsPending = c.Count() == 1;
    if (c.Count() != 1) c.Fail("Bad_RELOAD-CBmsg1-");
}

void RunRELOADCALS(TCommandCall& c)
{
    // Works as RunRELOADCB does, including the withdrawal of a waiting request by a malformed
    // packet.
    Pending.ReloadCalsPending = c.Count() == 1;
    if (c.Count() != 1) c.Fail("Bad_RELOAD-CALSmsg1-");
}

void RunVERSION(TCommandCall& c)
{
    if (c.Count() != 1) {
        c.Fail("Bad_VERSIONmsg1-");
        return;
    }
    c.Form.OutputString(NamedValueReply("VERSION", Startup.AppVersion));
}

void RunPCNAME(TCommandCall& c)
{
    if (c.Count() != 1) {
        c.Fail("Bad_PCNAMEmsg1-");
        return;
    }
    // This reply has no Halbek form.
    const TDelimiterSettings& d = Delimiters;
    // The computer name arrives as UTF-8 and is converted, because replies to the host are code
    // page 1252 bytes. The parts follow the order of the second form in NamedValueReply.
    c.Form.OutputString(d.DelimiterD1 + "PCNAME" + d.DelimiterD1 + pf::Utf8ToCp1252(GetLocalComputerName()) +
                        d.DelimiterD2 + d.DelimiterD4);
}

void RunRESUME(TCommandCall&)
{
    // Clears the flag that RunPAUSE sets; neither command looks at its field count, so extra
    // fields are ignored.
    DataArrival.pauseScreen = false;
}

void RunPAUSE(TCommandCall&)
{
    DataArrival.pauseScreen = true;
}

void RunWINDOWSDIRq(TCommandCall& c)
{
    // Trailing separators are cut below, so "C:\Windows\" is reported as "C:\Windows"; the loop
    // tests for empty first because back() on an empty string is undefined.
    std::string folder = pf::Utf8ToCp1252(GetWindowsFolder());
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    c.Form.OutputString(NamedValueReply("WINDOWSDIR", folder));
}

void RunAPPDIRq(TCommandCall& c)
{
    c.Form.OutputString(NamedValueReply("APPDIR", pf::AppDir()));
}

void RunACTIVEFIELDq(TCommandCall&)
{
    // The idle step answers with the field id of the active control of the custom form in front.
    LatePending.ActiveControlRequest = true;
}

void RunIPq(TCommandCall& c)
{
    // With extra fields the question is dropped, without an answer or a log line.
    if (c.Count() == 1) c.Form.OutputString(Startup.LocalIPAddress + "\r");
}

void RunINI(TCommandCall& c)
{
    // Only marks the reload as wanted, so the packet being interpreted finishes under the current
    // settings.
    if (c.Count() == 1) Pending.SettingsReloadPending = true;
}

// ---- The command index --------------------------------------------------------------------------------

struct TCommandRow
{
    // Spelled in upper case, since RowHasWord compares exactly with the upper-cased packet word; a
    // lower-case entry would never match.
    std::vector<std::string> Words;
    void (*Run)(TCommandCall&);
};

// The index in its order of testing. Every row is tested; the words are all different, so one row runs.
const std::vector<TCommandRow>& CommandIndex()
{
    // Built on the first call and kept. A word added here must not occur in another row, or both
    // handlers would run for one packet; if it acts outside the session it also belongs in
    // kPermissionWords, since RunRow restricts only the words listed there.
    static const std::vector<TCommandRow> rows = {
        {{"NUVEX?"}, RunNUVEXq},
        {{"NUVEXACCTNUM?"}, RunNUVEXACCTNUMq},
        {{"TARGETADRS"}, RunTARGETADRS},
        {{"FW"}, RunFW},
        {{"MC"}, RunCustomFormCommand},
        {{"MF"}, RunCustomFormCommand},
        {{"SETL"}, RunCustomFormCommand},
        {{"SF"}, RunCustomFormCommand},
        {{"SYSTEMMODE"}, RunSYSTEMMODE},
        {{"SHOWDESCREEN"}, RunCustomFormCommand},
        {{"UPDATEDESCREEN"}, RunCustomFormCommand},
        {{"CAPTION"}, RunCustomFormCommand},
        {{"HC"}, RunCustomFormCommand},
        {{"SETC"}, RunCustomFormCommand},
        {{"SELECTROW"}, RunCustomFormCommand},
        {{"SETTOPROW"}, RunCustomFormCommand},
        {{"MAXSELECTS"}, RunCustomFormCommand},
        {{"WHICHROW"}, RunCustomFormCommand},
        {{"CHECKROWS"}, RunCustomFormCommand},
        {{"SETTAB", "SETTAB2"}, RunCustomFormCommand},
        {{"TB"}, RunWindowPageMenuCommand},
        {{"WM"}, RunWindowPageMenuCommand},
        {{"PM"}, RunWindowPageMenuCommand},
        {{"MTS"}, RunWindowPageMenuCommand},
        {{"STAB", "STAB2"}, RunCustomFormCommand},
        {{"HTAB", "HTAB2"}, RunCustomFormCommand},
        {{"ETAB", "ETAB2"}, RunCustomFormCommand},
        {{"DTAB", "DTAB2"}, RunCustomFormCommand},
        {{"SC"}, RunCustomFormCommand},
        {{"DC"}, RunCustomFormCommand},
        {{"EC"}, RunCustomFormCommand},
        {{"PC"}, RunCustomFormCommand},
        {{"PW"}, RunWindowPageMenuCommand},
        {{"PBH"}, RunWindowPageMenuCommand},
        {{"PBS"}, RunWindowPageMenuCommand},
        {{"LDD"}, RunLDD},
        {{"DD-", "DD+"}, RunDD},
        {{"DT+", "DT-"}, RunDT},
        {{"CSEDIT"}, RunCSEDIT},
        {{"CS"}, RunCustomFormCommand},
        {{"CS2"}, RunCustomFormCommand},
        {{"TOPROW?"}, RunCustomFormCommand},
        {{"LOGF"}, RunLOGF},
        {{"MAPI", "MAPI2"}, RunFileMailProgramCommand},
        {{"EMAIL"}, RunFileMailProgramCommand},
        {{"ZIP"}, RunFileMailProgramCommand},
        {{"UNZIP"}, RunFileMailProgramCommand},
        {{"NTGB+", "NTGB-"}, RunNTGB},
        {{"CDEAUTO+", "CDEAUTO-"}, RunCustomFormCommand},
        {{"CURSOR+", "CURSOR-"}, RunCURSOR},
        {{"GRHILITE+", "GRHILITE-"}, RunCustomFormCommand},
        {{"TYPEAHEAD+", "TYPEAHEAD-"}, RunTYPEAHEAD},
        {{"AACDE+", "AACDE-"}, RunAACDE},
        {{"CDETA+", "CDETA-"}, RunCDETA},
        {{"CS2HIDE"}, RunCustomFormCommand},
        {{"RELOAD-CB"}, RunRELOADCB},
        {{"RELOAD-CALS"}, RunRELOADCALS},
        {{"VERSION"}, RunVERSION},
        {{"PCNAME"}, RunPCNAME},
        {{"DELETEFILE"}, RunFileMailProgramCommand},
        {{"FE"}, RunFileMailProgramCommand},
        {{"CS?"}, RunCustomFormCommand},
        {{"CREATEDIR"}, RunFileMailProgramCommand},
        {{"DE"}, RunFileMailProgramCommand},
        {{"CSL1"}, RunFileMailProgramCommand},
        {{"ESCREEN"}, RunCustomFormCommand},
        {{"DSCREEN"}, RunCustomFormCommand},
        {{"CSPOP"}, RunCustomFormCommand},
        {{"CSPUSH"}, RunCustomFormCommand},
        {{"CDIALOG"}, RunCustomFormCommand},
        {{"CSUBFORMS"}, RunCustomFormCommand},
        {{"CMAINFORM"}, RunCustomFormCommand},
        {{"DLG", "DLG2", "DLG3"}, RunWindowPageMenuCommand},
        {{"RESUME"}, RunRESUME},
        {{"PAUSE"}, RunPAUSE},
        {{"WINDOWSDIR?"}, RunWINDOWSDIRq},
        {{"APPDIR?"}, RunAPPDIRq},
        {{"ACTIVEFIELD?"}, RunACTIVEFIELDq},
        {{"D", "DF"}, RunWindowPageMenuCommand},
        {{"E"}, RunWindowPageMenuCommand},
        {{"EX"}, RunWindowPageMenuCommand},
        {{"IP?"}, RunIPq},
        {{"INI"}, RunINI},
        {{"X"}, RunWindowPageMenuCommand},
        {{"R", "RH"}, RunFileMailProgramCommand},
        {{"P"}, RunFileMailProgramCommand},
        {{"RBYTE"}, RunFileMailProgramCommand},
        {{"SYNC"}, RunCustomFormCommand},
        {{"M"}, RunWindowPageMenuCommand},
        {{"MT"}, RunWindowPageMenuCommand},
    };
    return rows;
}

bool RowHasWord(const TCommandRow& row, const std::string& word)
{
    for (const std::string& w : row.Words)
        if (w == word) return true;
    return false;
}

// The "msg1" tag of a refused command (RBYTE's tags carry an underscore before "msg").
std::string Msg1Tag(const std::string& word)
{
    return word == "RBYTE" ? "Bad_RBYTE_msg1-" : "Bad_" + word + "msg1-";
}

// A refused command answers as a failed one: only the first-line request answers the host at all, and
// its failure reply names the file with an error word.
void RefuseCommand(TCommandCall& c)
{
    toLog(Msg1Tag(c.Word()) + c.Packet.Text + " refused: [Security] HostCommands does not allow " + c.Word());
    // The count is checked because only a two-field packet carries a file name for the reply to
    // repeat.
    if (c.Word() == "CSL1" && c.Count() == 2) c.Form.OutputString(FirstLineReply(c.F(2), "ERROR-ON-FILEOPEN"));
}

void RunRow(const TCommandRow& row, TCommandCall& c)
{
    // The permission test comes before the handler, so a refused command has no effect beyond its
    // log line and the CSL1 reply. The configuration is consulted only for restricted words,
    // because the left side is tested first.
    if (HostCommandNeedsPermission(c.Word()) && !HostCommandAllowed(c.Word())) {
        RefuseCommand(c);
        return;
    }
    try {
        // Errors inside a Guarded body are logged there under the handler's own tag and do not get
        // this far; the catch below takes those thrown outside one.
        row.Run(c);
    } catch (const std::exception&) {
        // Commands without a guard of their own: an error is logged, and never ends the interpretation.
        c.Fail(Msg1Tag(c.Word()));
    }
}

}  // namespace

int FieldNumber(const std::string& text)
{
    int value = 0;
    // TNotANumber derives from std::runtime_error, so Guarded and RunRow both catch it as a
    // std::exception.
    if (!pf::TryStrToInt(text, value)) throw TNotANumber("not a number: " + text);
    return value;
}

bool HostCommandNeedsPermission(const std::string& word)
{
    // The comparison is exact, so the word must already be upper-cased, as TCommandPacket::Word
    // is.
    for (const char* w : kPermissionWords)
        if (word == w) return true;
    return false;
}

bool HostCommandAllowed(const std::string& word)
{
    // A missing key reads as an empty list, which allows none of the restricted words.
    const std::string list = ConfigIni().ReadString("Security", "HostCommands", "");
    std::size_t start = 0;
    // For "ZIP, r" the first pass yields "ZIP" and moves to 4; the second finds no comma, takes
    // the end, 6, trims and upper-cases to "R", and moves to 7, which ends the loop.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        const std::string name = UpperCaseBytes(pf::Trim(list.substr(start, comma - start)));
        // Skipping empty names means that stray commas in the list never match, not even for an
        // empty word.
        if (!name.empty() && name == word) return true;
        start = comma + 1;
    }
    return false;
}

std::string NamedValueReply(const std::string& name, const std::string& value)
{
    // The Halbek form has fixed delimiter bytes and ends in a carriage return; the other form
    // takes its delimiters from the shared settings, so its ending is whatever those hold.
    if (Families.HalbekSwitch) return "\xFD" + name + "\xFD" + value + "\xFE\r";
    const TDelimiterSettings& d = Delimiters;
    return d.DelimiterD1 + name + d.DelimiterD1 + value + d.DelimiterD2 + d.DelimiterD4;
}

void TGUIform::SendBooleanAnswer(bool answer)
{
    if (LogState.LoggingEnabled) toLog("SendBooleanAnswer=" + BoolText(answer));
    std::string reply = answer ? "1" : "0";
    // The carriage return is optional here, unlike in the replies that write "\r" themselves, so a
    // host sees "1" or "1\r" depending on this setting.
    if (Families.AppendCRtoBooleanAnswer) reply += "\r";
    OutputString(reply);
}

void InterpretCommandPacket(TGUIform& form, const std::string& packetText)
{
    // 1.
    toLog("myPacket5");
    // Cleared for each packet, even one that turns out to be empty or unknown.
    DEFormState.HTMLClickPending = false;
    // 2.
    if (Families.QueskSwitch && InputBlocking.ScreenDisabled && CDEFormVisible(CDEFormInFrontIndex()))
        form.EnableCurrentCDEForm();
    // 3., 4.
    Packets.PacketText = packetText;
    // Logs the text as received; the translated text is logged separately below, and only when
    // replacing backquotes changed it.
    toLog(packetText);
    const bool dataFlex = Families.AppTypeCode == kDataFlexType;
    // Word is empty for an empty text and also for one that starts with a comma, and in both cases
    // no handler runs.
    const TCommandPacket packet = ParseCommandPacket(packetText, dataFlex);
    if (dataFlex && packet.Text != packetText) toLog(packet.Text);
    // Replaces the raw text stored above, so that a reader of Packets during the command sees the
    // same commas the fields were cut at.
    Packets.PacketText = packet.Text;
    // 5., 6.
    if (packet.Word.empty()) return;
    // Holds references to the form and the local packet, so a handler must not keep the call
    // beyond its return.
    TCommandCall call{form, packet};
    // A word found in no row falls through the loop without an answer or a failure line.
    for (const TCommandRow& row : CommandIndex())
        if (RowHasWord(row, packet.Word)) RunRow(row, call);
}

void ResetCommandPacketsForTests()
{
    // Resets this state and that of the file-request and window-command modules; shared settings
    // the handlers change, such as Families or Pending, are not reset in this function.
    CommandPackets = TCommandPacketState{};
    ResetHostFileRequestsForTests();
    ResetWindowCommandsForTests();
}
