#include "hostcmd/following_windows.h"

#include "services/not_yet_built.h"

void UserPromptFormSetSize(int, int)
{
    NotYetBuilt("TUserPromptForm.SetSize");
}

void ReportFormSetSize(int, int)
{
    NotYetBuilt("TReportWindowForm.SetSize");
}

void MainWindowSysCommand(int)
{
    NotYetBuilt("TGUIform.WMSysCommand");
}
