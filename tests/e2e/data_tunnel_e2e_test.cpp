// A file through the data tunnel with the demo host over loopback: the host sends its order file, the
// program stores it in the transfer folder, and sends it back when the host asks for it. (What the screen
// shows is not checked here: the demo's terminal echoes the client's reply.)
#include "demo_session.h"

#include "hostcmd/data_tunnel.h"
#include "selvane_test_paths.h"
#include "services/paths.h"
#include "session/idle_step.h"

#include "platform/fs/files.h"

#include <QFileInfo>

namespace {

const char* const DEHandOff = "TGUIform.HandleDataEntryScreenReady";
// The demo's menu is a menu screen: it goes to the navigation panel.
const char* const NavHandOff = "TGUIform.HandleNavScreenReady";
const TDemoEmulation VT100{"VT100", "vt100"};
const std::string OrderFile = "500231,100101,1240.00;500232,100117,385.50;";

TEST_F(DemoSessionTest, TheHostSendsAFileAndAsksForItBack)
{
    if (!QFileInfo(QStringLiteral(SELVANE_DEMOHOST_PATH)).isExecutable())
        GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(StartSession(VT100));
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON")) << ModelText();
    std::size_t mark = HandOffMark();
    TypeToHost("demo\rdemo\r");
    ASSERT_TRUE(WaitForHandOff(NavHandOff, "Selection:", mark)) << ModelText();

    TypeToHost("7\r");
    const std::string stored = pf::ResolveName(TransferFolder() + "\\demo-orders.txt");
    EXPECT_TRUE(RunLoopUntil([&] { return ReadWholeFile(stored) == OrderFile; })) << ReadWholeFile(stored);
    const std::string reply = "\x1b[85;6idemo-orders.txt^" + OrderFile + "\x1b[86;1i";
    EXPECT_TRUE(RunLoopUntil([&] { return HostReceived().find(reply) != std::string::npos; }))
        << "upload start " << Pending.OutgoingFileStart << ", continue " << Pending.OutgoingFileContinue
        << ", open " << IdleMachine.UploadOpen << ", sent " << IdleMachine.UploadSent << " of "
        << IdleMachine.UploadTotal << ", tunnel " << DataTunnel.TunnelReceiving << " type "
        << DataTunnel.TunnelType << "; the host's log ends: "
        << HostReceived().substr(HostReceived().size() > 300 ? HostReceived().size() - 300 : 0);
    EXPECT_FALSE(DataTunnel.TunnelReceiving);
    // The host read the reply whole and goes on.
    EXPECT_TRUE(RunLoopUntil([] {
        return ModelText().find("Order file sent and received.") != std::string::npos;
    })) << ModelText();
}

}  // namespace
