// Password log-on of the SSH client against a libssh server on loopback that accepts one password.
#include "platform/comm/ssh_client.h"

#include "comm_test_wait.h"
#include "support/libssh_test_server.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

namespace {

class SshPasswordTest : public ::testing::Test
{
protected:
    // The server must be running before Prepare, which copies its port into the client.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        std::string why;
        ASSERT_TRUE(server.Start(why)) << why;
    }

    void Prepare(pf::TSshClient& c, const std::string& user, const std::string& password)
    {
        c.Hostname = "127.0.0.1";
        c.Port = server.Port();
        c.Login = user;
        c.TerminalType = "vt100";
        c.KnownHostsFile = dir.filePath("known_hosts").toStdString();
        // No private key is loaded, so the log-on rests on the password.
        c.SetPassword(password);
        c.OnConnected = [this](int code, const std::string& text) {
            connectCode = code;
            connectText = text;
        };
        c.OnReceived = [this, &c](size_t count) { output += c.Receive(count); };
        c.OnDisconnected = [this] { ++disconnects; };
        // Accepts whatever host key the server shows, because these tests are about the log-on
        // that comes after it.
        c.OnUnknownHostKey = [](const std::string&, const std::string&) { return true; };
    }

    QTemporaryDir dir;
    // The user and password that the server accepts, then the text that the first test waits for
    // in the shell's output.
    LibsshTestServer server{"tester", "open sesame", "WELCOME\r\n"};
    int connectCode = -1;
    std::string connectText;
    std::string output;
    int disconnects = 0;
};

TEST_F(SshPasswordTest, TheRightPasswordOpensAShellWithTheTerminalType)
{
    pf::TSshClient c;
    Prepare(c, "tester", "open sesame");
    c.Connect();
    ASSERT_TRUE(WaitUntil([&] { return connectCode != -1; }, 20000));
    ASSERT_EQ(connectCode, pf::TSshClient::ErrNone) << connectText;
    EXPECT_TRUE(c.Connected());
    EXPECT_TRUE(server.LoggedOn());
    EXPECT_EQ(server.PasswordAttempts(), 1);
    // The client can report the connection before the server's side has noted the shell, so this
    // waits. The terminal type is read after that.
    EXPECT_TRUE(WaitUntil([&] { return server.ShellOpened(); }, 5000));
    EXPECT_EQ(server.TerminalType(), "vt100");
    ASSERT_TRUE(WaitUntil([&] { return output.find("WELCOME") != std::string::npos; }, 10000)) << output;
    // Both ways: what the client sends comes back.
    ASSERT_TRUE(c.Send("ping-42"));
    EXPECT_TRUE(WaitUntil([&] { return output.find("ping-42") != std::string::npos; }, 10000)) << output;
    c.Disconnect();
    EXPECT_EQ(disconnects, 1);
    EXPECT_FALSE(c.Connected());
}

TEST_F(SshPasswordTest, AWrongPasswordOrUserFailsTheLogOn)
{
    struct Case
    {
        const char* User;
        const char* Password;
    };
    // The right password with one character too many, an empty password, and the right password
    // under another user's name. The client must report the same error for each.
    for (const Case& k :
         {Case{"tester", "open sesame!"}, Case{"tester", ""}, Case{"someone", "open sesame"}}) {
        SCOPED_TRACE(std::string(k.User) + "/" + k.Password);
        // One server per case: it takes a single connection.
        LibsshTestServer one{"tester", "open sesame", "WELCOME\r\n"};
        std::string why;
        ASSERT_TRUE(one.Start(why)) << why;
        // Reset for each case, or the wait would end at once with the previous case's code.
        connectCode = -1;
        pf::TSshClient c;
        Prepare(c, k.User, k.Password);
        // Prepare has set the port of the fixture's server, so it is replaced by that of this
        // case's own.
        c.Port = one.Port();
        c.Connect();
        ASSERT_TRUE(WaitUntil([&] { return connectCode != -1; }, 20000));
        EXPECT_EQ(connectCode, pf::TSshClient::ErrAuth) << connectText;
        EXPECT_FALSE(c.Connected());
        EXPECT_FALSE(one.LoggedOn());
        // The counter is not reset between cases, so 0 here covers the earlier ones too.
        EXPECT_EQ(disconnects, 0) << "a session that never opened does not end";
    }
}

}  // namespace
