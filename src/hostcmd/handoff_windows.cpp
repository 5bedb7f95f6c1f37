#include "hostcmd/handoff_windows.h"

#include "services/not_yet_built.h"

bool UserPromptFormExists()
{
    NotYetBuilt("TUserPromptForm exists");
    return false;
}

void HideUserPromptForm()
{
    NotYetBuilt("TUserPromptForm.Hide");
}

bool ReportFormExists()
{
    NotYetBuilt("TReportForm exists");
    return false;
}

void ReportFormClearTerminal()
{
    NotYetBuilt("TReportForm.ClearTerminal");
}

void HideReportForm()
{
    NotYetBuilt("TReportForm.Hide");
}

int VisibleMemoEditor()
{
    NotYetBuilt("mqMemo.Visible");
    return 0;
}
