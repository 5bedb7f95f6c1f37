#include "services/log_exception_report.h"

#include "platform/app/application.h"
#include "platform/comm/port_trace.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/message_boxes.h"
#include "services/paths.h"
#include "services/records/startup_values.h"
#include "services/text_helpers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

TExceptionReport ExceptionReport;

namespace {

std::string Demangle(const char* name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                 std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(name);
}

bool GrabScreenImage(const std::string& fileName)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    const QPixmap image = screen->grabWindow(0);
    return !image.isNull() && image.save(QString::fromStdString(pf::ResolveName(fileName)), "BMP");
}

void PauseProcessingMessages(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

// The report's own files lie beside the program, not only where a host's names may reach.
int ZipWithZipFiles(const std::string& archive, const std::vector<std::string>& files)
{
    return ZipProgramFiles(archive, false, files);
}

// The services in force: each one the test's replacement or the default.
TExceptionReportServices Services()
{
    TExceptionReportServices s = ExceptionReport.Services;
    if (!s.CaptureWindowImage) s.CaptureWindowImage = GrabScreenImage;
    if (!s.Pause) s.Pause = PauseProcessingMessages;
    if (!s.Zip) s.Zip = ZipWithZipFiles;
    if (!s.Mail) s.Mail = SendReportMail;
    return s;
}

// The wait cursor is counted: whatever the report turned on, it turns off once.
class TReportCursor
{
public:
    ~TReportCursor() { Normal(); }
    void Wait()
    {
        if (!waiting_) pf::Application().SetWaitCursor(true);
        waiting_ = true;
    }
    void Normal()
    {
        if (waiting_) pf::Application().SetWaitCursor(false);
        waiting_ = false;
    }

private:
    bool waiting_ = false;
};

const char* const LineBreak = "\r\n";

}  // namespace

TExceptionInfo ExceptionInfoOf(const std::exception& e)
{
    TExceptionInfo info;
    info.ClassName = Demangle(typeid(e).name());
    info.Message = e.what();
    return info;
}

TExceptionInfo CurrentExceptionInfo()
{
    const std::exception_ptr current = std::current_exception();
    if (!current) return TExceptionInfo{};
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return ExceptionInfoOf(e);
    } catch (...) {
        TExceptionInfo info;
        info.Message = "unknown error";
        return info;
    }
}

std::string ErrorReportText(const TExceptionInfo& E)
{
    const bool located = E.LineNumber > 0 && !E.UnitName.empty();
    const std::string where = located ? "Exception " + E.ClassName + " in " + E.RoutineName + ", line " +
                                            std::to_string(E.LineNumber) + " of " + E.UnitName
                                      : "Exception " + E.ClassName + " at " + E.Address;
    return where + "; " + E.Message;
}

void ResetExceptionReportForTests()
{
    ExceptionReport = TExceptionReport{};
}

namespace {

void RunReport(TGUIform& form, const TExceptionInfo& E, bool Silent)
{
    const TExceptionReportServices services = Services();
    TReportCursor cursor;

    // 1. A report ends any binary transfer's mark.
    form.ClearBinaryXferFlag();
    Log("BinaryXfer:=F2");

    // 2-3. The error text; a silent report that is not mailed is only logged.
    const std::string errorText = ErrorReportText(E);
    const bool mailIt = LogState.AutoEmailErrorRpt;
    if (Silent && !mailIt) {
        Log("Error:" + errorText);
        return;
    }

    // 4. A file transfer from the host would hang on: end it and close the tunnel on the host's side.
    if (form.BinaryFileTransferShowing()) {
        form.EndBinaryFileTransfer();
        Log("BinaryXfer:=F1");
        if (pf::TPortTrace* trace = OpenSessionPortTrace()) trace->SetState(pf::TTraceState::On);
        form.OutputString("\x1b[86;1i");
    }

    // 5-6. Tell the user.
    // A port log still under its initial, relative name is where the port writes it: beside the program.
    std::string portLog = PortLogName();
    if (!IsAbsolutePath(portLog)) portLog = pf::AppDir() + "\\" + portLog;
    const std::string zipName = portLog + ".exception.zip";
    if (!mailIt) {
        Log("Error:" + errorText);
        if (!Silent)
            ShowMessageText("Please report the following error:" + std::string(LineBreak) + errorText);
    } else if (!Silent) {
        ShowMessageText("This error will be automatically reported to support." + std::string(LineBreak) +
                        errorText + LineBreak + "This may take several seconds, please wait...");
    }

    // 7. Let the message box leave the screen before the image is taken.
    if (!Silent) {
        cursor.Wait();
        services.Pause(1500);
    }

    // 8. The screen image.
    Log("WindowImageCapture");
    const std::string imageName = pf::AppDir() + "\\runfiles\\WindowImage.bmp";
    bool imageTaken = false;
    try {
        imageTaken = services.CaptureWindowImage(imageName);
    } catch (...) {
        imageTaken = false;
    }

    // 9. The log copy, the zip and its delivery need the network session.
    if (!UsingSerialPort()) {
        const std::string exceptionLog = portLog + ".exception.log";
        if (WinsockPortOpen() && LogState.LoggingEnabled) {
            toLog("Exception-" + errorText);
            toLog(Startup.RegisteredName);
            toLog(Startup.LocalIPAddress);
            toLog("QL_version=" + QCoreApplication::applicationVersion().toStdString());
            toLog("Temp=" + GetEnvVar("TEMP"));
            toLog("WindowsDir=" + GetWindowsFolder());
            toLog("AppDir=" + pf::AppDir());
            toLog("WsAddress=" + WinsockPortAddress());
            toLog("WsPort=" + WinsockPortNumber());
            form.LogDelimiterSettings();
            if (pf::TPortTrace* trace = WinsockPortTrace()) trace->SetState(pf::TTraceState::Snapshot);
            pf::CopyFile(portLog, exceptionLog, false);
        }

        std::vector<std::string> files;
        if (LogState.LoggingEnabled && pf::FileExists(exceptionLog)) files.push_back(exceptionLog);
        if (imageTaken) files.push_back(imageName);
        int zipResult = ZipFailed;  // also when the zip service throws: then it wrote nothing either
        try {
            zipResult = services.Zip(zipName, files);
        } catch (...) {
        }
        // Whatever lies under the zip's name now is not this report's (an old archive that could not be
        // deleted is the last report's): only a zip written now is attached or handed to the user.
        const bool zipWritten = zipResult == ZipDone;
        if (!zipWritten) Log("Error:ReportZip=" + std::to_string(zipResult));

        TReportMail mail;
        mail.To = ConfigIni().ReadString("Support", "ErrorRptMailbox", "");
        mail.From = ConfigIni().ReadString("Support", "ErrorRptSender", mail.To);
        mail.SMTPHost = ConfigIni().ReadString("Support", "ErrorRptSMTPHost", "");
        if (mailIt && !mail.To.empty() && !mail.SMTPHost.empty()) {
            mail.Subject = "Error Rpt from " + Startup.RegisteredName;
            // Without the zip the error text in the body is still the report support was promised.
            if (zipWritten) mail.Attachment = zipName;
            mail.Body = NormalizeLineBreaks(Startup.RegisteredName + LineBreak + errorText);
            services.Mail(mail);
        } else {
            if (mailIt) Log("Error:SupportMailNotConfigured");
            cursor.Normal();
            // A silent report (a focus error) never interrupts the user, not even to hand over the zip.
            if (!Silent && zipWritten) {
                ShowMessageText("Please send this file to tech support: " + pf::ResolveName(zipName));
            } else if (!Silent) {
                ShowMessageText("No error report file could be written, so there is no file to send to tech "
                                "support. Please report the following error to tech support:" +
                                std::string(LineBreak) + errorText);
            }
        }
    }

    // 10. The cursor goes back to normal when the report's cursor guard ends.
}

}  // namespace

void TGUIform::ReportException(const TExceptionInfo& E, bool Silent)
{
    // The report runs from the application's error handler: nothing may escape it.
    try {
        RunReport(*this, E, Silent);
    } catch (...) {
        Log("Error:ReportExceptionFailed");
    }
}
