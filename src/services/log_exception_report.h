#pragma once
// The error report (TGUIform::ReportException): the error text to the log and the user, a screen image,
// a copy of the port log, both zipped, and the zip e-mailed to support or handed to the user.
//
// Support mail settings, read from the main ini when a report is mailed:
//   [Support] ErrorRptMailbox   the support mailbox (To); without it the report is not mailed and the user
//                               is asked to send the zip instead
//   [Support] ErrorRptSender    the sender address (From); default: the mailbox
//   [Support] ErrorRptSMTPHost  the SMTP host the report is sent through; without it, as without a mailbox
//
// When no zip could be written (no file to put in it, or the zip service failed), the report never points
// to one: a mail goes without an attachment, and the user is told there is no file and to report the error
// text instead.
#include "services/mail_zip.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

// What the report says about an error.
struct TExceptionInfo
{
    std::string ClassName = "Exception";
    std::string Message;
    std::string Address = "unknown address";  // where it was raised, when no source location is known
    // The source location, when known (LineNumber > 0 and UnitName not empty).
    std::string RoutineName;
    int LineNumber = 0;
    std::string UnitName;
};

// From a caught exception: the class name is the exception's (demangled) type name.
TExceptionInfo ExceptionInfoOf(const std::exception& e);
// From the exception being handled (inside a catch block); "Exception" with "unknown error" for a thrown
// object that is no std::exception, an empty info outside a catch block.
TExceptionInfo CurrentExceptionInfo();

// "Exception <class> in <routine>, line <n> of <unit>" when the source location is known, else
// "Exception <class> at <address>"; then "; " and the message.
std::string ErrorReportText(const TExceptionInfo& E);

// The report's hand-offs to the desktop and to the mail and zip services; tests replace them.
struct TExceptionReportServices
{
    // Writes an image of the screen to the program-style file name; false when no image was taken (the
    // report then goes on without it). Default: the primary screen grabbed through Qt, saved as BMP.
    std::function<bool(const std::string& fileName)> CaptureWindowImage;
    // Waits, processing messages, so the message box is gone from the screen image. Default: a local
    // event loop for that long.
    std::function<void(int ms)> Pause;
    // Zips the files (full program-style names) into the archive, an old archive of that name replaced;
    // the result is ZipProgramFiles's (ZipDone only when the archive was written). Default:
    // ZipProgramFiles (services/mail_zip.h) without stored paths.
    std::function<int(const std::string& archive, const std::vector<std::string>& files)> Zip;
    // Mails the report. Default: SendReportMail (services/mail_zip.h).
    std::function<void(const TReportMail& mail)> Mail;
};

struct TExceptionReport
{
    TExceptionReportServices Services;  // empty members use the defaults
};
extern TExceptionReport ExceptionReport;

void ResetExceptionReportForTests();
