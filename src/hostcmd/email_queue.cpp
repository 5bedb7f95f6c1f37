/*
 * Keeps host e-mail commands in a ring of slots and works them off through one e-mail form.
 * decodeEmailCommand reads a command file into the slot at the write position;
 * StartSendAnEmailThread fills the form from the slot at the send position and starts the send.
 * When that send is over, EmailThreadDone releases the form, empties the slot and moves the send
 * position on. The EmailForm... functions reach the same form for other callers and create it on
 * demand.
 */
#include "hostcmd/email_queue.h"

#include "hostcmd/dialog_steps.h"
#include "hostcmd/email_form.h"
#include "hostcmd/handoff_windows.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/mail_zip.h"
#include "services/subsystem_calls.h"
#include "services/text_files.h"

#include <exception>

TEmailQueue EmailQueue;

namespace {

void Log(const std::string& line)
{
    if (LogState.LoggingEnabled) toLog(line);
}

// A host's file for the mail: it must exist and lie in a folder a host may reach; else the field is
// cleared, as for a missing file.
std::string UsableHostFile(const std::string& name, const char* tag, const char* missingTag)
{
    if (name.empty()) return {};
    const std::string resolved = ResolveHostFileName(name, tag);
    // An empty result from ResolveHostFileName counts as a missing file: the field ends up empty
    // and the mail is still queued without it.
    if (resolved.empty() || !pf::FileExists(resolved)) {
        Log(missingTag + name);
        return {};
    }
    return resolved;
}

}  // namespace

void ResetEmailQueueForTests()
{
    EmailQueue = TEmailQueue{};
    EmailSendInProgress = false;
    ResetEmailFormForTests();
}

bool EmailQueueCurrentSlotInUse()
{
    return EmailQueue.eMailCmd[static_cast<std::size_t>(EmailQueue.eMailCmdSendNdx)].InUse;
}

void TGUIform::decodeEmailCommand(const std::string& FileName)
{
    TEmailQueue& q = EmailQueue;
    // 1-2.
    Log("decodeEmailCommand(" + FileName + ")");
    eMailCmdType& slot = q.eMailCmd[static_cast<std::size_t>(q.eMailCmdWriteNdx)];
    // The write position meets a used slot when the ring is full; the new command is then dropped
    // and the waiting ones stay as they are.
    if (slot.InUse) {
        Log("eMailCmd_Full-exit");
        return;
    }
    try {
        // 3. Only the first line counts.
        TTextFile f;
        bool ok = false;
        assignAndResetTextFile(f, FileName, ok);
        if (!ok) {
            Log("IOsuccess=False");
            return;
        }
        const std::string line = f.ReadLn();
        f.Close();
        // 4.
        const std::vector<std::string> fields = pf::SplitAt(line, '^');
        // Seven fields are required, though some may be empty; fields past the seventh are
        // ignored.
        if (fields.size() < 7) {
            Log("bogusTokenCount=" + std::to_string(fields.size()));
            return;
        }
        // 5-6.
        eMailCmdType cmd;
        cmd.From = fields[0];
        cmd.To = fields[1];
        cmd.CC = fields[2];
        cmd.BCC = fields[3];
        cmd.Subject = fields[4];
        cmd.AttachmentFile = UsableHostFile(fields[5], "EmailAttachment", "AttachmentDoesNotExist-");
        cmd.BodyFile = UsableHostFile(fields[6], "EmailBody", "BodyFileDoesNotExist-");
        cmd.InUse = true;
        // The slot is written once the whole command is built, so an early return or an exception
        // leaves it free and the write position unmoved.
        slot = cmd;
        q.eMailCmdWriteNdx = (q.eMailCmdWriteNdx + 1) % eMailCmdSlots;
    } catch (const std::exception&) {
        // 7.
        Log("Exceptions-decodeEmailCommand");
    }
}

void TGUIform::EmailThreadDone()
{
    TEmailQueue& q = EmailQueue;
    Log("EmailThreadDone");
    // This runs from the form's own completion callback, so the form must outlive the call. The
    // pointer is cleared at once because deleteLater leaves it set until the event loop runs, and
    // EnsureEmailForm would hand out the dying form.
    if (EmailForm) EmailForm->deleteLater();
    EmailForm = nullptr;
    eMailCmdType& slot = q.eMailCmd[static_cast<std::size_t>(q.eMailCmdSendNdx)];
    // The file has to go before the slot is emptied, since the slot holds its name.
    if (slot.DeleteAttachment) {
        slot.DeleteAttachment = false;
        if (!slot.AttachmentFile.empty() && pf::FileExists(slot.AttachmentFile)) pf::DeleteFile(slot.AttachmentFile);
    }
    slot = eMailCmdType{};
    // Wraps around the ring: after slot 9 comes slot 0.
    q.eMailCmdSendNdx = (q.eMailCmdSendNdx + 1) % eMailCmdSlots;
    EmailSendInProgress = false;
}

void EnsureEmailForm()
{
    if (!EmailForm) EmailForm = new TEmailForm();
}

void EmailFormFillMessage(const std::string& from, const std::string& to, const std::string& cc,
                          const std::string& bcc, const std::string& subject, const std::string& attachment,
                          const std::string& body)
{
    EnsureEmailForm();
    EmailForm->FillMessage(from, to, cc, bcc, subject, attachment, body);
}

void EmailFormSetSMTPHost(const std::string& host)
{
    EnsureEmailForm();
    EmailForm->SMTPHost = host;
}

void EmailFormSetUseHTML(bool useHTML)
{
    EnsureEmailForm();
    EmailForm->UseHTML = useHTML;
}

void EmailFormSendCustomMessage()
{
    EnsureEmailForm();
    EmailForm->SendCustomMessage();
}

void StartSendAnEmailThread(TGUIform& form)
{
    EnsureEmailForm();
    const eMailCmdType& slot = EmailQueue.eMailCmd[static_cast<std::size_t>(EmailQueue.eMailCmdSendNdx)];
    EmailForm->FillMessage(slot.From, slot.To, slot.CC, slot.BCC, slot.Subject, slot.AttachmentFile, slot.BodyFile);
    // The main form may be destroyed while the mail is under way; the guarded pointer is then null
    // and the callback does nothing.
    QPointer<TGUIform> owner(&form);
    EmailForm->SendCustomMessage([owner] {
        if (owner) owner->EmailThreadDone();
    });
}
