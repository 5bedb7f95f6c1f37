/*
 * Plays the server's side of an SMTP dialogue so that a test can look at what a mail client really
 * sent. The constructor prepares TLS and the listening socket, then starts a thread in which Serve
 * accepts a client and hands it to Session. Session reads commands and answers them through a
 * Connection, which hides whether the bytes travel plain or over TLS. Finished mails go into a
 * list shared with the test's thread, and the mutex guards that list and the stop flag. The
 * destructor stops and joins the thread before it releases the socket and the TLS context the
 * thread uses.
 */
#include "smtp_test_server.h"

#include <QByteArray>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace selvanetest {

namespace {

std::string Upper(std::string s)
{
    // The character goes in as unsigned char because toupper is undefined for negative values,
    // which bytes above 127 would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The result may contain NUL bytes, and they are kept: AUTH PLAIN separates its parts with them.
std::string Unbase64(const std::string& s)
{
    return QByteArray::fromBase64(QByteArray::fromStdString(s)).toStdString();
}

// The address between angle brackets of "MAIL FROM:<a>" or "RCPT TO:<a>".
std::string PathOf(const std::string& line)
{
    const auto open = line.find('<');
    // The closing bracket is sought from the opening one on. In "MAIL FROM:<a@b>" they stand at 10
    // and 14, so three characters from 11 are taken: "a@b". The empty sender "<>" and a line
    // without brackets both give an empty string.
    const auto close = line.find('>', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

// Owns the accepted socket from construction on. Session keeps it as a local variable, so each of
// its returns closes the connection.
class Connection
{
public:
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection()
    {
        // The TLS goodbye needs the socket, so it comes before the close. SSL_free leaves the
        // descriptor open, because SSL_set_fd does not hand over its ownership.
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        ::close(fd_);
    }

    // Switches the connection to TLS and waits for the client's handshake. ssl_ is set even when
    // the handshake fails, so OverTls is no proof of success and the caller has to end the session
    // on false.
    bool StartTls(SSL_CTX* ctx)
    {
        // Plain bytes that came in behind the STARTTLS line are dropped, so they are not read as
        // commands of the encrypted session.
        buffer_.clear();
        ssl_ = SSL_new(ctx);
        SSL_set_fd(ssl_, fd_);
        return SSL_accept(ssl_) == 1;
    }
    bool OverTls() const { return ssl_ != nullptr; }

    // Hands out one line without its CR LF and keeps the rest for the next call: "NOOP" and "QUIT"
    // arriving in one chunk come out in two calls with one read. False means 10 seconds of
    // silence, a closed connection or an error.
    bool ReadLine(std::string& line)
    {
        for (;;) {
            const auto end = buffer_.find("\r\n");
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 2);
                return true;
            }
            pollfd p{fd_, POLLIN, 0};
            // Decrypted bytes can wait inside the SSL object while the socket itself has nothing
            // to read. Of a 6000-byte record the first read takes 4096; polling for the other 1904
            // could wait until the time-out.
            if (!(ssl_ && SSL_pending(ssl_) > 0) && ::poll(&p, 1, 10000) <= 0) return false;
            char chunk[4096];
            const ssize_t n = ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void Reply(const std::string& text)
    {
        const std::string out = text + "\r\n";
        std::size_t sent = 0;
        while (sent < out.size()) {
            // Either call may take only part of the text, so the loop goes on from what was sent.
            // MSG_NOSIGNAL makes a plain send to a departed client fail with an error, where
            // SIGPIPE would by default end the test program.
            const ssize_t n = ssl_ ? SSL_write(ssl_, out.data() + sent, static_cast<int>(out.size() - sent))
                                   : ::send(fd_, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }

private:
    int fd_;
    // Null while the connection is plain; ReadLine and Reply choose their calls by it.
    SSL* ssl_ = nullptr;
    std::string buffer_;
};

}  // namespace

bool MakeLoopbackCertificate(const std::string& folder, std::string& certFile, std::string& keyFile)
{
    certFile = folder + "/smtp-cert.pem";
    keyFile = folder + "/smtp-key.pem";
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
                                " -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
                                keyFile + "' -out '" + certFile + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && std::filesystem::exists(certFile) && std::filesystem::exists(keyFile);
}

SmtpTestServer::SmtpTestServer(Behaviour behaviour, bool offerAuth, const std::string& certFile,
                               const std::string& keyFile)
    : behaviour_(behaviour), offerAuth_(offerAuth)
{
    if (!certFile.empty()) {
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        if (ctx && SSL_CTX_use_certificate_file(ctx, certFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
            SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) == 1) {
            tls_ = ctx;
        } else {
            // SSL_CTX_free ignores null, so this also covers a context that could not be created.
            SSL_CTX_free(ctx);
            return;  // no port: the test sees the server did not start
        }
    }
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below writes the chosen one back into
    // the same structure, in network byte order.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    port_ = ntohs(a.sin_port);
    // Started last, when all members exist and the socket already listens. A client that connects
    // before Serve runs waits in the socket's queue.
    thread_ = std::thread([this] { Serve(); });
}

// The order matters: the flag first, then the join, and only then the close and the TLS context,
// which a running session may still use. A session in progress is not broken off, so a silent
// client can hold the join for up to 10 seconds.
SmtpTestServer::~SmtpTestServer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (listenFd_ >= 0) ::shutdown(listenFd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    SSL_CTX_free(static_cast<SSL_CTX*>(tls_));
}

std::vector<ReceivedMail> SmtpTestServer::Mails() const
{
    // Copied under the lock, so the caller can go through its list while the thread adds to the
    // original.
    std::lock_guard<std::mutex> lock(mutex_);
    return mails_;
}

void SmtpTestServer::Serve()
{
    for (;;) {
        pollfd p{listenFd_, POLLIN, 0};
        // Waits 100 ms at most, so the stop flag is looked at regularly even when no client comes.
        const int ready = ::poll(&p, 1, 100);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) return;
        }
        if (ready <= 0) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        // Runs on this same thread: the next client is accepted only when this session has ended.
        Session(fd);
    }
}

void SmtpTestServer::Session(int fd)
{
    Connection c(fd);
    if (behaviour_ == Behaviour::RefuseGreeting) {
        c.Reply("554 no service here");
        return;
    }
    c.Reply("220 localhost test SMTP");
    ReceivedMail mail;
    // Kept apart from the mail because a login holds for the whole connection, while each MAIL
    // FROM and RSET starts an empty mail.
    std::string authUser, authPassword;
    std::string line;
    while (c.ReadLine(line)) {
        const std::string verb = Upper(line.substr(0, line.find(' ')));
        // Used only for comparing. Addresses and base64 text are taken from the line itself, where
        // upper case would change them.
        const std::string upper = Upper(line);
        if (verb == "EHLO") {
            c.Reply("250-localhost");
            if (tls_ && !c.OverTls()) c.Reply("250-STARTTLS");
            if (offerAuth_) c.Reply("250-AUTH PLAIN LOGIN");
            // A hyphen after the code announces another line and a space marks the last, so this
            // one has to stay at the end.
            c.Reply("250 8BITMIME");
        } else if (verb == "STARTTLS" && tls_ && !c.OverTls()) {
            c.Reply("220 go ahead");
            if (!c.StartTls(static_cast<SSL_CTX*>(tls_))) return;
            // What the client said before TLS no longer counts; it has to log in again and start
            // its mail anew.
            authUser.clear();
            authPassword.clear();
            mail = ReceivedMail{};
        } else if (verb == "HELO" || verb == "NOOP") {
            c.Reply("250 ok");
        } else if (verb == "AUTH" && offerAuth_) {
            if (upper.rfind("AUTH PLAIN", 0) == 0) {
                std::string blob = line.size() > 11 ? line.substr(11) : std::string();
                if (blob.empty()) {
                    c.Reply("334 ");
                    if (!c.ReadLine(blob)) return;
                }
                // For example "AUTH PLAIN AGEAYg==": the text from index 11 decodes to NUL, a,
                // NUL, b. The NULs are at 0 and 2, which gives user "a" and password "b".
                const std::string plain = Unbase64(blob);  // authzid NUL user NUL password
                const auto first = plain.find('\0');
                const auto second = plain.find('\0', first + 1);
                if (first != std::string::npos && second != std::string::npos) {
                    authUser = plain.substr(first + 1, second - first - 1);
                    authPassword = plain.substr(second + 1);
                }
            } else {
                std::string u, p;
                // "AUTH LOGIN " has 11 characters too, and the user name may follow it directly;
                // otherwise it is asked for.
                const std::string initial = line.size() > 11 ? line.substr(11) : std::string();
                if (initial.empty()) {
                    c.Reply("334 VXNlcm5hbWU6");
                    if (!c.ReadLine(u)) return;
                } else {
                    u = initial;
                }
                c.Reply("334 UGFzc3dvcmQ6");
                if (!c.ReadLine(p)) return;
                authUser = Unbase64(u);
                authPassword = Unbase64(p);
            }
            // No login is turned down; a test checks the user and password stored with the mail.
            c.Reply("235 authenticated");
        } else if (upper.rfind("MAIL FROM:", 0) == 0) {
            if (behaviour_ == Behaviour::RefuseSender) {
                c.Reply("550 sender refused");
                continue;
            }
            mail = ReceivedMail{};
            mail.MailFrom = PathOf(line);
            c.Reply("250 ok");
        } else if (upper.rfind("RCPT TO:", 0) == 0) {
            mail.Recipients.push_back(PathOf(line));
            c.Reply("250 ok");
        } else if (verb == "DATA") {
            c.Reply("354 go ahead");
            std::string data;
            while (c.ReadLine(line) && line != ".") {
                // Undoes the client's dot stuffing after the end mark was tested, so a sent ".."
                // arrives as "." and does not end the message.
                if (!line.empty() && line[0] == '.') line.erase(0, 1);
                data += line + "\r\n";
            }
            // The refusal comes only after the message has been read, since it is the answer to
            // the message's end.
            if (behaviour_ == Behaviour::FailData) {
                c.Reply("554 message refused");
                continue;
            }
            mail.Data = data;
            mail.AuthUser = authUser;
            mail.AuthPassword = authPassword;
            mail.OverTls = c.OverTls();
            {
                // Stored before the reply goes out, so a test whose client has seen the 250 finds
                // the mail in Mails().
                std::lock_guard<std::mutex> lock(mutex_);
                mails_.push_back(mail);
            }
            c.Reply("250 queued");
        } else if (verb == "RSET") {
            mail = ReceivedMail{};
            c.Reply("250 ok");
        } else if (verb == "QUIT") {
            c.Reply("221 bye");
            return;
        } else {
            // STARTTLS and AUTH also end up here when they are not on offer.
            c.Reply("502 not implemented");
        }
    }
}

}  // namespace selvanetest
