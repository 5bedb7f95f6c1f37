// Sending one mail to an SMTP server through libcurl. Blocking: the mail thread calls it with its own
// handle; nothing here touches a widget or a program-wide record.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pf {

enum class TSmtpSecurity {
    StartTls,         // smtp:// and STARTTLS required: a server that does not offer it gets no mail
    ImplicitTls,      // smtps://
    PlainLocalRelay,  // no TLS; only for a server on this machine (loopback), see SmtpPlainAllowed
};

struct TSmtpServer
{
    std::string Host;
    int Port = 25;
    TSmtpSecurity Security = TSmtpSecurity::StartTls;
    bool Login = false;  // authenticate with User and Password
    std::string User;
    std::string Password;
    std::string CaFile;       // certificate authorities to trust instead of the system's; empty: the system's
    long TimeoutSeconds = 120;
};

// The envelope and the message text (see mime_message.h).
struct TSmtpMail
{
    std::string EnvelopeFrom;
    std::vector<std::string> Recipients;
    std::string Message;
};

enum class TSmtpStage { Connecting, Sending, Disconnecting, Done };

struct TSmtpResult
{
    bool Ok = false;
    long ResponseCode = 0;  // the server's last reply code, 0 when none came
    std::string Error;      // empty on success
};

// Whether a plain connection may go to this host: only to a loopback name or address.
bool SmtpPlainAllowed(const std::string& host);

// Sends the mail; onStage (any thread: the caller's) hears the stages as the send passes them.
// Certificates and host names are checked whenever TLS is used.
TSmtpResult SendSmtpMail(const TSmtpServer& server, const TSmtpMail& mail,
                         const std::function<void(TSmtpStage)>& onStage = {});

}  // namespace pf
