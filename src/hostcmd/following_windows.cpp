#include "hostcmd/following_windows.h"

#include "hostcmd/user_prompt_form.h"
#include "platform/app/application.h"
#include "services/not_yet_built.h"

void UserPromptFormSetSize(int width, int height)
{
    if (TUserPromptForm* form = pf::Application().FindForm<TUserPromptForm>()) form->resize(width, height);
}

void ReportFormSetSize(int, int)
{
    NotYetBuilt("TReportWindowForm.SetSize");
}

void MainWindowSysCommand(int)
{
    NotYetBuilt("TGUIform.WMSysCommand");
}
