#include "hostcmd/host_dialogs.h"

#include "hostcmd/user_prompt_form.h"
#include "platform/app/application.h"
#include "platform/text/qt_text.h"
#include "services/not_yet_built.h"
#include "session/trigger_settings.h"

#include <QLineEdit>

void HideSLForm()
{
    NotYetBuilt("TSLForm.Hide");
}

bool ModalTextMsgFormVisible()
{
    NotYetBuilt("TModalTextMsgForm.Visible");
    return false;
}

void ShowModalTextMsgForm()
{
    NotYetBuilt("TModalTextMsgForm.ShowModal");
}

// The image commands are taken only with the GUI on; the idle step asks again because the host may have
// turned it off between the command and the step.
bool ImagesAllowed()
{
    return !TrigSettings.NoGUI;
}

void SetReportWindowDateAndClock(const std::string&, const std::string&)
{
    NotYetBuilt("TReportWindowForm.DateEdit and ClockEdit");
}

void SetUserPromptDateAndClock(const std::string& date, const std::string& time)
{
    if (TUserPromptForm* form = pf::Application().FindForm<TUserPromptForm>()) {
        form->DateEdit->setText(pf::FromCp1252(date));
        form->ClockEdit->setText(pf::FromCp1252(time));
    }
}

