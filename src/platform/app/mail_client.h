// Handing a mail to the desktop's mail client, whose compose window the user sends or cancels.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pf {

// Percent-encodes UTF-8 text for one part of a mailto: link: every byte but the unreserved characters
// (letters, digits, "-", ".", "_", "~") becomes "%XX", so no text can end its part or start another
// (no "?", "&", "=", "#" or "%" survives). An address part also keeps "@" and the "," between addresses.
std::string MailtoEncode(const std::string& utf8, bool addressPart);

// One mail for the compose window; text in UTF-8, the attachment a POSIX path; empty means absent.
struct TMailDraft
{
    std::string To;  // one address, or several separated by ","
    std::string Subject;
    std::string Body;
    std::string Attachment;
    std::string Cc;   // addresses separated by ","
    std::string Bcc;
    std::vector<std::string> MoreAttachments;  // files attached after Attachment
};

// The arguments the desktop's mail tool (xdg-email) gets for the draft: each value one argument, the
// recipients as an encoded mailto: link, so no value can be taken for an option of the tool.
std::vector<std::string> MailComposeArguments(const TMailDraft& draft);

// Starts the desktop's mail tool with the draft; false when it could not be started. onEnd, when given,
// hears the tool's exit code (0: the mail client has the draft). Whether the user then sends or cancels
// is the mail client's business and never comes back here.
bool ComposeMail(const TMailDraft& draft, std::function<void(int exitCode)> onEnd = {});

// The mail tool that ComposeMail starts; tests point it at a stand-in. Empty: "xdg-email".
void SetMailTool(const std::string& program);

}  // namespace pf
