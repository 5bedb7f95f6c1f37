// A family packet from the demo host over loopback: with [Application] Mirlowapp the host's release
// question at log-off ("RELEASE THIS TERMINAL? (Y/N) " at row 16, column 29) becomes the program's own
// Yes/No question, and the user's answer reaches the host as that family's host reads it: the letter and
// Enter.
#include "demo_session.h"

#include "platform/app/dialogs.h"
#include "selvane_test_paths.h"
#include "services/gui_form.h"
#include "services/records/families.h"
#include "session/idle_step.h"
#include "support/dialog_recorder.h"

#include <QFileInfo>

namespace {

const char* const DEHandOff = "TGUIform.HandleDataEntryScreenReady";
// The demo's menu is a menu screen: it goes to the navigation panel.
const char* const NavHandOff = "TGUIform.HandleNavScreenReady";

class FamilyPacketE2ETest : public DemoSessionTest
{
};

TEST_F(FamilyPacketE2ETest, TheReleaseQuestionIsAnsweredAsTheMirlowHostExpects)
{
    if (!QFileInfo(QStringLiteral(SELVANE_DEMOHOST_PATH)).isExecutable())
        GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(StartSession({"VT100", "VT100"}, {"--release-prompt"}, {{"Application", "Mirlowapp", "True"}}));
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON")) << ModelText();
    ASSERT_TRUE(Families.Mirlowapp);
    std::size_t mark = HandOffMark();
    TypeToHost("demo\rdemo\r");
    ASSERT_TRUE(WaitForHandOff(NavHandOff, "Selection:", mark)) << ModelText();

    DialogRecorder dialogs;
    dialogs.QueueAnswer(pf::mrNo);
    dialogs.QueueAnswer(pf::mrYes);

    // No: the host keeps the terminal and shows its menu again.
    std::string before = HostReceived();
    mark = HandOffMark();
    TypeToHost("9\r");
    ASSERT_TRUE(RunLoopUntil([&] { return dialogs.Count() == 1; })) << ModelText();
    EXPECT_EQ(dialogs.Last().text.toStdString(), "Release this terminal?");
    EXPECT_EQ(dialogs.Last().buttons, pf::mbYes | pf::mbNo);
    ASSERT_TRUE(RunLoopUntil([&] { return HostReceived().size() >= before.size() + 4; }));
    EXPECT_EQ(HostReceived().substr(before.size()), "9\rN\r");
    ASSERT_TRUE(WaitForHandOff(NavHandOff, "Selection:", mark)) << ModelText();

    // Yes: the host releases the terminal.
    before = HostReceived();
    TypeToHost("9\r");
    ASSERT_TRUE(RunLoopUntil([&] { return dialogs.Count() == 2; })) << ModelText();
    ASSERT_TRUE(RunLoopUntil([&] { return HostReceived().size() >= before.size() + 4; }));
    EXPECT_EQ(HostReceived().substr(before.size()), "9\rY\r");
    EXPECT_EQ(dialogs.Count(), 2);
}

}  // namespace
