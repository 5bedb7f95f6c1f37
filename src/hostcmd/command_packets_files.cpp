// The command packets that work with the client's files, send mail and start programs. A host-named
// file may only lie in the folders the host works in (the run-files folder, the transfer folder, the
// custom form folder; the two questions FE and DE may also look at the application folder): a name
// written absolute, one with a drive, "..", a control byte, or a link that leads out of those folders is
// refused with a log line and the command then acts as on a missing file. The allow-list of the commands
// that act outside the session is checked before any of them runs (command_packets.cpp).
#include "dataentry/build/de_idle_services.h"
#include "hostcmd/command_packet_calls.h"
#include "hostcmd/host_file_requests.h"
#include "navigation/html_link_actions.h"
#include "platform/app/application.h"
#include "platform/app/process.h"
#include "platform/app/shell_open.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/mail_zip.h"
#include "services/message_boxes.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/session_settings.h"

#include <string>
#include <vector>

namespace {

std::string ReplaceAppDir(const std::string& name)
{
    return pf::StringReplace(name, "<APPDIR>", pf::AppDir(), true, true);
}

std::string ReplacePath(const std::string& name)
{
    return pf::StringReplace(name, "$path", SessionSettings.GlobalPathFolder, true, true);
}

// The folders a host's file commands may reach.
std::vector<std::string> CommandFolders()
{
    std::vector<std::string> folders = HostFileFolders();
    if (!Folders.FormFolder.empty()) folders.push_back(Folders.FormFolder);
    return folders;
}

// The questions may also look at the application folder itself.
std::vector<std::string> QuestionFolders()
{
    std::vector<std::string> folders = CommandFolders();
    if (!pf::AppDir().empty()) folders.push_back(pf::AppDir());
    return folders;
}

bool HasControlByte(const std::string& name)
{
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

// A drive letter anywhere a name could start over ("C:x", "a\C:\x").
bool HasDrive(const std::string& name)
{
    for (std::size_t i = 1; i < name.size(); ++i)
        if (name[i] == ':') return true;
    return false;
}

// The host's name with "<APPDIR>" replaced and a relative name put under `base`; empty, and logged with
// the packet text, when the name may not be used.
std::string ConfinedName(const TCommandCall& c, const std::string& name, const std::string& base,
                         const std::vector<std::string>& folders)
{
    std::string resolved;
    if (!name.empty() && !HasControlByte(name) && !WrittenAbsolute(name) && !HasDrive(name)) {
        resolved = ReplaceAppDir(name);
        if (!IsAbsolutePath(resolved)) resolved = pf::IncludeTrailingPathDelimiter(base) + resolved;
        if (!InsideAnyFolder(resolved, folders)) resolved.clear();
    }
    if (resolved.empty()) c.Fail("Refused_" + c.Word() + "_Path-");
    return resolved;
}

std::string RunFilesFolder()
{
    return pf::AppDir() + "\\runfiles";
}

bool StartsWithT(const std::string& field)
{
    return !field.empty() && (field[0] == 'T' || field[0] == 't');
}

// ---- Files ----

// FE and DE: does the file or the folder exist.
void RunExistsQuestion(TCommandCall& c, bool (*exists)(const std::string&))
{
    if (c.Count() != 2) {
        c.Form.SendBooleanAnswer(false);
        c.Fail("Bad_" + c.Word() + "msg1-");
        return;
    }
    const std::string name = ConfinedName(c, c.F(2), RunFilesFolder(), QuestionFolders());
    c.Form.SendBooleanAnswer(!name.empty() && exists(name));
}

void RunDELETEFILE(TCommandCall& c)
{
    pf::TApplication& app = pf::Application();
    if (c.Count() != 2) {
        c.Fail("Bad_DELETEFILEmsg1-");
        app.SetDefaultCursor();
        return;
    }
    const std::string name = ConfinedName(c, c.F(2), RunFilesFolder(), CommandFolders());
    if (name.empty() || !pf::FileExists(name)) return;
    toLog("DeletingFile=" + name);
    pf::DeleteFile(name);
    app.SetDefaultCursor();
}

void RunCREATEDIR(TCommandCall& c)
{
    if (c.Count() != 2) {
        c.Fail("Bad_CREATEDIRmsg1-");
        return;
    }
    const std::string name = ConfinedName(c, c.F(2), RunFilesFolder(), CommandFolders());
    if (name.empty() || pf::DirectoryExists(name)) return;
    toLog("CreateDir-" + name);
    pf::CreateDir(name);
}

void RunCSL1(TCommandCall& c)
{
    if (c.Count() != 2) {
        c.Fail("Bad_CSL1msg1-");
        return;
    }
    const std::string name = ConfinedName(c, c.F(2), Folders.FormFolder, CommandFolders());
    // A refused name is answered as a file that cannot be opened: the host always gets one reply.
    if (name.empty())
        c.Form.OutputString(FirstLineReply(c.F(2), "ERROR-ON-FILEOPEN"));
    else
        c.Form.SendFirstLineOfTextFile(name);
}

void RunRBYTE(TCommandCall& c)
{
    if (c.Count() != 4) {
        c.Fail("Bad_RBYTE_msg2-");
        return;
    }
    Guarded(c, "Bad_RBYTE_msg1-", [&] {
        ByteReplace.FileName = c.F(2);
        ByteReplace.FindByte = FieldNumber(c.F(3));
        ByteReplace.ReplaceByte = FieldNumber(c.F(4));
        const std::string name = ConfinedName(c, ByteReplace.FileName, RunFilesFolder(), CommandFolders());
        if (!name.empty()) c.Form.ReplaceByteInFile(name, ByteReplace.FindByte, ByteReplace.ReplaceByte);
    });
}

// ---- Archives (ZipFiles and UnzipFile keep the names inside the host's folders themselves) ----

void RunZIP(TCommandCall& c)
{
    if (c.Count() < 3) {
        c.Fail("Bad_ZIPmsg2-");
        return;
    }
    const int result = ZipFiles(c.F(2), StartsWithT(c.F(3)), c.Packet.RestFrom(4));
    toLog("zipUpFiles:result=" + std::to_string(result) + ":" + c.Packet.Text);
}

void RunUNZIP(TCommandCall& c)
{
    if (c.Count() != 5) {
        c.Fail("Bad_UNZIPmsg2-");
        return;
    }
    const int result = UnzipFile(c.F(2), c.F(3), StartsWithT(c.F(4)), StartsWithT(c.F(5)));
    toLog("UNZIP-result=" + std::to_string(result));
}

// ---- Mail ----

void RunMAPI(TCommandCall& c)
{
    const bool second = c.Word() == "MAPI2";
    if (c.Count() < 3) {
        c.Fail(second ? "Bad_MAPI2-" : "Bad_MAPI-");
        return;
    }
    TMAPIinfo info = ParseMAPICommand(c.F(2), c.Packet.RestFrom(3));
    // The mail goes out from the user's own account as the mail program knows it: a host never names
    // the sender.
    info.SenderName.clear();
    info.SenderAddress.clear();
    const int result = SendMailInfo(info, second);
    toLog(std::string(second ? "1result:handleMAPI2msg=" : "1result:handleMAPImsg=") + std::to_string(result) +
          ":" + c.Packet.Text);
}

void RunEMAIL(TCommandCall& c)
{
    if (c.Count() < 3) {
        c.Fail("Bad_EMAIL-");
        return;
    }
    const int result = SendMailtoCommand(c.F(2), c.Packet.RestFrom(3));
    toLog("result:handleEMAILmsg=" + std::to_string(result) + ":" + c.Packet.Text);
}

// ---- Programs ----

void RunProgram(TCommandCall& c)
{
    const std::string invalid = "Invalid Run Request: " + c.Packet.Text;
    if (c.Count() != 3 && c.Count() != 4) {
        ShowMessageText(invalid);
        return;
    }
    try {
        const bool shown = c.Word() == "R";
        std::string name = ReplacePath(c.F(2));
        if (shown) name = ReplaceAppDir(name);
        const std::string folder = c.Count() == 4 ? c.F(4) : std::string();
        if (Families.Jovikapp) {
            toLog("UpdateDisplayBeforeOpeningNewApp");
            c.Form.UpdateCurrScreen();
            DEUpdateDisplay();
        }
        // The parameters become the program's argument list: no shell reads them. A bare name is a
        // program looked up on the path. A started program has no window state to ask for here, so a
        // hidden start differs only in which names are replaced.
        const bool bare = name.find_first_of("/\\") == std::string::npos;
        const int result = pf::ShellExecuteFile(bare ? name : pf::ResolveName(name), pf::SplitArguments(c.F(3)),
                                                folder.empty() ? folder : pf::ResolveName(folder));
        if (result > 32) return;
        toLog("File_Execute_Failed" + c.Packet.Text);
        toLog("ErrorCode=" + std::to_string(result));
        ShowMessageText(ExecuteFileErrorText(result, name, invalid + "\r"));
    } catch (const std::exception&) {
        ShowMessageText(invalid);
    }
}

void RunP(TCommandCall& c)
{
    if (c.Count() != 2) {
        const std::string message = "Invalid Path Command2: " + c.Packet.Text;
        toLog(message);
        ShowMessageText(message);
        return;
    }
    try {
        // Names built with "$path" are still held to the host's folders where they are used.
        SessionSettings.GlobalPathFolder = UpperCaseBytes(c.F(2)) == "BLANK" ? std::string() : c.F(2);
    } catch (const std::exception&) {
        const std::string message = "Invalid Path Command1: " + c.Packet.Text;
        toLog(message);
        ShowMessageText(message);
    }
}

}  // namespace

void RunFileMailProgramCommand(TCommandCall& c)
{
    const std::string& w = c.Word();
    if (w == "FE") return RunExistsQuestion(c, pf::FileExists);
    if (w == "DE") return RunExistsQuestion(c, pf::DirectoryExists);
    if (w == "DELETEFILE") return RunDELETEFILE(c);
    if (w == "CREATEDIR") return RunCREATEDIR(c);
    if (w == "CSL1") return RunCSL1(c);
    if (w == "RBYTE") return RunRBYTE(c);
    if (w == "ZIP") return RunZIP(c);
    if (w == "UNZIP") return RunUNZIP(c);
    if (w == "MAPI" || w == "MAPI2") return RunMAPI(c);
    if (w == "EMAIL") return RunEMAIL(c);
    if (w == "R" || w == "RH") return RunProgram(c);
    if (w == "P") return RunP(c);
}
