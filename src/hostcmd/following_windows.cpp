/*
 * Passes the main window's size on to the user-prompt window if it exists, and turns two system
 * menu commands into screen captures.
 */
#include "hostcmd/following_windows.h"

#include "hostcmd/user_prompt_form.h"
#include "platform/app/application.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/main_window_settings.h"
#include "services/screen_capture.h"

void UserPromptFormSetSize(int width, int height)
{
    if (TUserPromptForm* form = pf::Application().FindForm<TUserPromptForm>()) form->resize(width, height);
}

void ReportFormSetSize(int, int)
{
    NotYetBuilt("TReportWindowForm.SetSize");
}

bool MainWindowSysCommand(int command)
{
    // The mask drops the low four bits before comparing, so 275 (0x113) becomes 272 and counts as
    // SysCmdPrintWindow. A new command constant must therefore be a multiple of 16.
    switch (command & 0xFFF0) {
    case SysCmdPrintScreen:
        if (!MainWindowSettings.addPrintScreenToSystemMenu) return false;
        if (LogState.LoggingEnabled) toLog("TGUIForm-SC_PRINTSCREEN");
        RequestScreenCapture(true);
        return true;
    case SysCmdPrintWindow:
        if (!MainWindowSettings.addPrintScreenToSystemMenu) return false;
        if (LogState.LoggingEnabled) toLog("TGUIForm-SC_PRINTWINDOW");
        RequestScreenCapture(false);
        return true;
    default: return false;
    }
}
