#pragma once
// Mail and zip services: archives the host asks for and the error report's zip, and the report's mail.
#include <atomic>
#include <string>

// An e-mail is being sent on the mail thread; the shutdown waits for it.
extern std::atomic<bool> EmailSendInProgress;

// Packs the listed files (comma-separated, each resolved like the archive) into the archive, replacing an
// old archive of that name. 0 done, 1 the archive's folder is missing and cannot be created, 2 an old
// archive cannot be deleted, -2 any other failure.
int ZipFiles(const std::string& archive, bool storePaths, const std::string& fileList);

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
