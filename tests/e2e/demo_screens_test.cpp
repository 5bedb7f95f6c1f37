// The demo's screens in each emulation, from the host's bytes to what the user sees: the log-in screen
// and the customer screen become the data-entry form with a control over each field the host marked, the
// main menu the navigation panel of the main window, and what is typed reaches the host as exactly those
// bytes.
#include "demo_session.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_layout.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_panel.h"
#include "navigation/nav_slots.h"
#include "platform/app/dialogs.h"
#include "platform/widgets/date_edit.h"
#include "screen/lookup_panel.h"
#include "services/controls/gradient_panel.h"
#include "services/controls/nav_controls.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/input_fields.h"
#include "services/records/startup_values.h"
#include "session/session_timers.h"
#include "shell/startup.h"
#include "selvane_test_paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <deque>
#include <map>

namespace {

const char* const DEHandOff = "TGUIform.HandleDataEntryScreenReady";
const char* const NavHandOff = "TGUIform.HandleNavScreenReady";
const char* const RebuildHandOff = "TDataEntryForm.UpdateDisplay";

// The customer screen's fields as the demo host draws them (reverse: customer number, name, credit
// limit; underlined: address, town, the bracketed postcode, telephone).
const std::vector<THostField> CustomerFields = {{4, 21, 6},  {5, 21, 30}, {6, 21, 30}, {7, 21, 20},
                                                {8, 21, 10}, {9, 21, 15}, {10, 21, 10}};
const THostField NumberField = CustomerFields[0], NameField = CustomerFields[1],
                 TownField = CustomerFields[3], PostcodeField = CustomerFields[4];

// What the demo's keyboard map sends for the keys the scripted sequences press, per emulation: each
// terminal's own sequences (terminfo kcuu1, kcud1, kf1).
struct TTerminalKeys
{
    std::string Up, Down, F1, F4, F10;
};
const std::map<std::string, TTerminalKeys> TerminalKeys = {
    {"IBM3151", {"\x1b" "A", "\x1b" "B", "\x1b" "a\r", "\x1b" "d\r", "\x1b" "j\r"}},
    {"SCOANSI", {"\x1b[A", "\x1b[B", "\x1b[M", "\x1b[P", "\x1b[V"}},
    {"VT100", {"\x1bOA", "\x1bOB", "\x1bOP", "\x1bOS", "\x1bOx"}},
    {"ANSI", {"\x1b[A", "\x1b[B", "\x1bOP", "\x1bOS", "\x1b[21~"}},
};

class DemoScreensTest : public DemoSessionTest, public ::testing::WithParamInterface<TDemoEmulation>
{
protected:
    // Starts the session, logs in and opens the customer screen; true once its first field has the focus.
    bool OpenCustomerScreen(const QStringList& hostOptions = {}, const std::vector<TSetting>& settings = {});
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

// The control the form shows over a host field, or null.
QLineEdit* ControlOf(const THostField& field)
{
    for (const TShownField& f : DemoSessionTest::ShownFields())
        if (f.Field == field) return f.Edit;
    return nullptr;
}

// Waits until the control over `field` has the keyboard focus: the host cursor has arrived in the field
// and the form followed it.
bool FocusArrivesIn(const THostField& field)
{
    return RunLoopUntil(
        [&] {
            QLineEdit* edit = ControlOf(field);
            return edit && QApplication::focusWidget() == edit;
        },
        20000);
}

// The text of the control over a field; empty when there is none.
std::string ControlText(const THostField& field)
{
    QLineEdit* edit = ControlOf(field);
    return edit ? ShownText({field, edit}) : std::string();
}

// Waits until a click's walk has brought the host cursor into `field` and the form has made that field
// the active one (the clicked control has Qt's focus from the click on, long before the host is there).
bool WalkArrivesIn(const THostField& field)
{
    return RunLoopUntil(
        [&] {
            const int n = InputFields.ActiveFieldNdx;
            return SessionTimers.TargetEditField == 0 && n > 0 && InputFields.Bevels[n].Row == field.Row &&
                   InputFields.Bevels[n].Col == field.Col && Screen.CursorRow == field.Row &&
                   QApplication::focusWidget() == ControlOf(field);
        },
        20000);
}

// The host cursor and the field navigation, for a failure's message.
std::string NavigationState()
{
    return "host cursor " + std::to_string(Screen.CursorRow) + "," + std::to_string(Screen.CursorCol) +
           ", target field " + std::to_string(SessionTimers.TargetEditField) + ", active field " +
           std::to_string(InputFields.ActiveFieldNdx);
}

// The host's text of a field, as the model has it now.
bool HostShows(const THostField& field, const std::string& text)
{
    return HostText(field) == text;
}

bool DemoScreensTest::OpenCustomerScreen(const QStringList& hostOptions, const std::vector<TSetting>& settings)
{
    if (!StartSession(GetParam(), hostOptions, settings)) return false;
    if (!WaitForHandOff(DEHandOff, "SIGN ON")) {
        ADD_FAILURE() << "no log-in screen\n" << ModelText();
        return false;
    }
    const std::size_t mark = HandOffMark();
    TypeToHost("demo\rdemo\r1\r");
    if (!WaitForHandOff(DEHandOff, "CUSTOMER MAINTENANCE", mark)) {
        ADD_FAILURE() << "no customer screen\n" << ModelText();
        return false;
    }
    return FocusArrivesIn(NumberField);
}

TEST_P(DemoScreensTest, LogInMenuAndCustomerScreens)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(StartSession(GetParam()));

    // The log-in screen is a data-entry screen without marked fields: the form shows it painted, with the
    // caret at the host cursor after "Login: ", and all 25 host rows on the panel.
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON")) << ModelText();
    TDataEntryForm* form = Forms.DataEntryForm;
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Forms.GUIform->isVisible());
    ASSERT_TRUE(DEForm.DEPanels[1]);
    EXPECT_TRUE(DEForm.DEPanels[1]->isVisible());
    EXPECT_TRUE(ShownFields().empty());
    EXPECT_TRUE(RunLoopUntil([] { return DEPaint.CaretRow == 6 && DEPaint.CaretCol == 10; }))
        << "caret at row " << DEPaint.CaretRow << ", column " << DEPaint.CaretCol;
    int left = 0, top = 0;
    DERowColToTopLeft(25, 1, left, top);
    EXPECT_LE(top + DELayout.DERowHeight, DEForm.DEPanels[1]->height()) << "row 25 lies below the panel";

    // The menu is a menu screen: the main window takes the form's place.
    std::size_t mark = HandOffMark();
    TypeToHost("demo\r");
    TypeToHost("demo\r");
    ASSERT_TRUE(WaitForHandOff(NavHandOff, "Selection:", mark)) << ModelText();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Forms.GUIform->isVisible());
    EXPECT_TRUE(HostFieldsOnScreen().empty()) << ModelText();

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
    TypeToHost("100101");
    // The echo may come in pieces, each rebuilding the form: done when the control shows all of it.
    ASSERT_TRUE(RunLoopUntil([] { return ControlText(NumberField) == "100101"; })) << ModelText();
    shown = ShownFields();
    ASSERT_EQ(FieldsOf(shown), CustomerFields);
    EXPECT_EQ(ShownText(shown[0]), "100101");
    EXPECT_EQ(ShownText(shown[1]), "");
    EXPECT_EQ(HostReceived(), "demo\rdemo\r1\r100101");
}

// The visible navigation labels on one of the main window's gradients, by their place from the top, each
// caption without its trailing blanks.
std::vector<std::string> LabelsOn(QWidget* gradient)
{
    std::vector<std::pair<int, std::string>> shown;
    for (TLabelNav* label : gradient->findChildren<TLabelNav*>(Qt::FindDirectChildrenOnly))
        if (label->isVisibleTo(gradient))
            shown.emplace_back(label->y() * 1000 + label->x(), label->text().trimmed().toStdString());
    std::sort(shown.begin(), shown.end());
    std::vector<std::string> texts;
    for (const auto& [at, text] : shown)
        texts.push_back(text);
    return texts;
}

// The slots of the last menu, for a failure's message.
std::string NavSlotsText()
{
    std::string out;
    for (int s = 1; s <= NavSlotTable.NavSlotCount; ++s) {
        const tNavSlot& n = NavSlotTable.NavSlots[s];
        out += "slot " + std::to_string(s) + ": kind " + std::to_string(n.Kind) + " row " + std::to_string(n.Row) +
               " col " + std::to_string(n.Col) + " \"" + n.Text + "\"\n";
    }
    return out;
}

TLabelNav* LabelShowing(QWidget* gradient, const std::string& text)
{
    for (TLabelNav* label : gradient->findChildren<TLabelNav*>(Qt::FindDirectChildrenOnly))
        if (label->isVisibleTo(gradient) && label->text().trimmed().toStdString() == text) return label;
    return nullptr;
}

// The main menu as the navigation panel: its title row is the header, its entries the labels on the
// left, in the host's order; the prompt row is left off. The demo host draws its menu with terminal
// bytes, so its entries are texts the host does not mark as selections (only the host message protocol
// marks them): a click notes the entry and sends nothing, and the choice is the keys the host asks for.
TEST_P(DemoScreensTest, TheMainMenuIsTheNavigationPanel)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(StartSession(GetParam()));
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON")) << ModelText();
    std::size_t mark = HandOffMark();
    TypeToHost("demo\rdemo\r");
    ASSERT_TRUE(WaitForHandOff(NavHandOff, "MAIN MENU", mark)) << ModelText();
    TGUIform* gui = Forms.GUIform;
    ASSERT_TRUE(RunLoopUntil([&] { return LabelShowing(gui->ISGGradientLeft, "1. Customers") != nullptr; }))
        << ModelText() << NavSlotsText();
    EXPECT_TRUE(gui->isVisible());
    EXPECT_FALSE(Forms.DataEntryForm->isVisible());
    EXPECT_EQ(LabelsOn(gui->ISGGradientTop), (std::vector<std::string>{"DEMO TRADING CO.", "MAIN MENU"}));
    EXPECT_EQ(LabelsOn(gui->ISGGradientLeft),
              (std::vector<std::string>{"1. Customers", "2. Orders", "3. Stock enquiry", "9. Log off"}));
    TLabelNav* customers = LabelShowing(gui->ISGGradientLeft, "1. Customers");
    ASSERT_TRUE(customers);
    EXPECT_LT(LabelShowing(gui->ISGGradientTop, "DEMO TRADING CO.")->x(),
              LabelShowing(gui->ISGGradientTop, "MAIN MENU")->x());

    QTest::mouseClick(customers, Qt::LeftButton, Qt::NoModifier, QPoint(4, customers->height() / 2));
    EXPECT_EQ(NavSlotTable.LastNavCaption, "1. Customers  ");
    EXPECT_EQ(customers->Tag, 1);

    // The host's own choice, its number and Enter: the customer form takes the window's place.
    mark = HandOffMark();
    TypeToHost("1\r");
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "CUSTOMER MAINTENANCE", mark)) << ModelText();
    EXPECT_TRUE(Forms.DataEntryForm->isVisible());
    EXPECT_FALSE(gui->isVisible());
    EXPECT_EQ(HostReceived(), "demo\rdemo\r1\r") << "the click sent nothing";
}

// The user's own keys on the customer screen: digits typed into the focused field stay in its control
// until Tab leaves the field, and then go to the host with the host's next-field key.
TEST_P(DemoScreensTest, KeysTypedIntoTheFormReachTheHost)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(OpenCustomerScreen());
    const std::string before = HostReceived();

    QTest::keyClicks(QApplication::focusWidget(), "100101");
    EXPECT_EQ(ControlText(NumberField), "100101");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(FocusArrivesIn(NameField)) << ModelText();
    ASSERT_TRUE(RunLoopUntil([] { return HostShows(NumberField, "100101"); })) << ModelText();
    EXPECT_EQ(ControlText(NumberField), "100101");
    EXPECT_EQ(HostReceived().substr(before.size()), "100101\t");

    // A function key goes out as the keyboard map's sequence, and F3 leaves the screen for the menu.
    const std::size_t mark = HandOffMark();
    const std::string beforeF3 = HostReceived();
    ASSERT_TRUE(RunLoopUntil([] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    EXPECT_TRUE(RunLoopUntil([&] { return HostReceived().size() >= beforeF3.size() + 3; }));
    const std::map<std::string, std::string> f3 = {
        {"IBM3151", "\x1b" "c\r"}, {"SCOANSI", "\x1b[O"}, {"VT100", "\x1bOR"}, {"ANSI", "\x1bOR"}};
    EXPECT_EQ(HostReceived().substr(beforeF3.size()), f3.at(GetParam().Name));
    EXPECT_TRUE(WaitForHandOff(NavHandOff, "Selection:", mark)) << ModelText();
}

// The scripted sequence of a user on the customer screen, from the form's own controls: type into the
// first field, Tab, type, click a field two rows below, type, a function key, Enter. What is typed into
// a field stays in its control until the user leaves the field, and then goes to the host followed by
// the key that left it; keys go out as that terminal's keyboard sends them, and the click walks the host
// cursor down field by field.
TEST_P(DemoScreensTest, TypingTabbingClickingAndKeysReachTheHostByteForByte)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    const TTerminalKeys& keys = TerminalKeys.at(GetParam().Name);
    ASSERT_TRUE(OpenCustomerScreen());
    const std::string before = HostReceived();
    std::size_t mark = HandOffMark();

    QTest::keyClicks(QApplication::focusWidget(), "101");
    EXPECT_EQ(ControlText(NumberField), "101");
    // Tab: the number goes out; the host writes it back with its leading zeros and moves to the name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(FocusArrivesIn(NameField)) << ModelText();
    ASSERT_TRUE(RunLoopUntil([] { return ControlText(NumberField) == "000101"; })) << ModelText();
    QTest::keyClicks(QApplication::focusWidget(), "Acme");

    // A click on the town, two rows below: the control takes the focus once the host cursor is there.
    QLineEdit* town = ControlOf(TownField);
    ASSERT_TRUE(town);
    QTest::mouseClick(town, Qt::LeftButton, Qt::NoModifier, QPoint(5, town->height() / 2));
    ASSERT_TRUE(WalkArrivesIn(TownField)) << NavigationState() << "\n" << ModelText();
    ASSERT_TRUE(RunLoopUntil([] { return HostShows(NameField, "Acme"); })) << ModelText();
    QTest::keyClicks(QApplication::focusWidget(), "Portmill");

    // F1: the town goes out first, then the key. Then Enter, which leaves the town for the postcode.
    mark = HandOffMark();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(WaitForHandOff(RebuildHandOff, "Tab/Enter: next field", mark)) << ModelText();
    ASSERT_TRUE(FocusArrivesIn(TownField));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(FocusArrivesIn(PostcodeField)) << ModelText();
    ASSERT_TRUE(RunLoopUntil([] { return HostShows(TownField, "Portmill"); })) << ModelText();
    const std::vector<TShownField> shown = ShownFields();
    ASSERT_EQ(FieldsOf(shown), CustomerFields);
    EXPECT_EQ(ShownText(shown[0]), "000101");
    EXPECT_EQ(ShownText(shown[1]), "Acme");
    EXPECT_EQ(ShownText(shown[3]), "Portmill");
    EXPECT_EQ(HostReceived().substr(before.size()),
              "101\tAcme" + keys.Down + keys.Down + "Portmill" + keys.F1 + "\r");
}

// The host changes the screen while the user is typing into a field: the help line it writes, and the
// number it writes back with leading zeros. What the user typed and has not sent yet stays in its
// control, and what the host holds stays in the others.
TEST_P(DemoScreensTest, AHostRedrawWhileTheUserTypesKeepsWhatTheyTyped)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    const TTerminalKeys& keys = TerminalKeys.at(GetParam().Name);
    ASSERT_TRUE(OpenCustomerScreen());
    const std::string before = HostReceived();
    std::size_t mark = HandOffMark();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(FocusArrivesIn(NameField)) << ModelText();
    QTest::keyClicks(QApplication::focusWidget(), "Acme Ltd");
    mark = HandOffMark();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(WaitForHandOff(RebuildHandOff, "Tab/Enter: next field", mark)) << ModelText();
    ASSERT_TRUE(FocusArrivesIn(NameField));
    EXPECT_EQ(ControlText(NameField), "Acme Ltd");
    QTest::keyClicks(QApplication::focusWidget(), " & Co");
    EXPECT_EQ(ControlText(NameField), "Acme Ltd & Co");

    // A click on the number, the row above: the name goes out, the host cursor walks up.
    QLineEdit* number = ControlOf(NumberField);
    ASSERT_TRUE(number);
    QTest::mouseClick(number, Qt::LeftButton, Qt::NoModifier, QPoint(5, number->height() / 2));
    ASSERT_TRUE(WalkArrivesIn(NumberField)) << NavigationState() << "\n" << ModelText();
    ASSERT_TRUE(RunLoopUntil([] { return HostShows(NameField, "Acme Ltd & Co"); })) << ModelText();
    QTest::keyClicks(QApplication::focusWidget(), "42");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(FocusArrivesIn(NameField)) << ModelText();
    ASSERT_TRUE(RunLoopUntil([] { return ControlText(NumberField) == "000042"; })) << ModelText();
    const std::vector<TShownField> shown = ShownFields();
    ASSERT_EQ(FieldsOf(shown), CustomerFields);
    EXPECT_EQ(ShownText(shown[1]), "Acme Ltd & Co");
    for (std::size_t n = 2; n < shown.size(); ++n)
        EXPECT_EQ(ShownText(shown[n]), "") << "field " << n + 1;
    // The name goes out before F1; what was added after the help line goes out from where the host
    // cursor stands, before the step up.
    EXPECT_EQ(HostReceived().substr(before.size()), "\tAcme Ltd" + keys.F1 + " & Co" + keys.Up + "42\r");
}

// The host rewrites a field after the user has left it (the customer number, with its leading zeros):
// once what the user typed has gone to the host, the control shows the host's text, also when the user
// left the field with a click on another one.
TEST_P(DemoScreensTest, AFieldTheHostRewritesAfterTheUserLeftItShowsTheHostsText)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(OpenCustomerScreen());

    // Left with a click on a field further down: the walk starts with the field's update.
    QTest::keyClicks(QApplication::focusWidget(), "42");
    QLineEdit* town = ControlOf(TownField);
    ASSERT_TRUE(town);
    QTest::mouseClick(town, Qt::LeftButton, Qt::NoModifier, QPoint(5, town->height() / 2));
    ASSERT_TRUE(WalkArrivesIn(TownField)) << NavigationState() << "\n" << ModelText();
    ASSERT_TRUE(RunLoopUntil([] { return HostShows(NumberField, "000042"); })) << ModelText();
    EXPECT_TRUE(RunLoopUntil([] { return ControlText(NumberField) == "000042"; }))
        << "the control shows " << ControlText(NumberField);

}

// The field of the demo's --date-field: "Last order", row 11, shown as "  /  /    " while empty.
const THostField DateField = {11, 21, 10};

// The date control over the host's date field, or null.
pf::TDateEdit* DateControl()
{
    for (int n = 1; n <= InputFields.BevelCount; ++n) {
        const tBevels& b = InputFields.Bevels[n];
        if (b.Row == DateField.Row && b.Col == DateField.Col && b.Kind == 3)
            return qobject_cast<pf::TDateEdit*>(b.SpecialCtrl);
    }
    return nullptr;
}

// A date field ([InputFields] UseAutoDateEdits) gets a date control; a date the user picks in its calendar
// reaches the host's field, which then shows it, and the control keeps showing it.
TEST_P(DemoScreensTest, ADatePickedInADateFieldsCalendarReachesTheHost)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(OpenCustomerScreen({"--date-field"}, {{"InputFields", "UseAutoDateEdits", "True"}}));
    ASSERT_TRUE(RunLoopUntil([] { return DateControl() != nullptr; })) << ModelText();
    ASSERT_TRUE(HostShows(DateField, "  /  /"));

    // A click on the date control walks the host cursor there.
    pf::TDateEdit* date = DateControl();
    QLineEdit* dateText = date->findChild<QLineEdit*>();
    ASSERT_TRUE(dateText);
    QTest::mouseClick(dateText, Qt::LeftButton, Qt::NoModifier, QPoint(5, dateText->height() / 2));
    ASSERT_TRUE(RunLoopUntil([&] {
        const int n = InputFields.ActiveFieldNdx;
        return SessionTimers.TargetEditField == 0 && n > 0 && InputFields.Bevels[n].Row == DateField.Row &&
               Screen.CursorRow == DateField.Row && DateControl() != nullptr;
    })) << NavigationState() << "\n" << ModelText();

    const std::string before = HostReceived();
    date = DateControl();
    // The user opens the calendar (the control may have opened it on the click already) and picks a day.
    if (!date->CalendarOpen()) date->OpenCalendar();
    ASSERT_TRUE(date->Calendar());
    emit date->Calendar()->clicked(QDate(2024, 3, 15));
    ASSERT_TRUE(RunLoopUntil([] { return HostShows(DateField, "03/15/2024"); }))
        << "the host's field: \"" << HostText(DateField) << "\"; the host received \""
        << HostReceived().substr(before.size()) << "\"\n"
        << ModelText();
    EXPECT_EQ(HostReceived().substr(before.size()), "03/15/2024");
    ASSERT_TRUE(RunLoopUntil([] { return DateControl() && DateControl()->Text() == "03/15/2024"; }))
        << (DateControl() ? DateControl()->Text() : std::string("no date control"));
}

// A host that writes to the screen by itself while the user is typing into a field (here a status line
// every 300 ms): every write rebuilds the form, and what the user has typed and not yet sent stays in
// its control, with the caret where the typing goes on.
TEST_P(DemoScreensTest, WhatTheUserTypesOutlivesTheHostsOwnWrites)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(OpenCustomerScreen({"--tick", "300"}));
    const std::string before = HostReceived();
    std::size_t mark = HandOffMark();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(FocusArrivesIn(NameField)) << ModelText();

    QTest::keyClicks(QApplication::focusWidget(), "Acme");
    // Two of the host's writes after the typing, each with its own count.
    for (int write = 1; write <= 2; ++write) {
        SCOPED_TRACE(testing::Message() << "host write " << write);
        const std::string seen = ModelRow(24);
        mark = HandOffMark();
        ASSERT_TRUE(RunLoopUntil([&] {
            return ModelRow(24).find("Host status check") != std::string::npos && ModelRow(24) != seen &&
                   HandOffMark() > mark;
        })) << ModelText();
        ASSERT_TRUE(FocusArrivesIn(NameField));
        EXPECT_EQ(ControlText(NameField), "Acme");
        EXPECT_EQ(ControlOf(NameField)->cursorPosition(), 4);
        EXPECT_TRUE(HostShows(NameField, ""));
    }
    QTest::keyClicks(QApplication::focusWidget(), " Ltd");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(FocusArrivesIn(CustomerFields[2])) << ModelText();
    ASSERT_TRUE(RunLoopUntil([] { return HostShows(NameField, "Acme Ltd"); })) << ModelText();
    EXPECT_EQ(ControlText(NameField), "Acme Ltd");
    EXPECT_EQ(HostReceived().substr(before.size()), "\tAcme Ltd\t");
}

// F4 opens the host's customer lookup: its choices appear as the lookup panel over the host's box, with
// the host's highlight; a key moves the host's highlight and the panel follows; a click on a choice sends
// the cursor keys that take the host's highlight there, then Enter. The host fills the screen from the
// customer chosen and closes its box.
TEST_P(DemoScreensTest, TheLookupPopUpIsAPanelTheHighlightFollowsAndAClickChooses)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    const TTerminalKeys& keys = TerminalKeys.at(GetParam().Name);
    ASSERT_TRUE(OpenCustomerScreen());
    const std::string before = HostReceived();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    ASSERT_TRUE(RunLoopUntil(LookupPanelVisible)) << ModelText();
    const TLookupModel& m = LookupModel;
    // The host's box: rows 7 to 16, columns 19 to 62; its six customers from row 9 on, the first
    // highlighted.
    EXPECT_EQ((std::vector<int>{m.LKPtRow, m.LKPbRow, m.LKPlCol, m.LKPrCol}), (std::vector<int>{7, 16, 19, 62}));
    TLookupPanelControls* c = LookupControls();
    ASSERT_TRUE(c);
    std::vector<std::string> shown;
    int firstCustomer = 0;
    for (int k = 1; k <= LKPLabelCount; ++k) {
        if (!m.LKPChoices[k].Used || !c->Choice[k]->isVisible()) continue;
        const std::string text = c->Choice[k]->text().trimmed().toStdString();
        if (text.rfind("1001", 0) == 0) {
            if (firstCustomer == 0) firstCustomer = k;
            shown.push_back(text.substr(0, 6));
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"100101", "100102", "100117", "100120", "100134", "100142"}));
    ASSERT_GT(firstCustomer, 0);
    EXPECT_EQ(m.LKPServerSelected, firstCustomer);
    EXPECT_EQ(m.LKPChoices[firstCustomer].Row, 9);

    // The panel lies over the host's box on the painted screen: its corners on the box's corner cells.
    TDataEntryForm* form = DataEntryForm();
    ASSERT_TRUE(form);
    QWidget* painted = DEForm.DEPanels[1];
    ASSERT_TRUE(painted);
    const QRect panel(c->LookupPanel->mapToGlobal(QPoint(0, 0)), c->LookupPanel->size());
    for (const auto& [row, col] : {std::pair{7, 19}, std::pair{16, 62}}) {
        int left = 0, top = 0;
        DERowColToTopLeft(row, col, left, top);
        const QPoint centre =
            painted->mapToGlobal(QPoint(left + DELayout.DECharWidth / 2, top + DELayout.DERowHeight / 2));
        EXPECT_TRUE(panel.contains(centre)) << "cell " << row << "," << col;
    }
    EXPECT_TRUE(c->LookupPanel->isVisible());
    // No field control of the form stands over the box: the host's reverse-video highlight is no field.
    const auto noControlOverTheBox = [] {
        for (const TShownField& f : ShownFields())
            EXPECT_FALSE(f.Field.Row >= 7 && f.Field.Row <= 16 && f.Field.Col >= 19 && f.Field.Col <= 62)
                << "a control at " << f.Field.Row << "," << f.Field.Col;
    };
    noControlOverTheBox();

    // Down on the form: the key goes to the host, which moves its highlight; the panel follows it.
    const std::string opened = HostReceived();
    QTest::keyClick(form, Qt::Key_Down);
    ASSERT_TRUE(RunLoopUntil([&] { return m.LKPServerSelected == firstCustomer + 1; })) << ModelText();
    EXPECT_EQ(m.LKPSelected, firstCustomer + 1);
    noControlOverTheBox();
    EXPECT_EQ(c->Choice[firstCustomer + 1]->palette().color(QPalette::WindowText),
              Forms.GUIform->HiliteFont->palette().color(QPalette::WindowText));
    EXPECT_EQ(c->Choice[firstCustomer]->palette().color(QPalette::WindowText),
              Forms.GUIform->NavFont->palette().color(QPalette::WindowText));

    // A click on the fourth customer: two rows down from the host's highlight, then Enter.
    const std::string moved = HostReceived();
    QLabel* fourth = c->Choice[firstCustomer + 3];
    QTest::mouseClick(fourth, Qt::LeftButton, Qt::NoModifier, QPoint(5, fourth->height() / 2));
    ASSERT_TRUE(RunLoopUntil([] { return ModelText().find("Customer 100120 selected.") != std::string::npos; }))
        << ModelText();
    ASSERT_TRUE(RunLoopUntil([] { return !LookupPanelVisible(); })) << ModelText();
    EXPECT_EQ(opened.substr(before.size()), keys.F4);
    EXPECT_EQ(moved.substr(opened.size()), keys.Down);
    EXPECT_EQ(HostReceived().substr(moved.size()), keys.Down + keys.Down + "\r");
    EXPECT_TRUE(RunLoopUntil([] { return HostShows(NumberField, "100120"); })) << ModelText();
    // The fields the box covered have their controls again, with the customer's values.
    EXPECT_TRUE(RunLoopUntil([] { return ControlText(TownField) == "Corran"; }))
        << "town control: '" << ControlText(TownField) << "'\n" << ModelText();
}

// Answers the program's message boxes from a list, noting each request and the field controls that
// stand on row 24 while the box is up. While a real box waits, the idle machine goes on (its 2 s timer):
// one pass of it runs before each answer.
class RowWatchingResponder
{
public:
    explicit RowWatchingResponder(std::deque<int> answers) : answers_(std::move(answers))
    {
        previous_ = pf::CurrentDialogResponder();
        pf::SetDialogResponder([this](const pf::TDialogRequest& r, QString*) {
            Requests.push_back(r);
            if (Forms.GUIform) Forms.GUIform->IdleStep();
            for (const TShownField& f : DemoSessionTest::ShownFields())
                if (f.Field.Row == 24) ControlsOnRow24.push_back(ShownText(f));
            if (answers_.empty()) return static_cast<int>(pf::mrCancel);
            const int a = answers_.front();
            answers_.pop_front();
            return a;
        });
    }
    ~RowWatchingResponder() { pf::SetDialogResponder(previous_); }
    RowWatchingResponder(const RowWatchingResponder&) = delete;
    RowWatchingResponder& operator=(const RowWatchingResponder&) = delete;

    std::vector<pf::TDialogRequest> Requests;
    std::vector<std::string> ControlsOnRow24;

private:
    std::deque<int> answers_;
    pf::TDialogResponder previous_;
};

// F10 makes the host ask "Save changes? (Y/N):" on its reverse-video message line: the program shows the
// question as a Yes/No box instead of the host's line, and the user's answer goes to the host as the one
// letter it reads, first No, then Yes.
TEST_P(DemoScreensTest, TheSaveQuestionIsAYesNoBoxWhoseAnswerReachesTheHost)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    const TTerminalKeys& keys = TerminalKeys.at(GetParam().Name);
    ASSERT_TRUE(OpenCustomerScreen());
    RowWatchingResponder dialogs({pf::mrNo, pf::mrYes});
    const std::string before = HostReceived();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    ASSERT_TRUE(RunLoopUntil([] { return ModelText().find("Changes not saved.") != std::string::npos; }))
        << ModelText();
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].text.toStdString(), "Save changes? ");
    EXPECT_EQ(dialogs.Requests[0].type, pf::TMsgDlgType::Confirmation);
    EXPECT_EQ(dialogs.Requests[0].buttons, pf::mbYes | pf::mbNo);
    // The host's reverse-video question line is no field while the box asks it.
    EXPECT_TRUE(dialogs.ControlsOnRow24.empty()) << dialogs.ControlsOnRow24.front();
    // The key, then the letter alone: the host reads one key for its answer.
    EXPECT_EQ(HostReceived().substr(before.size()), keys.F10 + "N");

    const std::string answered = HostReceived();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    ASSERT_TRUE(RunLoopUntil([] { return ModelText().find("Customer saved.") != std::string::npos; })) << ModelText();
    EXPECT_EQ(dialogs.Requests.size(), 2u);
    EXPECT_EQ(HostReceived().substr(answered.size()), keys.F10 + "Y");
}

// The stock screen holds a command packet asking for the client's version, written on the screen as
// text: the program answers with the named value in the configured delimiters, the host reads it as
// keys and shows the version it got.
TEST_P(DemoScreensTest, AScreenWithACommandPacketGetsTheClientsAnswer)
{
    if (!DemoHostBuilt()) GTEST_SKIP() << "the demo host is not built: build the demohost target";
    ASSERT_TRUE(StartSession(GetParam()));
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "SIGN ON")) << ModelText();
    const std::size_t mark = HandOffMark();
    TypeToHost("demo\rdemo\r3\r");
    ASSERT_TRUE(WaitForHandOff(DEHandOff, "STOCK ENQUIRY", mark)) << ModelText();
    ASSERT_FALSE(Startup.AppVersion.empty());
    const std::string answer = "\xfdVERSION\xfd" + Startup.AppVersion + "\xfe\r";
    ASSERT_TRUE(RunLoopUntil([&] { return HostReceived().find(answer) != std::string::npos; }))
        << "the host got: " << HostReceived();
    EXPECT_EQ(HostReceived(), "demo\rdemo\r3\r" + answer);
    // The terminal shows the packet as the host wrote it, and then the version the host read back.
    EXPECT_NE(ModelRow(10).find("Client check (@VERSION@)"), std::string::npos) << ModelText();
    EXPECT_TRUE(RunLoopUntil([] {
        return ModelRow(11).find("Client version " + Startup.AppVersion) != std::string::npos;
    })) << ModelText();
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
