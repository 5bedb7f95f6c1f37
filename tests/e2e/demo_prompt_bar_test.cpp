// The demo host's yes/no question as the prompt bar: with the Wynd family's option prompts on and the
// host asking in normal video with an answer field that holds the default, F10's "Save changes? (Y/N):"
// becomes the bar under the data-entry form, and each answer reaches the host as the keys it reads.
#include "demo_session.h"

#include "dataentry/build/data_entry_form.h"
#include "hostcmd/prompt_bar_forms.h"
#include "selvane_test_paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const char* const DEHandOff = "TGUIform.HandleDataEntryScreenReady";

bool DemoHostBuilt()
{
    return QFileInfo(QStringLiteral(SELVANE_DEMOHOST_PATH)).isExecutable();
}

bool BarShown()
{
    const TYNXDialogForm* bar = ExistingYNXDialogForm();
    return bar && bar->isVisible();
}

class DemoPromptBarTest : public DemoSessionTest
{
};

TEST_F(DemoPromptBarTest, TheSaveQuestionIsThePromptBarAndItsAnswersReachTheHost)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(StartSession({"VT100", "VT100"}, {"--answer-field"},
                             {{"Application", "Tolva", "False"},
                              {"Application", "Wynd", "True"},
                              {"Application", "WyndDialog6", "True"},
                              {"Application", "WyndDialogPrintScreenBtn", "False"}}));
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON")) << ModelText();
    const std::size_t mark = HandOffMark();
    TypeToHost("demo\rdemo\r1\r");
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "CUSTOMER MAINTENANCE", mark)) << ModelText();
    ASSERT_TRUE(RunLoopUntil([] { return DataEntryForm() && DataEntryForm()->focusWidget(); }))
        << ModelText();
    QWidget* field = DataEntryForm()->focusWidget();
    const std::string f10 = "\x1bOx";

    // Enter on the bar takes the host's default, the N its answer field holds: only CR goes.
    std::string before = HostReceived();
    QTest::keyClick(field, Qt::Key_F10);
    ASSERT_TRUE(RunLoopUntil(BarShown)) << ModelText();
    TYNXDialogForm& bar = *ExistingYNXDialogForm();
    EXPECT_EQ(bar.windowTitle(), QStringLiteral("Save changes?"));
    EXPECT_TRUE(bar.YesBtn->isVisible());
    EXPECT_TRUE(bar.NoBtn->isVisible());
    EXPECT_FALSE(bar.Buttons[1]->isVisible());
    EXPECT_TRUE(bar.NoBtn->hasFocus());
    // Under the data-entry form, centred.
    const TDataEntryForm& de = *DataEntryForm();
    EXPECT_EQ(bar.y(), de.y() + de.height() - bar.height() - 5);
    QTest::keyClick(bar.NoBtn, Qt::Key_Return);
    EXPECT_FALSE(bar.isVisible());
    ASSERT_TRUE(RunLoopUntil([] { return ModelText().find("Changes not saved.") != std::string::npos; }))
        << ModelText();
    EXPECT_EQ(HostReceived().substr(before.size()), f10 + "\r");

    // A click on Yes says it in full; the bar goes once the host's question has gone.
    before = HostReceived();
    QTest::keyClick(field, Qt::Key_F10);
    ASSERT_TRUE(RunLoopUntil(BarShown)) << ModelText();
    QTest::mouseClick(bar.YesBtn, Qt::LeftButton);
    ASSERT_TRUE(RunLoopUntil([] { return ModelText().find("Customer saved.") != std::string::npos; }))
        << ModelText();
    EXPECT_TRUE(RunLoopUntil([] { return !BarShown(); })) << ModelText();
    EXPECT_EQ(HostReceived().substr(before.size()), f10 + "Y\r");
}

}  // namespace
