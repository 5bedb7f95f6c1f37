#include "services/mail_zip.h"

#include "services/not_yet_built.h"

std::atomic<bool> EmailSendInProgress{false};

int ZipFiles(const std::string&, bool, const std::string&)
{
    NotYetBuilt("ZipFiles");
    return -2;
}

void SendReportMail(const TReportMail&)
{
    NotYetBuilt("TEmailForm.SendCustomMessage");
}
