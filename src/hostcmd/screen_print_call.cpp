// Printing from the main window: the capture requests, the print step after a window capture (the
// screen-print program shows the saved image, or the desktop's browser shows its page) and the print
// server's start.
#include "navigation/html_link_actions.h"
#include "platform/app/application.h"
#include "platform/app/shell_open.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/families.h"
#include "services/screen_capture.h"

namespace {

void Log(const std::string& line)
{
    if (LogState.LoggingEnabled) toLog(line);
}

// The classic shell results: 32 and below are failures.
void ReportStart(int result, const std::string& name)
{
    if (result > 32) return;
    Log("CallQLscreenPrint6-EFresult=" + std::to_string(result));
    ShowMessageText(ExecuteFileErrorText(result, name, "Invalid Run Request: \r"));
}

}  // namespace

void TGUIform::CallQLscreenPrint()
{
    Log("CallQLscreenPrint1");
    const pf::TIniFile& ini = ConfigIni();
    if (ini.ReadString("Application", "showPrintScreenInDefaultBrowser", "") != "True") {
        const std::string preview =
            ini.ReadString("Application", "showPrintPreviewForm", Families.WyndSwitch ? "False" : "True");
        Log("CallQLscreenPrint4_" + preview);
        const std::string program = pf::AppDir() + "\\QLscreenPrint";
        // The program gets its one argument as it stands; no shell reads it.
        const int result = pf::ShellExecuteFile(pf::ResolveName(program), {"Preview=" + preview});
        Log("CallQLscreenPrint5");
        ReportStart(result, program);
        return;
    }
    Log("CallQLscreenPrint2");
    const std::string page = pf::AppDir() + "\\runfiles\\WindowImage.htm";
    const int result = pf::ShellOpen(pf::ResolveName(page));
    Log("CallQLscreenPrint3");
    ReportStart(result, "ExecuteFile(" + page);
}

void TGUIform::PrintScreen1Click()
{
    pf::Application().SetWaitCursor(true);
    RequestScreenCapture(false);
}

void TGUIform::PrintBtnClick()
{
    PrintScreen1Click();
}

void TGUIform::PrintServerBtnClick()
{
    // A separate program of the installation, started in the application folder; whether it starts is
    // its own business.
    pf::ShellExecuteFile(pf::ResolveName(pf::AppDir() + "\\printserver"), {}, pf::AppDir());
}
