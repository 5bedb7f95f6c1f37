/*
 * Zips and unzips files and hands mails to the desktop's mail client, a helper program or the
 * program's own e-mail form. Commands from the host arrive as delimited text, are split into
 * fields, and have their file names checked against the host folders before a file is touched.
 * ZipFiles and ZipProgramFiles differ only in that check and meet in ZipResolved, which does the
 * work. Mail texts are converted from Windows-1252 to UTF-8 on the way to the mail client, the
 * helper or the mailto link. Results are numeric codes, and standard exceptions in the zip
 * functions are turned into the failure code.
 */
#include "services/mail_zip.h"

#include "platform/app/mail_client.h"
#include "platform/app/process.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/fs/unzip.h"
#include "platform/fs/zip.h"
#include "platform/ini/ini_file.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/config_files.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/paths.h"
#include "services/subsystem_calls.h"

#include <exception>
#include <set>

std::atomic<bool> EmailSendInProgress{false};

namespace {

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

std::string RunFilesFolder()
{
    return pf::AppDir() + "\\runfiles";
}

// Expects a name that is already resolved, since it compares real locations and not the text a
// host sent.
bool InHostFolders(const std::string& resolved)
{
    return InsideAnyFolder(resolved, HostFileFolders());
}

// The attachment ("<APPDIR>" and variables already expanded) as a real path; empty when the file does
// not exist or lies where a host may not reach.
std::string AllowedAttachment(const std::string& path)
{
    if (path.empty()) return {};
    const std::string resolved = path;
    // A missing file is passed over quietly; only one that exists outside the host folders is
    // logged as refused.
    if (!pf::FileExists(resolved)) return {};
    if (!InHostFolders(resolved)) {
        Log("Error:AttachmentRefused-" + path);
        return {};
    }
    return pf::ResolveName(resolved);
}

// Bytes above 127 grow: 0xE9, an accented e, becomes the two bytes C3 A9.
std::string Utf8(const std::string& cp1252)
{
    return pf::FromCp1252(cp1252).toStdString();
}

// The 1-based field of the command; empty beyond the last delimiter.
std::string Field(const std::vector<std::string>& fields, std::size_t n)
{
    // The lower bound keeps n - 1 from wrapping, and a command with too few fields reads as if the
    // rest were empty.
    return n >= 1 && n <= fields.size() ? fields[n - 1] : std::string();
}

// Only the first character of the text counts; an empty text means '^'.
char DelimiterOf(const std::string& delimiterText)
{
    return delimiterText.empty() ? '^' : delimiterText[0];
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The escaped byte at `at` ("%XX"), or -1 when there is none.
int EscapedByte(const std::string& link, std::size_t at)
{
    // The length test covers both digits, so a "%" among the last two characters is treated as a
    // plain character and not read past the end.
    if (at + 3 > link.size() || link[at] != '%') return -1;
    const int high = HexValue(link[at + 1]);
    const int low = HexValue(link[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// A link cut to MailtoLinkMax ends after a whole character: never inside "%XX", nor between the
// escapes of one UTF-8 character.
std::string CutLink(const std::string& link)
{
    if (link.size() <= MailtoLinkMax) return link;
    std::size_t cut = 0;
    std::size_t at = 0;
    while (at < link.size()) {
        std::size_t length = 1;
        const int byte = EscapedByte(link, at);
        if (byte >= 0) {
            // The first byte of a UTF-8 character tells how many bytes it has. "%C3%A9" starts
            // with C3, so it counts as two bytes, and its six link characters are kept or dropped
            // together.
            const std::size_t bytes = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            length = 3 * bytes;
        }
        if (at + length > MailtoLinkMax) break;
        at += length;
        cut = at;
    }
    return link.substr(0, cut);
}

// Takes names the caller has already resolved and, where needed, checked; no folder check happens
// here. Listed files that are missing, unreadable by name or duplicates are left out, so ZipDone
// can mean fewer files than were listed.
int ZipResolved(const std::string& archive, bool storePaths, const std::vector<std::string>& files)
{
    // The archive's folder.
    const std::string folder = pf::ExtractFilePath(archive);
    if (!folder.empty() && !pf::DirectoryExists(folder) && !pf::ForceDirectories(folder)) return ZipNoFolder;
    // An old archive always goes: the new one holds only the listed files.
    if (pf::FileExists(archive) && !pf::DeleteFile(archive)) return ZipOldArchiveKept;

    // The old archive is gone by now, so ZipNoFile leaves no archive at all, and an archive that
    // lists itself finds no file and is skipped.
    std::vector<pf::TZipSource> sources;
    std::set<std::string> names;
    for (const std::string& file : files) {
        try {
            if (!pf::FileExists(file)) continue;
            std::string real = pf::ResolveName(file);
            std::string entry = pf::ExtractFileName(real);
            // With stored paths "/data/a.txt" is entered as "data/a.txt": without its leading
            // slashes the entry stays relative to the folder it is unpacked into. Otherwise only
            // the file name is kept.
            if (storePaths) {
                entry = real;
                while (!entry.empty() && entry.front() == '/')
                    entry.erase(0, 1);
            }
            // Two entries of one name would collide on unpacking, so the first file wins. Without
            // stored paths this happens to "x/log.txt" and "y/log.txt".
            if (!names.insert(entry).second) {
                Log("Error:ZipDuplicateName-" + file);
                continue;
            }
            sources.push_back({real, entry});
        } catch (const std::exception&) {
            // One file that raises an error costs only itself; the loop goes on with the next.
            Log("Error:ZipFileSkipped-" + file);
        }
    }
    if (sources.empty()) {
        Log("Error:ZipNoFile-" + archive);
        return ZipNoFile;
    }
    const pf::TZipResult r = pf::WriteZip(archive, sources);
    if (!r.Ok) {
        Log("Error:ZipFailed-" + r.Error);
        return ZipFailed;
    }
    return ZipDone;
}

}  // namespace

// The single list behind InHostFolders: a folder added here is opened to host commands for
// zipping, unpacking and attaching alike.
std::vector<std::string> HostFileFolders()
{
    return {RunFilesFolder(), TransferFolder()};
}

// Resolves a name sent by the host, or returns empty when it is empty, written as an absolute
// path, or resolves outside the host folders. The tag only shapes the log line: "Zip" gives
// "Error:ZipNameRefused-" and the name.
std::string ResolveHostFileName(const std::string& name, const char* tag)
{
    const std::string resolved = ResolvePath(name, RunFilesFolder());
    if (name.empty() || WrittenAbsolute(name) || !InHostFolders(resolved)) {
        Log(std::string("Error:") + tag + "NameRefused-" + name);
        return {};
    }
    return resolved;
}

// A refused archive name ends the call, but a refused file is merely left out and the others are
// still zipped. Empty fields are skipped, so "a.txt,,b.txt" lists two files.
int ZipFiles(const std::string& archive, bool storePaths, const std::string& fileList)
{
    try {
        const std::string zipName = ResolveHostFileName(archive, "Zip");
        if (zipName.empty()) return ZipNameRefused;
        std::vector<std::string> files;
        for (const std::string& field : pf::SplitAt(fileList, ',')) {
            if (field.empty()) continue;
            const std::string file = ResolveHostFileName(field, "ZipFile");
            if (!file.empty()) files.push_back(file);
        }
        return ZipResolved(zipName, storePaths, files);
    } catch (const std::exception&) {
        return ZipFailed;
    }
}

// For names the program itself chose: absolute paths are accepted and the host folders are not
// checked, so names from a host belong in ZipFiles. Relative names start from the run files
// folder.
int ZipProgramFiles(const std::string& archive, bool storePaths, const std::vector<std::string>& files)
{
    try {
        std::vector<std::string> resolved;
        for (const std::string& file : files)
            resolved.push_back(ResolvePath(file, RunFilesFolder()));
        return ZipResolved(ResolvePath(archive, RunFilesFolder()), storePaths, resolved);
    } catch (const std::exception&) {
        return ZipFailed;
    }
}

int UnzipFile(const std::string& archive, const std::string& destination, bool recreateDirs,
              bool overwriteAlways)
{
    try {
        const std::string zipName = ResolveHostFileName(archive, "Unzip");
        if (zipName.empty()) return UnzipNameRefused;
        if (!pf::FileExists(zipName)) return UnzipNoArchive;

        std::string dest = ResolvePath(destination, "");
        // A destination that resolves to nothing means the folder the archive lies in.
        if (dest.empty()) dest = pf::ExcludeTrailingPathDelimiter(pf::ExtractFilePath(zipName));
        // Both tests are needed: the first looks at the destination as it was written, the second
        // at where it leads.
        if (WrittenAbsolute(destination) || !InHostFolders(dest)) {
            Log("Error:UnzipDestRefused-" + destination);
            return UnzipNameRefused;
        }
        // The folder is made before the archive is checked, so it can remain, empty, after
        // UnzipCheckFailed.
        if (!pf::ForceDirectories(dest)) {
            Log("Error:UnzipFailed-no folder " + dest);
            return UnzipFailed;
        }

        pf::TUnzip unzip;
        unzip.ZipName = zipName;
        unzip.DestDir = dest;
        unzip.Options.RecreateFolders = recreateDirs;
        unzip.Options.ReplaceReadOnly = true;
        unzip.Options.OnlyIfNewer = !overwriteAlways;
        // An archive that fails its check is not unpacked at all: half of a bad archive is no use.
        if (const pf::TUnzipResult test = unzip.TestAll(); !test.Ok) {
            Log("Error:UnzipCheckFailed-" + test.Error);
            return UnzipCheckFailed;
        }
        if (const pf::TUnzipResult done = unzip.Extract(); !done.Ok) {
            Log("Error:UnzipFailed-" + done.Error);
            return UnzipFailed;
        }
        return UnzipDone;
    } catch (const std::exception&) {
        return UnzipFailed;
    }
}

std::string MailtoLink(const std::string& to, const std::string& subject, const std::string& body,
                       const std::string& attachment)
{
    // The fields are encoded one by one before they are joined, so a "&" or "?" in a subject
    // cannot be taken for a separator of the link.
    std::string link = "mailto:" + pf::MailtoEncode(Utf8(to), true) +
                       "?subject=" + pf::MailtoEncode(Utf8(subject), false) +
                       "&body=" + pf::MailtoEncode(Utf8(body), false);
    // The attachment goes last, so a link that is too long loses its end first and keeps the
    // recipient and subject as long as possible. The path is already a real one and is not
    // converted from Windows-1252.
    const std::string file = AllowedAttachment(ResolvePath(attachment, ""));
    if (!file.empty()) link += "&attachment=" + pf::MailtoEncode(file, false);
    if (link.size() > MailtoLinkMax) Log("MailtoURL:LinkCut");
    return CutLink(link);
}

int MailtoURL(const std::string& to, const std::string& subject, const std::string& body,
              const std::string& attachment)
{
    return pf::ShellOpen(MailtoLink(to, subject, body, attachment));
}

// The fields are recipient, subject, body and attachment, in that order; further fields are
// ignored.
int SendMailtoCommand(const std::string& delimiterText, const std::string& command)
{
    const std::vector<std::string> f = pf::SplitAt(command, DelimiterOf(delimiterText));
    return MailtoURL(Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 4));
}

TMAPIinfo ParseMAPICommand(const std::string& delimiterText, const std::string& command)
{
    const char delimiter = DelimiterOf(delimiterText);
    const std::vector<std::string> f = pf::SplitAt(command, delimiter);
    TMAPIinfo info;
    info.Subject = Field(f, 1);
    info.Body = Field(f, 2);
    info.AttachmentPath = ResolvePath(Field(f, 3), "");
    info.SenderName = Field(f, 4);
    info.SenderAddress = Field(f, 5);
    info.RecipientName = Field(f, 6);
    // The address keeps the delimiters in it: it is everything from the start of field 7.
    std::size_t start = 0;
    // Steps over six delimiters. In "s^b^^n^a^r^x^y" field 7 starts at x, so the address is "x^y",
    // where the split would have given only "x". With fewer than six delimiters the search ends
    // early and the address stays empty.
    for (int i = 0; i < 6 && start != std::string::npos; ++i) {
        start = command.find(delimiter, start);
        if (start != std::string::npos) ++start;
    }
    if (start != std::string::npos) info.RecipientAddress = command.substr(start);
    return info;
}

int SendMAPICommand(const std::string& delimiterText, const std::string& command, bool useHelper)
{
    return SendMailInfo(ParseMAPICommand(delimiterText, command), useHelper);
}

// The helper is used only when it is asked for and present in the program folder; otherwise the
// mail goes to the desktop's client. HelperStarted says that the process was launched, not that a
// mail was sent.
int SendMailInfo(const TMAPIinfo& info, bool useHelper)
{
    const std::string helper = pf::AppDir() + "/qlnewmail";
    if (!useHelper || !pf::FileExists(helper)) return SendMAPIMail(info);
    // The helper receives its arguments by position, so a refused attachment is passed as an empty
    // string and the later ones keep their places.
    const std::vector<std::string> args = {
        Utf8(info.Subject),         Utf8(info.Body),          AllowedAttachment(info.AttachmentPath),
        Utf8(info.SenderName),      Utf8(info.SenderAddress), Utf8(info.RecipientName),
        Utf8(info.RecipientAddress)};
    return pf::StartProgram(pf::ResolveName(helper), args) ? HelperStarted : HelperNotStarted;
}

namespace {

void ShowMailError(int result)
{
    MessageDlgCentred("Error sending mail (" + std::to_string(result) + ").", pf::TMsgDlgType::Error,
                      pf::mbOK, 0);
}

}  // namespace

// Returns 0 once the mail tool has started. A failure after that shows only in the exit-code
// callback, in the log and a message box, never in this result.
int SendMAPIMail(const TMAPIinfo& info)
{
    pf::TMailDraft draft;
    draft.To = Utf8(info.RecipientAddress);
    draft.Subject = Utf8(info.Subject);
    draft.Body = Utf8(info.Body);
    draft.Attachment = AllowedAttachment(info.AttachmentPath);
    // The tool that started may still fail (no mail client, no compose action): its exit code comes
    // later and gets the same box as a tool that did not start.
    const bool started = pf::ComposeMail(draft, [](int exitCode) {
        // Runs after SendMAPIMail may have returned, so it captures nothing and must not refer to
        // the draft or info.
        if (exitCode == 0) return;
        Log("Error:MailClientExit=" + std::to_string(exitCode));
        ShowMailError(exitCode);
    });
    if (started) return 0;
    ShowMailError(MailClientMissing);
    return MailClientMissing;
}

// The form has to exist before it is filled, and the host and the plain-text setting must be in
// place before the send, which comes last. Unlike the host's mails, the attachment is not checked
// against the host folders here.
void SendReportMail(const TReportMail& mail)
{
    EnsureEmailForm();
    EmailFormFillMessage(mail.From, mail.To, "", "", mail.Subject, mail.Attachment, mail.Body);
    EmailFormSetSMTPHost(mail.SMTPHost);
    EmailFormSetUseHTML(false);
    EmailFormSendCustomMessage();
}
