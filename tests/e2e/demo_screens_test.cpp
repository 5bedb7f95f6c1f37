// The demo's screens in each emulation, from the host's bytes to what the user sees: the log-in screen,
// the menu and the customer screen become the data-entry form with a control over each field the host
// marked, and what is typed reaches the host as exactly those bytes.
#include "demo_session.h"

#include "dataentry/build/data_entry_form.h"
#include "services/gui_form.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

const char* const DEHandOff = "TGUIform.HandleDataEntryScreenReady";
const char* const RebuildHandOff = "TDataEntryForm.UpdateDisplay";

// The customer screen's fields as the demo host draws them (reverse: customer number, name, credit
// limit; underlined: address, town, telephone). The bracketed postcode field is found only by the
// bracket finder, which runs only when no field colour is configured: it stays painted text.
const std::vector<THostField> CustomerFields = {{4, 21, 6},  {5, 21, 30}, {6, 21, 30},
                                                {7, 21, 20}, {9, 21, 15}, {10, 21, 10}};

class DemoScreensTest : public DemoSessionTest, public ::testing::WithParamInterface<TDemoEmulation>
{
};

bool DemoHostBuilt()
{
    return QFileInfo(QStringLiteral(SELVANE_DEMOHOST_PATH)).isExecutable();
}

std::vector<THostField> FieldsOf(const std::vector<TShownField>& shown)
{
    std::vector<THostField> fields;
    for (const TShownField& f : shown)
        fields.push_back(f.Field);
    return fields;
}

TEST_P(DemoScreensTest, LogInMenuAndCustomerScreens)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(StartSession(GetParam()));

    // The log-in screen is a data-entry screen without marked fields: the form shows it painted.
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON")) << ModelText();
    TDataEntryForm* form = Forms.DataEntryForm;
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Forms.GUIform->isVisible());
    ASSERT_TRUE(DEForm.DEPanels[1]);
    EXPECT_TRUE(DEForm.DEPanels[1]->isVisible());
    EXPECT_TRUE(ShownFields().empty());

    // The menu is shown in the form too, until menus have a view of their own: painted, with a control
    // over the entry the host shows in reverse video.
    std::size_t mark = HandOffMark();
    TypeToHost("demo\r");
    TypeToHost("demo\r");
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "Selection:", mark)) << ModelText();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Forms.GUIform->isVisible());
    const std::vector<THostField> menuFields = HostFieldsOnScreen();
    EXPECT_EQ(menuFields, (std::vector<THostField>{{5, 12, 16}})) << ModelText();
    EXPECT_EQ(FieldsOf(ShownFields()), menuFields);

    // The customer screen: one control over each marked field, on its cells, with the host's text.
    mark = HandOffMark();
    TypeToHost("1\r");
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "CUSTOMER MAINTENANCE", mark)) << ModelText();
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Forms.GUIform->isVisible());
    ASSERT_EQ(HostFieldsOnScreen(), CustomerFields) << ModelText();
    std::vector<TShownField> shown = ShownFields();
    ASSERT_EQ(FieldsOf(shown), CustomerFields);
    for (const TShownField& f : shown) {
        SCOPED_TRACE(testing::Message() << "field at row " << f.Field.Row);
        EXPECT_TRUE(CoversItsCells(f));
        EXPECT_EQ(f.Edit->maxLength(), f.Field.Len);
        EXPECT_EQ(ShownText(f), HostText(f.Field));
    }

    // The host echoes what is typed into its field; the form takes the new text into that control.
    mark = HandOffMark();
    TypeToHost("100101");
    ASSERT_TRUE(WaitForHandOff(RebuildHandOff, "100101", mark)) << ModelText();
    shown = ShownFields();
    ASSERT_EQ(FieldsOf(shown), CustomerFields);
    EXPECT_EQ(ShownText(shown[0]), "100101");
    EXPECT_EQ(ShownText(shown[1]), "");
    EXPECT_EQ(HostReceived(), "demo\rdemo\r1\r100101");
}

// The user's own keys on the customer screen: digits typed into the focused field go to the host as
// they are typed, Tab as the host's next-field key.
TEST_P(DemoScreensTest, KeysTypedIntoTheFormReachTheHost)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(StartSession(GetParam()));
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON")) << ModelText();
    std::size_t mark = HandOffMark();
    TypeToHost("demo\rdemo\r1\r");
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "CUSTOMER MAINTENANCE", mark)) << ModelText();
    const std::string before = HostReceived();

    mark = HandOffMark();
    ASSERT_TRUE(WaitUntil([] { return QApplication::focusWidget() != nullptr; }))
        << "no control has the focus";
    QTest::keyClicks(QApplication::focusWidget(), "100101");
    ASSERT_TRUE(WaitForHandOff(RebuildHandOff, "100101", mark)) << ModelText();
    EXPECT_EQ(HostReceived().substr(before.size()), "100101");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(WaitUntil([&] { return HostReceived().size() > before.size() + 6; }));
    EXPECT_EQ(HostReceived().substr(before.size()), "100101\t");

    // A function key goes out as the keyboard map's sequence, and F3 leaves the screen for the menu.
    mark = HandOffMark();
    const std::string beforeF3 = HostReceived();
    ASSERT_TRUE(WaitUntil([] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_TRUE(WaitUntil([&] { return HostReceived().size() >= beforeF3.size() + 3; }));
    const std::map<std::string, std::string> f3 = {
        {"IBM3151", "\x1b" "c\r"}, {"SCOANSI", "\x1b[O"}, {"VT100", "\x1bOR"}, {"ANSI", "\x1bOR"}};
    EXPECT_EQ(HostReceived().substr(beforeF3.size()), f3.at(GetParam().Name));
    EXPECT_TRUE(WaitForHandOff(DEHandOff, "Selection:", mark)) << ModelText();
}

const TDemoEmulation Emulations[] = {
    {"IBM3151", "IBM3151"},
    {"SCOANSI", "SCOANSI"},
    {"VT100", "VT100"},
    {"ANSI", "ANSI"},
};
INSTANTIATE_TEST_SUITE_P(Emulations, DemoScreensTest, ::testing::ValuesIn(Emulations),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
