/*
 * Turns a mail draft into an argument list and starts a mail tool with it. ComposeMail takes the
 * tool name from MailTool, has MailComposeArguments build the arguments and hands both to
 * StartProgram together with the callback. The tool name is the only state kept between calls.
 */
#include "platform/app/mail_client.h"

#include "platform/app/process.h"

#include <cctype>

namespace pf {

namespace {

std::string& MailTool()
{
    static std::string tool;
    return tool;
}

bool Unreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string MailtoEncode(const std::string& utf8, bool addressPart)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        // The range test keeps bytes from 128 up out whatever isalnum says in the current locale,
        // so "é" (C3 A9) becomes "%C3%A9".
        if (c < 0x80 && (Unreserved(c) || (addressPart && (c == '@' || c == ',')))) {
            out += ch;
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        }
    }
    return out;
}

std::vector<std::string> MailComposeArguments(const TMailDraft& draft)
{
    std::vector<std::string> args = {"--utf8"};
    if (!draft.Subject.empty()) args.insert(args.end(), {"--subject", draft.Subject});
    if (!draft.Body.empty()) args.insert(args.end(), {"--body", draft.Body});
    if (!draft.Cc.empty()) args.insert(args.end(), {"--cc", draft.Cc});
    if (!draft.Bcc.empty()) args.insert(args.end(), {"--bcc", draft.Bcc});
    if (!draft.Attachment.empty()) args.insert(args.end(), {"--attach", draft.Attachment});
    for (const std::string& file : draft.MoreAttachments)
        if (!file.empty()) args.insert(args.end(), {"--attach", file});
    // Added even when To is empty, which leaves a bare "mailto:". A "+" in an address is escaped,
    // as "x+y" to "x%2By".
    args.push_back("mailto:" + MailtoEncode(draft.To, true));
    return args;
}

bool ComposeMail(const TMailDraft& draft, std::function<void(int exitCode)> onEnd)
{
    const std::string tool = MailTool().empty() ? std::string("xdg-email") : MailTool();
    return StartProgram(tool, MailComposeArguments(draft), std::move(onEnd));
}

void SetMailTool(const std::string& program)
{
    MailTool() = program;
}

}  // namespace pf
