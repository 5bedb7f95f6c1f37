// libFuzzer target: a host's e-mail command file (TGUIform::decodeEmailCommand) into the queue, and the
// message that a queued command becomes (pf::MailAddresses, pf::ComposeMimeMessage). The low four bits
// of the option byte say how many commands fill the queue first (10 and more: it is full); the rest of
// the input is the file. The folder holds the files "a.txt" and "body.txt" in runfiles.
//
// After every input the indexes stay within the ten slots, a command is queued only into a free slot,
// a queued command's files lie in the run-files folder or are empty, every address taken from a list is
// a plain address (no blank, control character or angle bracket), and the message's header lines are
// all named headers or their continuations: no text of the command adds a header or ends the headers.
#include "fuzz_app.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "hostcmd/email_queue.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/net/mime_message.h"
#include "services/paths.h"

#include <string>

namespace {

void CheckAddresses(const std::string& list)
{
    for (const std::string& a : pf::MailAddresses(list))
        for (const unsigned char c : a)
            FUZZ_CHECK(c > 0x20 && c < 0x7f && c != '<' && c != '>', "an address with a stray byte: " + a);
}

void CheckHeaders(const eMailCmdType& cmd)
{
    pf::TMimeMail m;
    m.From = cmd.From;
    m.To = cmd.To;
    m.Cc = cmd.CC;
    m.Subject = cmd.Subject;
    m.BodyLines = {cmd.BCC};
    const std::string text = pf::ComposeMimeMessage(m, "Thu, 1 Jan 2026 00:00:00 +0000", "=_B");
    const std::string head = text.substr(0, text.find("\r\n\r\n"));
    static const char* const names[] = {"Date: ", "From: ", "To: ", "Cc: ", "Subject: ", "X-Priority: ",
                                        "MIME-Version: ", "Content-Type: "};
    std::size_t start = 0;
    while (start <= head.size()) {
        const std::size_t end = std::min(head.find("\r\n", start), head.size());
        const std::string line = head.substr(start, end - start);
        bool known = !line.empty() && line[0] == ' ';
        for (const char* n : names) known = known || line.rfind(n, 0) == 0;
        FUZZ_CHECK(known, "a header line the command made: " + line);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, "a lone line break in a header");
        start = end + 2;
    }
}

}  // namespace

void FuzzEmailCommandInit()
{
    selvane::fuzz::EnsureApplication();
}

void FuzzEmailCommandOne(const std::uint8_t* data, std::size_t size)
{
    const std::string savedAppDir = pf::AppDir();
    const std::string folder = selvane::fuzz::FreshFolder("email_command");
    pf::SetAppDir(folder);
    std::filesystem::create_directories(folder + "/runfiles");
    selvane::fuzz::WriteFile(folder + "/runfiles/a.txt", "attachment");
    selvane::fuzz::WriteFile(folder + "/runfiles/body.txt", "line 1\r\nline 2\r\n");
    ResetEmailQueueForTests();
    {
        selvane::fuzz::TInput input(data, size);
        const int prefill = input.Byte() & 0x0F;
        selvane::fuzz::TInputMainWindow form;
        for (int i = 0; i < prefill && i < eMailCmdSlots; ++i) EmailQueue.eMailCmd[static_cast<std::size_t>(i)].InUse = true;
        const int before = EmailQueue.eMailCmdWriteNdx;
        const bool slotFree = !EmailQueue.eMailCmd[static_cast<std::size_t>(before)].InUse;
        const std::string file = folder + "/runfiles/emailCommand.txt";
        selvane::fuzz::WriteFile(file, input.Rest());
        form->decodeEmailCommand(file);

        const TEmailQueue& q = EmailQueue;
        FUZZ_CHECK(q.eMailCmdWriteNdx >= 0 && q.eMailCmdWriteNdx < eMailCmdSlots, "write index out of range");
        FUZZ_CHECK(q.eMailCmdSendNdx == 0, "the send index moved");
        const bool queued = q.eMailCmdWriteNdx != before;
        FUZZ_CHECK(!queued || slotFree, "a command went into a slot in use");
        if (queued) {
            const eMailCmdType& cmd = q.eMailCmd[static_cast<std::size_t>(before)];
            FUZZ_CHECK(cmd.InUse && !cmd.DeleteAttachment, "a queued slot's flags");
            for (const std::string* f : {&cmd.AttachmentFile, &cmd.BodyFile})
                FUZZ_CHECK(f->empty() || (pf::FileExists(*f) && InsideAnyFolder(*f, {folder + "\\runfiles", folder + "\\transfer"})),
                           "a file outside the host's folders: " + *f);
            CheckAddresses(cmd.To);
            CheckAddresses(cmd.CC);
            CheckAddresses(cmd.BCC);
            CheckHeaders(cmd);
        }
    }
    ResetEmailQueueForTests();
    pf::SetAppDir(savedAppDir);
}

SELVANE_FUZZ_ENTRY(FuzzEmailCommandInit, FuzzEmailCommandOne)
