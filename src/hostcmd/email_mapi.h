#pragma once
// SendMapiMail: one message through the user's mail client, as the developer test window sends it.
// The mail client's compose window (the desktop's xdg-email) stands in for the mail system's send
// call: it opens with the message, and the user sends it from there; the caller's flags have no
// counterpart there.
#include <string>
#include <vector>

constexpr int MapiSuccess = 0;
constexpr int MapiFailure = 2;              // the mail client could not be reached
constexpr int MapiAttachmentNotFound = 11;  // an attachment file does not exist

constexpr int MapiTo = 1;
constexpr int MapiCc = 2;
constexpr int MapiBcc = 3;

struct TMapiRecipient
{
    int RecipClass = MapiTo;
    std::string Name;
};

// The To, then the CC, then the BCC list, each split at ";" and ","; every non-empty item (not
// trimmed) one recipient of its class.
std::vector<TMapiRecipient> MapiRecipients(const std::string& toList, const std::string& ccList,
                                           const std::string& bccList);
// The attachment list split the same way; every non-empty item one path.
std::vector<std::string> MapiAttachments(const std::string& attachmentList);

int SendMapiMail(const std::string& subject, const std::string& body, const std::string& toList,
                 const std::string& ccList, const std::string& bccList, const std::string& attachmentList,
                 unsigned flags);
