#pragma once
// The e-mail queue: commands a host sends as an e-mail command file wait in ten slots; the idle step
// sends the slot at the send position, one at a time, on the mail thread (hostcmd/email_form.h).
//
// The main thread fills only a free slot at eMailCmdWriteNdx; while a send runs (EmailSendInProgress,
// services/mail_zip.h) the slot at eMailCmdSendNdx is the send's and is freed by EmailThreadDone.
#include <array>
#include <string>

struct eMailCmdType
{
    bool InUse = false;
    bool DeleteAttachment = false;  // the attachment file goes once the mail is sent
    std::string From;               // the host's sender text; the mail goes out as the configured account
    std::string To;
    std::string CC;
    std::string BCC;
    std::string Subject;
    std::string AttachmentFile;  // empty when the file does not exist or may not be sent
    std::string BodyFile;        // the same
};

constexpr int eMailCmdSlots = 10;

struct TEmailQueue
{
    std::array<eMailCmdType, eMailCmdSlots> eMailCmd{};
    int eMailCmdWriteNdx = 0;
    int eMailCmdSendNdx = 0;
};
extern TEmailQueue EmailQueue;

void ResetEmailQueueForTests();
