/*
 * Answers whether the host-driven windows exist and hides the user-prompt window, looked up afresh
 * on each call. The report window and memo editor calls only reach NotYetBuilt and report nothing
 * there.
 */
#include "hostcmd/handoff_windows.h"

#include "hostcmd/user_prompt_form.h"
#include "platform/app/application.h"
#include "services/not_yet_built.h"

bool UserPromptFormExists()
{
    return pf::Application().FindForm<TUserPromptForm>() != nullptr;
}

void HideUserPromptForm()
{
    if (TUserPromptForm* form = pf::Application().FindForm<TUserPromptForm>()) form->hide();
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
