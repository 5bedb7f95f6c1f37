/*
 * Follows a mail from the address list to the server: splitting addresses, composing the message
 * text, then sending it. The sending tests take their settings from LocalRelay and their envelope
 * from OneMail, change what the case needs, and call SendSmtpMail against an SmtpTestServer that
 * records what it received. They check both ends, the result and stages on the sender's side and
 * the recorded mails on the server's. The TLS fixture adds a certificate made for the test.
 */
#include "platform/net/mime_message.h"
#include "platform/net/smtp_mail.h"
#include "support/smtp_test_server.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <fstream>

using selvanetest::SmtpTestServer;

namespace {

// One address list with the two results expected from it: the addresses accepted, and the pieces
// reported as refused.
struct AddressCase
{
    const char* List;
    std::vector<std::string> Addresses;
    std::vector<std::string> Refused;
};

TEST(MailAddressesTest, SplitsListsAndDropsWhatIsNoAddress)
{
    const AddressCase cases[] = {
        {"a@x.org", {"a@x.org"}, {}},
        {"a@x.org; b@y.org,c@z.org", {"a@x.org", "b@y.org", "c@z.org"}, {}},
        {"Ann Lee <ann@x.org>, ,;", {"ann@x.org"}, {}},
        {"  ", {}, {}},
        {"no address here", {}, {"no address here"}},
        {"a@x.org>\r\nRCPT TO:<b@y.org", {}, {"a@x.org>\r\nRCPT TO:<b@y.org"}},
        {"<evil@x.org\r\nDATA>", {}, {"evil@x.org\r\nDATA"}},
    };
    for (const AddressCase& c : cases) {
        // New for each row, so refusals from one list cannot be counted for the next.
        std::vector<std::string> refused;
        EXPECT_EQ(pf::MailAddresses(c.List, &refused), c.Addresses) << c.List;
        EXPECT_EQ(refused, c.Refused) << c.List;
    }
}

// CR and LF each turn into a blank, which is why "Hi" is followed by two of them. Left in place,
// they would let the rest of the text begin a header of its own.
TEST(MimeMessageTest, HeaderTextsStayOnOneLine)
{
    pf::TMimeMail m;
    m.From = "me@x.org";
    m.To = "a@x.org\r\nBcc: spy@evil.org";
    m.Subject = "Hi\r\nX-Injected: yes";
    m.BodyLines = {"line"};
    const std::string text = pf::ComposeMimeMessage(m, "Thu, 1 Jan 2026 00:00:00 +0000", "BOUNDARY");
    EXPECT_EQ(text.find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(text.find("\r\nX-Injected"), std::string::npos);
    EXPECT_NE(text.find("Subject: Hi  X-Injected: yes\r\n"), std::string::npos);
}

// The byte E9 makes the subject a base64 encoded word and the body quoted-printable, where "="
// becomes =3D and a blank at the line end =20. The dot in ".dot" stays single, since doubling it
// belongs to the sending and not to the message text.
TEST(MimeMessageTest, TextOutsideAsciiIsEncoded)
{
    pf::TMimeMail m;
    m.From = "me@x.org";
    m.Subject = "Caf\xe9";
    m.BodyLines = {"Caf\xe9 = ok ", ".dot"};
    const std::string text = pf::ComposeMimeMessage(m, "d", "B");
    EXPECT_NE(text.find("Subject: =?iso-8859-1?B?Q2Fm6Q==?=\r\n"), std::string::npos);
    EXPECT_NE(text.find("Caf=E9 =3D ok=20\r\n.dot\r\n"), std::string::npos);
    EXPECT_NE(text.find("Content-Type: text/plain; charset=\"iso-8859-1\""), std::string::npos);
}

// 200 characters cannot fit on one line, so soft breaks are needed; the limit of 76 includes the
// "=" that marks such a break.
TEST(MimeMessageTest, LongLinesAreSoftBroken)
{
    const std::string qp = pf::QuotedPrintable(std::string(200, 'a'));
    std::size_t start = 0;
    while (start < qp.size()) {
        const auto end = qp.find("\r\n", start);
        // Length without the CR LF; the last line may have none and then runs to the end of the
        // text.
        const std::size_t len = (end == std::string::npos ? qp.size() : end) - start;
        EXPECT_LE(len, 76u);
        if (end == std::string::npos) break;
        start = end + 2;
    }
    EXPECT_EQ(pf::Base64Lines("abc"), "YWJj\r\n");
    EXPECT_EQ(pf::Base64Lines("ab"), "YWI=\r\n");
}

// A host name and whether a connection without TLS to it is allowed.
struct PlainCase
{
    const char* Host;
    bool Allowed;
};

TEST(SmtpMailTest, PlainConnectionsOnlyToThisMachine)
{
    const PlainCase cases[] = {{"localhost", true},    {"LocalHost", true},  {"127.0.0.1", true},
                               {"127.8.9.10", true},   {"::1", true},        {"mail.example.org", false},
                               {"10.0.0.1", false},    {"128.0.0.1", false}, {"localhost.evil.org", false}};
    for (const PlainCase& c : cases) EXPECT_EQ(pf::SmtpPlainAllowed(c.Host), c.Allowed) << c.Host;
}

// Settings for a plain connection to the test server. The tests for TLS and login start from these
// and replace single fields, so Security has to be set again wherever TLS is wanted.
pf::TSmtpServer LocalRelay(int port)
{
    pf::TSmtpServer s;
    s.Host = "127.0.0.1";
    s.Port = port;
    s.Security = pf::TSmtpSecurity::PlainLocalRelay;
    s.TimeoutSeconds = 20;
    return s;
}

// The envelope is independent of the headers in the message: the server is given these two
// recipients whatever the text says in To or Cc.
pf::TSmtpMail OneMail(const std::string& message)
{
    pf::TSmtpMail m;
    m.EnvelopeFrom = "me@x.org";
    m.Recipients = {"a@x.org", "b@y.org"};
    m.Message = message;
    return m;
}

TEST(SmtpMailTest, AMailReachesTheServerWhole)
{
    SmtpTestServer server;
    ASSERT_NE(server.Port(), 0);
    const std::string attachment = testing::TempDir() + "smtp_attach.bin";
    {
        // The stream lives in a block of its own, so the file is flushed and closed before
        // ComposeMimeMessage needs its content.
        std::ofstream f(attachment, std::ios::binary);
        // The length is given because the data starts with a zero byte; without it the string
        // would end there and be empty.
        f << std::string("\x00\x01zip\xff", 6);
    }
    pf::TMimeMail m;
    m.From = "Me <me@x.org>";
    m.To = "a@x.org";
    m.Cc = "b@y.org";
    m.Subject = "Report";
    // A line with a lone dot ends the data in SMTP, so this one arrives whole only if the sender
    // escapes it.
    m.BodyLines = {"First", ".", "Last"};
    m.AttachmentPath = attachment;
    std::vector<pf::TSmtpStage> stages;
    const pf::TSmtpResult r = pf::SendSmtpMail(LocalRelay(server.Port()), OneMail(pf::ComposeMimeMessage(m, "d", "BND")),
                                               [&](pf::TSmtpStage s) { stages.push_back(s); });
    // Removed before the first check on the result, as a failing ASSERT leaves the test at once
    // and the file would remain.
    std::remove(attachment.c_str());
    ASSERT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(stages, (std::vector<pf::TSmtpStage>{pf::TSmtpStage::Connecting, pf::TSmtpStage::Sending,
                                                   pf::TSmtpStage::Disconnecting, pf::TSmtpStage::Done}));
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].MailFrom, "me@x.org");
    EXPECT_EQ(mails[0].Recipients, (std::vector<std::string>{"a@x.org", "b@y.org"}));
    const std::string& d = mails[0].Data;
    EXPECT_NE(d.find("From: Me <me@x.org>\r\n"), std::string::npos);
    EXPECT_NE(d.find("Subject: Report\r\n"), std::string::npos);
    EXPECT_NE(d.find("First\r\n.\r\nLast\r\n"), std::string::npos);  // the lone dot did not end the data
    EXPECT_NE(d.find("filename=\"smtp_attach.bin\""), std::string::npos);
    EXPECT_NE(d.find(QByteArray("\x00\x01zip\xff", 6).toBase64().toStdString()), std::string::npos);
}

struct FailureCase
{
    SmtpTestServer::Behaviour Behaviour;
    long Code;
};

// The server fails at a different point in each row, and its reply code must appear both as a
// number and in the text, as in "SMTP 550". Done is reported last after a failure too, so a caller
// can rely on it to finish up.
TEST(SmtpMailTest, AFailedSendCarriesTheServersReply)
{
    const FailureCase cases[] = {{SmtpTestServer::Behaviour::RefuseSender, 550},
                                 {SmtpTestServer::Behaviour::FailData, 554},
                                 {SmtpTestServer::Behaviour::RefuseGreeting, 554}};
    for (const FailureCase& c : cases) {
        SmtpTestServer server(c.Behaviour);
        std::vector<pf::TSmtpStage> stages;
        const pf::TSmtpResult r = pf::SendSmtpMail(LocalRelay(server.Port()), OneMail("Subject: x\r\n\r\nbody\r\n"),
                                                   [&](pf::TSmtpStage s) { stages.push_back(s); });
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.ResponseCode, c.Code);
        EXPECT_NE(r.Error.find("SMTP " + std::to_string(c.Code)), std::string::npos) << r.Error;
        EXPECT_TRUE(server.Mails().empty());
        // Has to stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(stages.empty());
        EXPECT_EQ(stages.back(), pf::TSmtpStage::Done);
    }
}

TEST(SmtpMailTest, NothingIsSentInClearWhereTlsIsRequired)
{
    // The server offers no STARTTLS: the login and the mail must not go out.
    SmtpTestServer server(SmtpTestServer::Behaviour::Accept, true);
    pf::TSmtpServer s = LocalRelay(server.Port());
    s.Security = pf::TSmtpSecurity::StartTls;
    s.Login = true;
    s.User = "me";
    s.Password = "secret";
    const pf::TSmtpResult r = pf::SendSmtpMail(s, OneMail("Subject: x\r\n\r\nbody\r\n"));
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(server.Mails().empty());
}

// The host is neither a local name nor a loopback address, so the plain setting rules it out. That
// no stage was reported, not even Connecting, shows that the refusal came first.
TEST(SmtpMailTest, APlainConnectionElsewhereIsRefusedBeforeConnecting)
{
    pf::TSmtpServer s = LocalRelay(25);
    s.Host = "mail.example.org";
    bool stageSeen = false;
    const pf::TSmtpResult r = pf::SendSmtpMail(s, OneMail("x"), [&](pf::TSmtpStage) { stageSeen = true; });
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(stageSeen);
}

class SmtpTlsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder = testing::TempDir() + "smtp-tls-" + std::to_string(::getpid());
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(selvanetest::MakeLoopbackCertificate(folder, cert, key));
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // CaFile is left unset, so a test that wants the certificate accepted has to name it itself.
    pf::TSmtpServer Server(int port) const
    {
        pf::TSmtpServer s = LocalRelay(port);
        s.Security = pf::TSmtpSecurity::StartTls;
        s.Login = true;
        s.User = "me@x.org";
        s.Password = "p4ss";
        return s;
    }

    std::string folder, cert, key;
};

TEST_F(SmtpTlsTest, TheLoginAndTheMailGoOnlyOverTls)
{
    SmtpTestServer server(SmtpTestServer::Behaviour::Accept, true, cert, key);
    ASSERT_NE(server.Port(), 0);
    pf::TSmtpServer s = Server(server.Port());
    // The test's certificate serves as its own authority here; without this line the send stops,
    // as the next test shows.
    s.CaFile = cert;
    const pf::TSmtpResult r = pf::SendSmtpMail(s, OneMail("Subject: x\r\n\r\nbody\r\n"));
    ASSERT_TRUE(r.Ok) << r.Error;
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].OverTls);
    EXPECT_EQ(mails[0].AuthUser, "me@x.org");
    EXPECT_EQ(mails[0].AuthPassword, "p4ss");
}

// Server and login are the same as in the test before, and only CaFile is missing. The word looked
// for in the error makes sure that the certificate, and not some other failure, stopped the send.
TEST_F(SmtpTlsTest, ACertificateNotTrustedStopsTheSend)
{
    SmtpTestServer server(SmtpTestServer::Behaviour::Accept, true, cert, key);
    ASSERT_NE(server.Port(), 0);
    // The system's authorities do not know the test's certificate.
    const pf::TSmtpResult r = pf::SendSmtpMail(Server(server.Port()), OneMail("Subject: x\r\n\r\nbody\r\n"));
    EXPECT_FALSE(r.Ok);
    EXPECT_NE(r.Error.find("certificate"), std::string::npos) << r.Error;
    EXPECT_TRUE(server.Mails().empty());
}

// On a plain connection to this machine the login is sent without TLS, unlike in the StartTls
// tests, where it must wait for encryption.
TEST(SmtpMailTest, TheLoginGoesToTheServer)
{
    SmtpTestServer server(SmtpTestServer::Behaviour::Accept, true);
    pf::TSmtpServer s = LocalRelay(server.Port());
    s.Login = true;
    s.User = "me@x.org";
    s.Password = "p4ss";
    const pf::TSmtpResult r = pf::SendSmtpMail(s, OneMail("Subject: x\r\n\r\nbody\r\n"));
    ASSERT_TRUE(r.Ok) << r.Error;
    ASSERT_EQ(server.Mails().size(), 1u);
    EXPECT_EQ(server.Mails()[0].AuthUser, "me@x.org");
    EXPECT_EQ(server.Mails()[0].AuthPassword, "p4ss");
}

}  // namespace
