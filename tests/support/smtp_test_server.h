// A small SMTP server on a free loopback port for the mail tests: it speaks enough ESMTP for a real
// client (EHLO, STARTTLS when given a certificate, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA with dot
// stuffing, RSET, NOOP, QUIT), serves one connection at a time on its own thread and keeps every
// message that arrived whole.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace selvanetest {

struct ReceivedMail
{
    std::string MailFrom;                 // the envelope sender, without angle brackets
    std::vector<std::string> Recipients;  // the envelope recipients, without angle brackets
    std::string Data;                     // the message as it arrived, dot stuffing undone, CR LF kept
    std::string AuthUser;                 // the user a login named; empty without one
    std::string AuthPassword;
    bool OverTls = false;  // the message came after STARTTLS
};

// A self-signed certificate for 127.0.0.1 and localhost, made with the openssl tool into the folder;
// false when it could not be made.
bool MakeLoopbackCertificate(const std::string& folder, std::string& certFile, std::string& keyFile);

class SmtpTestServer
{
public:
    enum class Behaviour {
        Accept,        // takes every mail
        RefuseSender,  // "550" to MAIL FROM
        FailData,      // "554" after the message's end
        RefuseGreeting // "554" as the greeting, then closes
    };

    // With certificate and key files (PEM), the server offers STARTTLS.
    explicit SmtpTestServer(Behaviour behaviour = Behaviour::Accept, bool offerAuth = false,
                            const std::string& certFile = {}, const std::string& keyFile = {});
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    int Port() const { return port_; }  // 0 when the server could not start
    std::vector<ReceivedMail> Mails() const;

private:
    void Serve();
    void Session(int fd);

    Behaviour behaviour_;
    bool offerAuth_;
    void* tls_ = nullptr;  // the SSL_CTX when STARTTLS is offered
    int listenFd_ = -1;
    int port_ = 0;
    bool stopping_ = false;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<ReceivedMail> mails_;
};

}  // namespace selvanetest
