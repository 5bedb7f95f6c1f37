// The toolbar's Disconnect in a real session with the demo host over loopback: the session ends as a drop
// ends it (the window and the program close), or, where the configuration offers it, the reconnect offer
// and a new log-on start a new session with the host.
#include "demo_session.h"

#include "services/gui_form.h"
#include "services/records/session_state.h"
#include "session/ports.h"
#include "session/session_timers.h"
#include "shell/intro_form.h"
#include "shell/startup.h"
#include "support/dialog_recorder.h"
#include "support/form_answerer.h"
#include "selvane_test_paths.h"

#include "platform/app/timer.h"
#include "platform/comm/tcp_port.h"

#include <QAction>
#include <QFileInfo>

namespace {

const char* const DEHandOff = "TGUIform.HandleDataEntryScreenReady";
const char* const NavHandOff = "TGUIform.HandleNavScreenReady";
const TDemoEmulation VT100{"VT100", "vt100"};

bool DemoHostBuilt()
{
    return QFileInfo(QStringLiteral(SELVANE_DEMOHOST_PATH)).isExecutable();
}

class DisconnectTest : public DemoSessionTest
{
protected:
    // Logs on, signs in to the host's menu: a screen only the session's own log-in reaches.
    void SignIn(const std::vector<TSetting>& settings = {})
    {
        hostServesOnce = false;  // a new session connects again
        ASSERT_TRUE(StartSession(VT100, {}, settings));
        ASSERT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON")) << ModelText();
        const std::size_t mark = HandOffMark();
        TypeToHost("demo\r");
        TypeToHost("demo\r");
        ASSERT_TRUE(WaitForHandOff(NavHandOff, "Selection:", mark)) << ModelText();
        ASSERT_TRUE(SessionState.SessionConnected);
    }
    static void Disconnect() { Forms.GUIform->DisconnectBtn->trigger(); }
};

TEST_F(DisconnectTest, TheUsersDisconnectEndsTheSessionAndTheProgramAsADropDoes)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    FormAnswerer forms;
    DialogRecorder dialogs;
    SignIn();
    Disconnect();
    ASSERT_TRUE(RunLoopUntil([] { return SessionState.GUIformIsClosing; }));
    EXPECT_TRUE(SessionState.ConnectionLost);
    EXPECT_FALSE(SessionState.SessionConnected);
    EXPECT_FALSE(SessionPorts.ApdWinsockPort1->IsOpen());
    EXPECT_EQ(forms.Count(), 0) << "no exit warning after the session is over";
    EXPECT_TRUE(RunLoopUntil([] { return Forms.IntroForm->ShutdownDone(); }));
}

TEST_F(DisconnectTest, WithTheReconnectOfferYesLogsOnToTheHostAgain)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    DialogRecorder dialogs;  // answers the offer with its default button, Yes
    SignIn({{"Keys", "CloseOnDisconnect", "False"}, {"Keys", "AutoReconnect", "True"}});
    std::size_t mark = HandOffMark();
    Disconnect();
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON", mark)) << ModelText();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, QStringLiteral("Would you like to reconnect?"));
    EXPECT_TRUE(SessionState.SessionConnected);
    EXPECT_FALSE(SessionState.GUIformIsClosing);
    // The new session is the host's: it signs in again.
    mark = HandOffMark();
    TypeToHost("demo\r");
    TypeToHost("demo\r");
    EXPECT_TRUE(WaitForHandOff(NavHandOff, "Selection:", mark)) << ModelText();
}

// While the offer waits, the session is down: a Log On is a new session, not a second one.
TEST_F(DisconnectTest, ALogOnAfterTheDisconnectIsANewSession)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    DialogRecorder dialogs;
    SignIn({{"Keys", "CloseOnDisconnect", "False"},
            {"Keys", "AutoReconnect", "True"},
            {"Keys", "ReconnectDelay", "600000"}});
    Disconnect();
    EXPECT_FALSE(SessionState.SessionConnected);
    EXPECT_FALSE(SessionPorts.ApdWinsockPort1->IsOpen());
    const std::size_t mark = HandOffMark();
    Forms.IntroForm->LogOnBtnClick();
    EXPECT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON", mark)) << ModelText();
    EXPECT_TRUE(SessionState.SessionConnected);
    EXPECT_EQ(dialogs.Count(), 0);
    if (SessionTimers.ReStartTimer) SessionTimers.ReStartTimer->SetEnabled(false);
}

}  // namespace
