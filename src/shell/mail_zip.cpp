/*
 * Both functions ignore their arguments and call NotYetBuilt; ZipFiles then returns -2.
 */
#include "shell/mail_zip.h"

#include "shell/not_yet_built.h"

int ZipFiles(const std::string&, bool, const std::string&)
{
    NotYetBuilt("ZipFiles");
    return -2;
}

void SendReportMail(const TReportMail&)
{
    NotYetBuilt("TEmailForm.SendCustomMessage");
}
