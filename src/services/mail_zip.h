#pragma once
// Mail and zip services: the archives and mails a host asks for (packet commands "ZIP", "UNZIP", "EMAIL",
// "MAPI", "MAPI2"), the error report's zip and the report's mail.
//
// Names from a host are resolved the program's way: "<APPDIR>" (any letter case) becomes the
// application folder, program variables are expanded and a name still relative is put under
// AppDir\runfiles. A host may only reach the run-files folder and the transfer folder ([Application]
// TransferFolder, default AppDir\transfer): a name written absolute, one with "..", and one that ends up
// anywhere else (a symbolic link out of those folders included) is refused and logged. Every service
// returns a number that its caller logs; only SendMAPIMail shows a message itself.
#include "platform/app/shell_open.h"

#include <atomic>
#include <string>
#include <vector>

// An e-mail is being sent on the mail thread; the shutdown waits for it.
extern std::atomic<bool> EmailSendInProgress;

// The folders a host's names may reach: AppDir\runfiles and the transfer folder.
std::vector<std::string> HostFileFolders();
// The name resolved as above; empty (and logged, with the tag) when the host may not use it.
std::string ResolveHostFileName(const std::string& name, const char* tag);

// ZipFiles and ZipProgramFiles.
constexpr int ZipDone = 0;
constexpr int ZipNoFolder = 1;        // the archive's folder is missing and cannot be created
constexpr int ZipOldArchiveKept = 2;  // an old archive of that name cannot be deleted
constexpr int ZipNoFile = 3;          // none of the listed files exists: no archive is written
constexpr int ZipNameRefused = 4;     // the archive name is one a host may not use
constexpr int ZipFailed = -2;         // writing the archive failed

// Packs the listed files (comma-separated, each resolved like the archive; a file the host may not
// reach is skipped) into the archive named by a host. An old archive of that name is always deleted
// first: the new one holds only the listed files, and with none of them existing there is no archive.
// With storePaths each entry keeps its folders (the whole path, from below the root), else only its
// file name; a second file under a name already taken is skipped.
int ZipFiles(const std::string& archive, bool storePaths, const std::string& fileList);
// The same for names the program made itself (the error report's files), which may lie anywhere.
int ZipProgramFiles(const std::string& archive, bool storePaths, const std::vector<std::string>& files);

// UnzipFile.
constexpr int UnzipDone = 0;
constexpr int UnzipNoArchive = -1;    // no such archive
constexpr int UnzipCheckFailed = -2;  // the archive failed its check (a bad entry, a name leaving the
                                      // destination, a stored link): nothing is unpacked
constexpr int UnzipFailed = -3;       // unpacking failed part way (the failure is logged)
constexpr int UnzipNameRefused = -4;  // the archive or the destination is one a host may not use

// Unpacks the whole archive named by a host into the destination ("<APPDIR>" and variables expanded,
// not put under the run-files folder; empty: the archive's folder; made when missing). recreateDirs
// keeps the stored folders; overwriteAlways replaces existing files, else only older ones are replaced.
// Read-only files in the way are replaced.
int UnzipFile(const std::string& archive, const std::string& destination, bool recreateDirs,
              bool overwriteAlways);

// The mailto: link for a recipient, subject, body and attachment (Windows-1252 text): each part
// percent-encoded as UTF-8, so text in one part cannot add recipients, fields or attachments. The
// attachment ("<APPDIR>" and variables expanded) is added as "&attachment=" only when the file exists
// and lies in a folder a host may reach. A link longer than MailtoLinkMax is cut there, never inside an
// encoded character.
constexpr std::size_t MailtoLinkMax = 255;
std::string MailtoLink(const std::string& to, const std::string& subject, const std::string& body,
                       const std::string& attachment);
// Opens MailtoLink through the desktop; the result is pf::ShellOpen's (above 32 on success).
int MailtoURL(const std::string& to, const std::string& subject, const std::string& body,
              const std::string& attachment);
// Fields 1 to 4 of the command (recipient, subject, body, attachment), split at the first character of
// the delimiter text ("^" when it is empty), go to MailtoURL.
int SendMailtoCommand(const std::string& delimiterText, const std::string& command);

// One outgoing mail; an empty string means the item is absent.
struct TMAPIinfo
{
    std::string Subject;
    std::string Body;
    std::string AttachmentPath;
    std::string SenderName;
    std::string SenderAddress;
    std::string RecipientName;
    std::string RecipientAddress;
};
// Fields 1 to 6 of the command are subject, body, attachment, sender name, sender address and recipient
// name; the recipient address is the rest of the command from field 7 on, delimiters kept. The
// attachment gets "<APPDIR>" and variables expanded. SendMAPICommand hands the record to SendMailInfo.
TMAPIinfo ParseMAPICommand(const std::string& delimiterText, const std::string& command);
int SendMAPICommand(const std::string& delimiterText, const std::string& command, bool useHelper);
// With useHelper and the mail helper program AppDir/qlnewmail present, starts it with the seven fields
// of the record, one argument each in the record's order (an attachment a host may not reach is passed
// empty): HelperStarted when it started, HelperNotStarted when it could not be. Otherwise SendMAPIMail.
constexpr int HelperStarted = pf::ShellOpenOk;
constexpr int HelperNotStarted = pf::ShellAccessDenied;
int SendMailInfo(const TMAPIinfo& info, bool useHelper);
// Opens the mail client's compose window with the mail (recipient address, subject, body, attachment
// when the file exists in a folder a host may reach): 0 when the tool started, MailClientMissing when
// the desktop's mail tool could not be started, which the error box "Error sending mail (-1)." reports.
// A tool that started and then ends with a non-zero code (xdg-email: 3 no mail client, 4 the hand-off
// failed) gets the box with that code once it has ended; the result already returned stays 0. The
// sender's name and address and the recipient's name have no place in the hand-off and are dropped.
// The compose window's send or cancel is the user's and is not reported.
constexpr int MailClientMissing = -1;
int SendMAPIMail(const TMAPIinfo& info);

// One mail of the error report: plain text, the attachment when the file exists.
struct TReportMail
{
    std::string From;
    std::string To;
    std::string Subject;
    std::string Attachment;
    std::string Body;
    std::string SMTPHost;
};
// Fills the e-mail form (created when missing) with the mail, sets its SMTP host and plain-text format
// and sends it; the form's status line reports failures.
void SendReportMail(const TReportMail& mail);
