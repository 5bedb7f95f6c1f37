#include "hostcmd/host_dialogs.h"

#include "services/not_yet_built.h"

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

bool ImagesAllowed()
{
    NotYetBuilt("image windows allowed");
    return false;
}

void SetReportWindowDateAndClock(const std::string&, const std::string&)
{
    NotYetBuilt("TReportWindowForm.DateEdit and ClockEdit");
}

void SetUserPromptDateAndClock(const std::string&, const std::string&)
{
    NotYetBuilt("TUserPromptForm.DateEdit and ClockEdit");
}

void mqLoginReplyMsg()
{
    NotYetBuilt("mqLoginReplyMsg");
}

void CreateMQmsgForm()
{
    NotYetBuilt("TMQmsgForm.Create");
}
