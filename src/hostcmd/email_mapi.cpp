/*
 * Turns one message into a draft and opens it in the user's mail client. SendMapiMail converts the
 * texts from Windows-1252 to UTF-8, joins the recipients of each class into one list and checks
 * the attachment files before anything opens. MapiRecipients and MapiAttachments share one
 * splitter, so all four lists follow the same rules.
 */
#include "hostcmd/email_mapi.h"

#include "platform/app/mail_client.h"
#include "platform/fs/files.h"
#include "platform/text/qt_text.h"

namespace {

// Empty items drop out and blanks stay: "a;;b, c" gives "a", "b" and " c".
std::vector<std::string> Items(const std::string& list)
{
    std::vector<std::string> out;
    std::string item;
    for (const char c : list) {
        if (c == ';' || c == ',') {
            if (!item.empty()) out.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    if (!item.empty()) out.push_back(item);
    return out;
}

std::string Utf8(const std::string& cp1252)
{
    return pf::FromCp1252(cp1252).toStdString();
}

}  // namespace

std::vector<TMapiRecipient> MapiRecipients(const std::string& toList, const std::string& ccList,
                                           const std::string& bccList)
{
    std::vector<TMapiRecipient> out;
    for (const auto& [list, kind] : {std::pair{&toList, MapiTo}, std::pair{&ccList, MapiCc}, std::pair{&bccList, MapiBcc}})
        for (const std::string& name : Items(*list)) out.push_back({kind, name});
    return out;
}

std::vector<std::string> MapiAttachments(const std::string& attachmentList)
{
    return Items(attachmentList);
}

int SendMapiMail(const std::string& subject, const std::string& body, const std::string& toList,
                 const std::string& ccList, const std::string& bccList, const std::string& attachmentList,
                 unsigned)
{
    pf::TMailDraft draft;
    draft.Subject = Utf8(subject);
    draft.Body = Utf8(body);
    std::string* lists[] = {&draft.To, &draft.Cc, &draft.Bcc};
    for (const TMapiRecipient& r : MapiRecipients(toList, ccList, bccList)) {
        // The classes run from 1 to 3, so class minus 1 picks the list; the array order To, Cc,
        // Bcc must match those constants.
        std::string& list = *lists[r.RecipClass - 1];
        list += (list.empty() ? "" : ",") + Utf8(r.Name);
    }
    for (const std::string& file : MapiAttachments(attachmentList)) {
        // One missing file ends the call before ComposeMail, so no compose window opens with part
        // of the attachments.
        if (!pf::FileExists(file)) return MapiAttachmentNotFound;
        const std::string path = pf::ResolveName(file);
        if (draft.Attachment.empty())
            draft.Attachment = path;
        else
            draft.MoreAttachments.push_back(path);
    }
    return pf::ComposeMail(draft) ? MapiSuccess : MapiFailure;
}
