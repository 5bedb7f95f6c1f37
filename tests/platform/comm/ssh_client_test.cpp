// The SSH client against a real OpenSSH server started by the test.
#include "platform/comm/ssh_client.h"

#include "comm_test_wait.h"
#include "support/sshd_process.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace {

class SshClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty string means that sshd can be used; otherwise it holds the reason.
        const QString why = SshdProcess::Unavailable();
        if (!why.isEmpty()) SSHD_UNAVAILABLE(why.toStdString());
        QString failed;
        if (!sshd.Start(failed)) SSHD_UNAVAILABLE("the test's sshd could not run: " + failed.toStdString());
    }

    // A client for the test server with the user key loaded and a known-hosts file of its own.
    void Prepare(pf::TSshClient& c)
    {
        c.Hostname = "127.0.0.1";
        c.Port = sshd.Port();
        // A real sshd logs on accounts of this machine, so the client uses the current user's
        // name, or root where USER is not set.
        c.Login = qEnvironmentVariable("USER", "root").toStdString();
        c.KnownHostsFile = sshd.PathStd("known_hosts");
        std::string error;
        ASSERT_TRUE(c.LoadPrivateKey(sshd.PathStd("user_key"), "", error)) << error;
        // connectCode starts at -1, meaning no answer yet, and tests wait for it to change. A test
        // that connects twice must set it back first, or the second wait ends at once on the old
        // result.
        c.OnConnected = [this](int code, const std::string& text) {
            connectCode = code;
            connectText = text;
        };
        // The handler holds a reference to the client, since the event brings just a count and the
        // bytes are fetched with Receive.
        c.OnReceived = [this, &c](size_t count) {
            announced = count;
            output += c.Receive(count);
        };
        c.OnDisconnected = [this] { ++disconnects; };
        c.OnUnknownHostKey = [this](const std::string&, const std::string& fingerprint) {
            ++questions;
            seenFingerprint = fingerprint;
            return acceptUnknown;
        };
    }

    SshdProcess sshd;
    int connectCode = -1;
    std::string connectText;
    std::string output;
    size_t announced = 0;
    int disconnects = 0;
    int questions = 0;
    bool acceptUnknown = true;
    std::string seenFingerprint;
};

TEST_F(SshClientTest, KeyLogOnRunsACommandAndReportsTheEnd)
{
    pf::TSshClient c;
    Prepare(c);
    c.TerminalType = "vt100";
    c.Connect();
    ASSERT_TRUE(WaitUntil([&] { return connectCode != -1; }, 20000));
    ASSERT_EQ(connectCode, 0) << connectText;
    EXPECT_EQ(questions, 1);  // first contact asks once
    // Searching backwards from position 0 can match at the very start alone, so this checks for a
    // prefix.
    EXPECT_EQ(seenFingerprint.rfind("SHA256:", 0), 0u);
    EXPECT_TRUE(c.Connected());
    // The shell works out both values, so "TERM=vt100" and "sum=42" do not occur in the text sent
    // and cannot come from its echo. The final exit makes the server end the session, so
    // OnDisconnected is tested without a call to Disconnect.
    ASSERT_TRUE(c.Send("echo TERM=$TERM; echo sum=$((40+2)); exit\n"));
    EXPECT_TRUE(WaitUntil([&] { return disconnects > 0; }, 20000)) << output;
    EXPECT_NE(output.find("TERM=vt100"), std::string::npos) << output;
    EXPECT_NE(output.find("sum=42"), std::string::npos) << output;
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(c.Connected());
}

TEST_F(SshClientTest, AHostKeyOnceAcceptedIsNotAskedAgain)
{
    {
        // The first client is gone before the second is made, so the accepted key can reach it
        // through the known-hosts file alone.
        pf::TSshClient c;
        Prepare(c);
        c.Connect();
        ASSERT_TRUE(WaitUntil([&] { return connectCode != -1; }, 20000));
        ASSERT_EQ(connectCode, 0) << connectText;
        c.Disconnect();
        // No wait is needed: Disconnect has called OnDisconnected by the time it returns.
        EXPECT_EQ(disconnects, 1);
    }
    connectCode = -1;
    pf::TSshClient again;
    Prepare(again);
    again.Connect();
    ASSERT_TRUE(WaitUntil([&] { return connectCode != -1; }, 20000));
    EXPECT_EQ(connectCode, 0) << connectText;
    // Still 1 from the first connection: the second did not ask.
    EXPECT_EQ(questions, 1);
}

TEST_F(SshClientTest, ARefusedUnknownKeyEndsTheAttemptAndIsNotRemembered)
{
    acceptUnknown = false;
    pf::TSshClient c;
    Prepare(c);
    c.Connect();
    ASSERT_TRUE(WaitUntil([&] { return connectCode != -1; }, 20000));
    EXPECT_EQ(connectCode, pf::TSshClient::ErrHostKeyRefused);
    EXPECT_FALSE(c.Connected());
    // A session that did not open reports its end through OnConnected with an error code, not
    // through OnDisconnected.
    EXPECT_EQ(disconnects, 0);
    EXPECT_FALSE(QFile::exists(sshd.Path("known_hosts")));
}

TEST_F(SshClientTest, AChangedHostKeyRefusesTheConnection)
{
    {
        pf::TSshClient c;
        Prepare(c);
        c.Connect();
        ASSERT_TRUE(WaitUntil([&] { return connectCode != -1; }, 20000));
        ASSERT_EQ(connectCode, 0) << connectText;
    }
    // The same address now answers with another host key.
    sshd.Stop();
    QString why;
    // Kept before Start changes it, because the remembered entry has this port in its name.
    const int port = sshd.Port();
    ASSERT_TRUE(sshd.Start(why)) << why.toStdString();
    // Start picks a new free port; the remembered entry is for the old one, so move it over.
    QFile known(sshd.Path("known_hosts"));
    ASSERT_TRUE(known.open(QIODevice::ReadOnly));
    QByteArray text = known.readAll();
    known.close();
    text.replace(QByteArray("[127.0.0.1]:") + QByteArray::number(port),
                 QByteArray("[127.0.0.1]:") + QByteArray::number(sshd.Port()));
    ASSERT_TRUE(known.open(QIODevice::WriteOnly | QIODevice::Truncate));
    known.write(text);
    known.close();
    connectCode = -1;
    // The first connection asked once, so the count starts again. It must stay 0: a changed key is
    // refused outright, even though acceptUnknown would say yes.
    questions = 0;
    pf::TSshClient c;
    Prepare(c);
    c.Connect();
    ASSERT_TRUE(WaitUntil([&] { return connectCode != -1; }, 20000));
    EXPECT_EQ(connectCode, pf::TSshClient::ErrHostKeyChanged) << connectText;
    EXPECT_NE(connectText.find("has changed"), std::string::npos);
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(c.Connected());
}

TEST_F(SshClientTest, AKeyThatIsNotAcceptedFailsTheLogOn)
{
    ASSERT_TRUE(sshd.MakeKey("other_key"));
    pf::TSshClient c;
    Prepare(c);
    std::string error;
    // This key takes the place of the one Prepare loaded. Were the first still offered, the log-on
    // would succeed.
    ASSERT_TRUE(c.LoadPrivateKey(sshd.PathStd("other_key"), "", error)) << error;
    c.Connect();
    ASSERT_TRUE(WaitUntil([&] { return connectCode != -1; }, 20000));
    EXPECT_EQ(connectCode, pf::TSshClient::ErrAuth);
    EXPECT_FALSE(c.Connected());
}

TEST(SshClientKeys, APassphraseKeyNeedsItsPassphrase)
{
    if (!SshdProcess::Unavailable().isEmpty()) SSHD_UNAVAILABLE(SshdProcess::Unavailable().toStdString());
    // Used just to make key files in its folder; the server is not started.
    SshdProcess files;
    ASSERT_TRUE(files.MakeKey("locked", "s3cret-phrase"));
    pf::TSshClient c;
    std::string error;
    EXPECT_FALSE(c.LoadPrivateKey(files.PathStd("locked"), "wrong", error));
    EXPECT_FALSE(error.empty());
    // A failed load leaves the client without a key and fills error. It does not spoil the client
    // either: the right passphrase works on the same object below.
    EXPECT_FALSE(c.HasPrivateKey());
    EXPECT_FALSE(c.LoadPrivateKey(files.PathStd("missing"), "", error));
    EXPECT_TRUE(c.LoadPrivateKey(files.PathStd("locked"), "s3cret-phrase", error)) << error;
    EXPECT_TRUE(c.HasPrivateKey());
}

}  // namespace
