/*
 * Drives the data-entry navigation code against a fake host: a test lays edits over a screen
 * image, reports host cursor positions or clicks an edit, and checks which field is active, where
 * the focus sits and which bytes went out. Calls take the form's own path, from edit click or
 * cursor report through the shared globals (InputFields, DENav, DEFieldFocus, SessionTimers) to
 * the fake port. As that state is global, table-driven tests put switches back by hand between
 * cases. The usual order is screen text, fields, a first report that makes a field active,
 * TakeSent to drop earlier bytes, then the action under test.
 */
#include "dataentry/input/de_navigation.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/de_field_events.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_state.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_fields.h"
#include "platform/app/application.h"
#include "platform/text/pattern.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/delimiters.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "services/records/startup_values.h"
#include "session/data_arrival.h"
#include "session/ports.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "session/update_curr_screen.h"
#include "support/dialog_recorder.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string Down = "\x1b[B";   // the next-field string of these tests
const std::string Up = "\x1b[A";     // the previous-field string
const std::string Right = "\x1b[C";  // the key map's arrows
const std::string Left = "\x1b[D";

// Repeats s n times and gives an empty string for n of 0 or less; Times(Right, 4) is the expected
// traffic for a cursor four columns short.
std::string Times(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Builds a shown, active data-entry form with an open fake port and session timers for each test.
// The raw port pointer is only a view: SessionPorts owns the object, so port must not be used once
// TearDown has reset that slot.
class NavigationTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The globals are cleared before the form is created below, so that FormCreate and the
        // first reports do not meet fields, focus or walk state left by another test.
        ResetDEFormForTests();
        ResetDEFocusForTests();
        ResetDEPaintForTests();
        ResetUpdateDisplayForTests();
        ResetDEInputStateForTests();
        ResetDENavigationForTests();
        ResetmqFieldsForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        // EditField's geometry relies on these two sizes: it multiplies columns by 9 and rows by
        // 20 with literals, so a change here has to be made there too.
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
        StartValues.NumberFieldPattern = pf::TPattern::Compile("[ ][ ]*[\\-]*[0-9][0-9,]*[\\.]*[0-9]*");
        Delimiters.DelimiterD0.clear();
        Delimiters.DelimiterD1 = "\xFD";
        Delimiters.DelimiterD2 = "\xFE";
        Delimiters.DelimiterD4 = "\r";
        Delimiters.DelimiterD5.clear();
        // The name list gets the part before the equals sign, here Left and Right. The part after
        // the second comma holds the same bytes as the Left and Right constants, which is what the
        // arrow tests expect on the port.
        for (const std::string line : {"Left=37,14,\x1b[D", "Right=39,14,\x1b[C"}) {
            KeyMap.KeyMapValues.Add(line);
            KeyMap.KeyMapNames.Add(line.substr(0, line.find('=')));
        }

        main = new TGUIform();
        pf::Application().AdoptForm(main);
        // The raw pointer is taken before the move, because tcp is empty afterwards and the tests
        // still need to read what was sent.
        auto tcp = std::make_unique<FakeTcpPort>();
        port = tcp.get();
        SessionPorts.ApdWinsockPort1 = std::move(tcp);
        port->Open();
        CreateSessionTimers(*main);

        SetScreenText({"", "", "Name:     ABCDEFGHIJ", "", "City:     SPRINGFIEL", "", "Zip:      12345"});
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        DESettings.DropDownAlways = false;
        // The settings load's defaults; each test sets what it is about.
        DEParameters.MoveDown = Down;
        DEParameters.MoveUp = Up;
        form->show();
        form->activateWindow();
        // The form has to be the active window before any test looks at focus or clicks. A failed
        // assertion here ends SetUp at this point, and the test body is then not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        selvane::SetNotYetBuiltObserver([this](const char* routine) {
            reached.emplace_back(routine);
            // The field-leave message names the target the click recorded before it.
            if (std::string(routine) == "mqFieldLeaveMsg") targetAtFieldLeave = SessionTimers.TargetEditField;
        });
        // Drops whatever creating and showing the form may have sent, so a test's first check on
        // Sent sees only its own traffic.
        port->Sent.clear();
    }
    void TearDown() override
    {
        // The observer goes first because its lambda captures this; a routine reached during the
        // rest of the teardown must not write into a fixture that is being taken apart.
        selvane::SetNotYetBuiltObserver({});
        form.reset();
        // The timers were created with main as their argument, so they are freed while main still
        // exists, and main is deleted after the port is gone.
        FreeSessionTimers();
        SessionPorts.ApdWinsockPort1.reset();
        delete main;
        ResetDEFormForTests();
        ResetDEFocusForTests();
        ResetDEInputStateForTests();
        ResetDENavigationForTests();
        ResetmqFieldsForTests();
        ResetLoggingForTests();
        ShellFixture::TearDown();
    }

    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    // Searches the whole log file, not just its newest lines. A check placed after a loop
    // therefore shows that some case wrote the text, not which one.
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }
    // Returns the bytes sent since the last call and empties the buffer, so consecutive checks
    // each cover one step. Calling it without using the result discards setup traffic.
    std::string TakeSent()
    {
        std::string s = port->Sent;
        port->Sent.clear();
        return s;
    }

    // Field n as the field pass leaves a plain edit: over (row, col), shown, its text the screen's.
    QLineEdit* EditField(int n, int row, int col, int len)
    {
        // Field numbers start at 1 here, and the same n picks both the table entry and the pooled
        // edit, which is what lets Click(n) and FocusedOn() be compared with Bevels[n].
        tBevels& b = InputFields.Bevels[n];
        b.Row = row, b.Col = col, b.Len = len;
        // The count only grows: after a fourth field has been set, calling ThreeFields again
        // leaves it at 4. A test that needs fewer fields sets BevelCount itself.
        InputFields.BevelCount = std::max(InputFields.BevelCount, n);
        QLineEdit* e = form->PoolEdit(n);
        // Qt hides a widget when it gets a new parent, hence the show() at the end; without it the
        // edit could take neither clicks nor focus.
        e->setParent(DEForm.DEPanels[1]);
        // For the name field at row 3, column 11, length 10 this gives x 99, y 60 and width 95.
        e->setGeometry(col * 9, row * 20, len * 9 + 5, 20);
        e->setMaxLength(len);
        std::string text;
        // The text is copied from the screen image with 1-based rows and columns, so the screen
        // has to be set before the field is made. Column 11 of the name row is the A of
        // ABCDEFGHIJ.
        for (int c = col; c < col + len; ++c)
            text += static_cast<char>(Screen.CurrScreenChars(row, c));
        e->setText(QString::fromLatin1(text.c_str()));
        // setText leaves the caret at the end and clears the modified flag; the caret goes back to
        // the first column, and a test that wants typed input has to set the flag itself.
        e->setCursorPosition(0);
        e->show();
        return e;
    }
    // The three fields of the screen above: name (row 3), city (row 5) and zip (row 7), all at column 11.
    void ThreeFields()
    {
        EditField(1, 3, 11, 10);
        EditField(2, 5, 11, 10);
        EditField(3, 7, 11, 5);
    }
    // The host reports its cursor, as the idle step hands it over.
    void Report(int row, int col)
    {
        // The screen's cursor is set before the handler runs, so code that reads Screen and code
        // that uses the arguments see the same position.
        Screen.CursorRow = row, Screen.CursorCol = col;
        DENewCursorPos(row, col);
    }
    // Asks the form, not the application, so the answer is the form's own focus child and does not
    // depend on which window has the keyboard.
    QWidget* FocusedOn() const { return form->focusWidget(); }
    void Click(int n) { QTest::mouseClick(form->PoolEdit(n), Qt::LeftButton, {}, QPoint(3, 3)); }

    FakeClock clock;
    TGUIform* main = nullptr;
    FakeTcpPort* port = nullptr;
    std::unique_ptr<TDataEntryForm> form;
    std::vector<std::string> reached;
    int targetAtFieldLeave = -1;
};

// ---- the cursor report ---------------------------------------------------------------------------------

TEST_F(NavigationTest, TheFieldUnderTheCursorBecomesActiveAndAReportOutsideParksTheFocus)
{
    // Field 2 covers columns 11 to 20 of row 5. Column 21 still counts as inside in type-ahead
    // mode or with the Ostric switch. A host display width replaces the length: with 4 the field
    // ends at column 14, and type-ahead then adds no extra column.
    struct TCase
    {
        const char* name;
        int row, col;
        bool typeAhead, ostric;
        int hostDisplayWidth;  // > 0: field 2 is host field 7 showing that many columns
        int cellPopup;         // the pop-up the cursor cell belongs to (host field 7 belongs to none)
        int expected;          // the active field, 0 for the resting place
    };
    const TCase cases[] = {
        {"first column", 5, 11, false, false, 0, 0, 2},
        {"last column", 5, 20, false, false, 0, 0, 2},
        {"column after the field", 5, 21, false, false, 0, 0, 0},
        {"column after, type-ahead", 5, 21, true, false, 0, 0, 2},
        {"column after, Ostric", 5, 21, false, true, 0, 0, 2},
        {"between rows", 4, 11, false, false, 0, 0, 0},
        {"host width shorter: inside", 5, 14, false, false, 4, 0, 2},
        {"host width shorter: beyond it", 5, 15, false, false, 4, 0, 0},
        {"host width: no extra column", 5, 15, true, false, 4, 0, 0},
        {"under another pop-up", 5, 12, false, false, 4, 3, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetmqFieldsForTests();
        ThreeFields();
        // Each case starts with field 1 active and focused, so both possible outcomes, field 2 and
        // none, are a real change and cannot be left over from the case before.
        Report(3, 11);
        ASSERT_EQ(InputFields.ActiveFieldNdx, 1);
        DEForm.TypeAheadMode = c.typeAhead;
        Families.Ostricapp = c.ostric;
        // Writing 0 also breaks the link to host field 7 that an earlier case may have made;
        // without it that case's display width would still shorten field 2.
        InputFields.Bevels[2].HostFieldNo = c.hostDisplayWidth > 0 ? 7 : 0;
        mqFields.Fields[7].DisplayLength = static_cast<uint16_t>(c.hostDisplayWidth);
        // The pop-up table is 0-based while reports are 1-based: the cell at row 5, column 12 is
        // entry [4][11]. A 3 there differs from host field 7's own pop-up of 0, which makes the
        // field count as covered.
        mqFields.PopupCells[c.row - 1][c.col - 1] = c.cellPopup;

        Report(c.row, c.col);
        EXPECT_EQ(InputFields.ActiveFieldNdx, c.expected);
        EXPECT_EQ(FocusedOn(), c.expected ? static_cast<QWidget*>(form->PoolEdit(c.expected))
                                          : static_cast<QWidget*>(form->CursorRestingPlace));
        EXPECT_EQ(DEFieldFocus.InEditRegion, c.expected != 0);
        // The last position is recorded for a report outside the fields as well, not just when a
        // field becomes active.
        EXPECT_EQ(DEFieldFocus.LastCursorRow, c.row);
        EXPECT_EQ(DEFieldFocus.LastCursorCol, c.col);
        if (c.expected == 2) {
            EXPECT_EQ(DENav.ActiveFieldRow, 5);
            EXPECT_EQ(DENav.ActiveFieldCol, 11);
            // The last column comes from the field's full length, 11 + 10 - 1 = 20, even in the
            // case where the host shows only 4 columns and in those where the cursor stands at
            // column 21.
            EXPECT_EQ(DENav.ActiveFieldLastCol, 20);
        }
        // With no target field set, a cursor report moves the focus on our side and sends nothing
        // to the host.
        EXPECT_EQ(port->Sent, "");
        DEForm.TypeAheadMode = false;
        Families.Ostricapp = false;
    }
    EXPECT_TRUE(Logged("mq-EditFieldUnderPopup0"));
    EXPECT_TRUE(Logged("NewCursorPos.Row=5;Col=12"));
    EXPECT_TRUE(Logged("EditField1:=0"));
}

TEST_F(NavigationTest, RowsOutsideTheEditableRegionAndEmptyTablesActivateNothing)
{
    // In system mode 0 the last row still belongs to the editable region; in mode 1 it does not,
    // so row 24 with DELastRow 24 passes in the one and fails in the other. In mode 1 the word on
    // row 24 decides too: UPDATE lets a field become active and FIND does not.
    struct TCase
    {
        const char* name;
        int systemMode, appType, lastRow, fieldRow;
        const char* row24;
        int fields;
        int expected;
    };
    const TCase cases[] = {
        {"mode 0, below the last row", 0, 0, 23, 24, "", 1, 0},
        {"mode 0, on the last row", 0, 0, 24, 24, "", 1, 1},
        {"mode 1, the last row itself", 1, 0, 24, 24, "UPDATE", 1, 0},
        {"mode 1, above it, UPDATE", 1, 0, 24, 10, "UPDATE", 1, 1},
        {"mode 1, FIND takes no field", 1, 0, 24, 10, "FIND", 1, 0},
        {"type 1, row 23", 0, 1, 24, 23, "", 1, 0},
        {"no fields at all", 0, 0, 24, 10, "", 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the active and the previous field, so that an expected 0 means this report
        // activated nothing and an expected 1 is not taken for a repeat.
        InputFields.ActiveFieldNdx = 0;
        DEFieldFocus.PrevEditField2 = 0;
        Families.SystemMode = c.systemMode;
        Families.AppTypeCode = c.appType;
        FinderSettings.DELastRow = c.lastRow;
        SetScreenRow(24, c.row24);
        // EditField never lowers the count, so it is zeroed here; otherwise the case without
        // fields would still find field 1 from the case before.
        InputFields.BevelCount = 0;
        if (c.fields) EditField(1, c.fieldRow, 40, 5);
        if (c.row24[0]) SetScreenRow(24, c.row24);  // the edit's text came from the row before

        Report(c.fieldRow, 41);
        EXPECT_EQ(InputFields.ActiveFieldNdx, c.expected);
        // Compares two truth values, so it checks both directions: the edit has the focus when
        // field 1 is expected and does not have it otherwise.
        EXPECT_EQ(FocusedOn() == form->PoolEdit(1), c.expected == 1);
        // The mode word is taken from row 24 in system mode 1, even when the report activates no
        // field, and is empty in mode 0.
        EXPECT_EQ(DENav.ScreenModeWord, c.systemMode == 1 ? std::string(c.row24) : std::string());
        form->PoolEdit(1)->hide();
    }
}

// ---- walking to a clicked field --------------------------------------------------------------------------

TEST_F(NavigationTest, AClickWalksTheHostCursorDownOrUpUntilItArrives)
{
    // The walk is driven by reports. From field 1 to field 3 the click sends one Down, the report
    // at row 5 makes field 2 active and sends the next Down, and the report at row 7 ends it. One
    // step is out at a time, since the host alone decides where the cursor lands.
    struct TCase
    {
        const char* name;
        int from, target;
        std::vector<int> passed;  // the fields the host cursor goes through before the target
        std::string step;         // what each report on the way answers with
    };
    const TCase cases[] = {
        {"below", 1, 3, {2}, Down},
        {"above", 3, 1, {2}, Up},
        {"next one", 2, 3, {}, Down},
    };
    // System mode 2 walks by itself; system mode 0 walks the same way when the host talks plain
    // terminal bytes and so has no field-leave message to answer.
    for (int mode : {2, 0})
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " in system mode " << mode);
        Families.SystemMode = mode;
        ThreeFields();
        const int fromRow = InputFields.Bevels[c.from].Row;
        Report(fromRow, 11);
        ASSERT_EQ(FocusedOn(), form->PoolEdit(c.from));
        TakeSent();

        Click(c.target);
        EXPECT_EQ(SessionTimers.TargetEditField, c.target);
        // The direction is fixed at the click from the order of the field numbers and is used
        // again for the following steps.
        EXPECT_EQ(DENav.NavigateDown, c.target > c.from);
        EXPECT_EQ(TakeSent(), c.step);
        if (mode == 0) {
            // A report that still finds the cursor where it was waits for the host's move.
            Report(fromRow, 11);
            EXPECT_EQ(TakeSent(), "");
            EXPECT_EQ(SessionTimers.TargetEditField, c.target);
        }
        for (int f : c.passed) {
            Report(InputFields.Bevels[f].Row, 11);
            EXPECT_EQ(InputFields.ActiveFieldNdx, f);
            EXPECT_EQ(TakeSent(), c.step);
        }
        // Lowered just before the last report, so that finding it raised afterwards proves that
        // the arrival did it.
        CurrScreenRefresh.NewCursorPos_pending = false;
        Report(InputFields.Bevels[c.target].Row, 11);
        EXPECT_EQ(SessionTimers.TargetEditField, 0);
        EXPECT_EQ(FocusedOn(), form->PoolEdit(c.target));
        EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);  // the idle step reports once more
        // The click started this timer as a limit for the walk; on arrival it has to stop, or it
        // would later run its give-up code with no walk under way.
        EXPECT_FALSE(SessionTimers.AutoNavTimer->Enabled());
        EXPECT_EQ(TakeSent(), "");
    }
    EXPECT_TRUE(Logged("NewCursorPos_pending:=True1"));
}

TEST_F(NavigationTest, AClickInTerminalModeSendsWhatWasTypedBeforeTheFirstStep)
{
    ThreeFields();
    Report(3, 11);
    ASSERT_EQ(FocusedOn(), form->PoolEdit(1));
    QLineEdit* name = form->PoolEdit(1);
    name->setText("NEWNAME");
    // setText from code clears the modified flag, so it is raised by hand to make the new text
    // count as typed.
    name->setModified(true);
    TakeSent();
    Click(3);
    // The order matters: the typed text has to reach the host while its cursor is still in field
    // 1, so the step down comes after it in the same stream.
    EXPECT_EQ(TakeSent(), "NEWNAME" + Down);
    EXPECT_FALSE(name->isModified());
    EXPECT_EQ(SessionTimers.TargetEditField, 3);
    EXPECT_FALSE(Reached("mqFieldLeaveMsg"));
}

TEST_F(NavigationTest, AClickOnTheActiveFieldInDolwinModeSendsNothing)
{
    Families.SystemMode = 2;
    ThreeFields();
    // Field 2 is made active first, so the click lands on the field the host cursor is already in
    // and there is nothing to walk to.
    Report(5, 11);
    TakeSent();
    Click(2);
    EXPECT_EQ(SessionTimers.TargetEditField, 0);
    EXPECT_EQ(TakeSent(), "");
}

TEST_F(NavigationTest, AHostThatMovesTheOtherWayGetsTheWalkRefused)
{
    Families.SystemMode = 2;
    ThreeFields();
    // A fourth field below the target gives the host somewhere to overshoot to: the walk goes down
    // from row 3 to row 7, and the cursor turns up at row 9.
    EditField(4, 9, 11, 5);
    Report(3, 11);
    // The recorder has to exist before the report below, because that report, not the click,
    // raises the message.
    DialogRecorder dialogs;
    Click(3);
    TakeSent();
    Report(9, 11);  // the host skipped the target
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, QString("The field clicked on is not editable."));
    EXPECT_EQ(dialogs.Last().type, pf::TMsgDlgType::Warning);
    EXPECT_EQ(dialogs.Last().buttons, static_cast<pf::TMsgDlgButtons>(pf::mbOK));
    EXPECT_EQ(SessionTimers.TargetEditField, 0);
    // The focus follows the host to the field where its cursor really is, while the target is
    // dropped and no step back is sent.
    EXPECT_EQ(FocusedOn(), form->PoolEdit(4));
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(Logged("Beep1"));
}

TEST_F(NavigationTest, AMoveThatLeftTheCursorInTheSameFieldWaitsForTheNextReport)
{
    ThreeFields();
    Report(3, 11);
    TakeSent();
    // Sets up a walk from field 1 to field 3 without a click. With PrevEditField at 0, the first
    // report on field 1 counts as a new field and sends a step; the second finds the same field
    // and sends none, so a slow host is not flooded with steps.
    SessionTimers.TargetEditField = 3;
    DENav.NavigateDown = true;
    DENav.PrevNavigateDown = true;
    DEFieldFocus.PrevEditField = 0;
    Report(3, 12);
    EXPECT_EQ(TakeSent(), Down);
    Report(3, 12);  // the string did not move the cursor
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(Logged("SameFieldSoExit"));
    // A report on another field gets the walk going again. Field 2 is not the target, so one more
    // Down goes out and the target stays 3.
    Report(5, 11);
    EXPECT_EQ(TakeSent(), Down);
    EXPECT_EQ(SessionTimers.TargetEditField, 3);
}

TEST_F(NavigationTest, HostOrderedStrategiesWaitForTheHostAndEndWhenItComesBack)
{
    // With the optimized and by-columns settings the host picks the next field itself, so a report
    // on the way is answered with nothing. With the random setting each new field gets another
    // Down. In all three, coming back to the field the click started from ends the walk.
    struct TCase
    {
        const char* name;
        bool optimized, byColumns, random;
        std::string onTheWay;  // what a report on another field answers with
    };
    const TCase cases[] = {
        {"optimized", true, false, false, ""},
        {"by columns", false, true, false, ""},
        {"random", false, false, true, Down},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeFields();
        TrigSettings.OptimizedFieldNavigation = c.optimized;
        DataArrival.FieldAdvanceByColumns = c.byColumns;
        DENavSettings.FieldAdvanceRandom = c.random;
        Report(3, 11);
        TakeSent();
        // A walk from field 1 to field 3 that the host has taken on.
        SessionTimers.TargetEditField = 3;
        // Field 1 is noted as the starting point and not yet left. The report at row 5 has to come
        // before the one back at row 3, so that the second visit to field 1 counts as a return.
        DEFieldFocus.EditFieldWhenClicked = 1;
        DEFieldFocus.EditFieldWhenClickedWasExited = false;
        DEFieldFocus.PrevEditField = 1;
        // Set to a value other than the 3000 expected below, so the check shows that the report on
        // the way gave the timer a new interval in the random case.
        SessionTimers.AutoNavTimer->SetInterval(5000);
        SessionTimers.AutoNavTimer->SetEnabled(true);

        Report(5, 11);
        EXPECT_EQ(TakeSent(), c.onTheWay);
        EXPECT_EQ(SessionTimers.TargetEditField, 3);
        if (c.random) {
            EXPECT_EQ(SessionTimers.AutoNavTimer->Interval(), 3000);
            Report(5, 12);  // a second report for the same field
            EXPECT_EQ(TakeSent(), "");
        }
        Report(3, 11);  // the host came round to the clicked-from field
        EXPECT_EQ(SessionTimers.TargetEditField, 0);
        EXPECT_EQ(DEFieldFocus.EditFieldWhenClicked, 0);
        EXPECT_FALSE(SessionTimers.AutoNavTimer->Enabled());
        EXPECT_EQ(FocusedOn(), form->PoolEdit(1));
        EXPECT_EQ(TakeSent(), "");
        TrigSettings.OptimizedFieldNavigation = DataArrival.FieldAdvanceByColumns =
            DENavSettings.FieldAdvanceRandom = false;
    }
    EXPECT_TRUE(Logged("ReturnedToOriginalField"));
    EXPECT_TRUE(Logged("OptimizedFieldNavigation-or-DEAutoAdvanceByColumns"));
}

TEST_F(NavigationTest, TheClickStartsTheNavigationTimerThatGivesUpOnTheFakeClock)
{
    // The click picks the interval: the general timeout by default, the Kelmar timeout with that
    // switch on, and 7000 with optimized navigation.
    struct TCase
    {
        const char* name;
        bool kelmar, optimized;
        int interval;
    };
    const TCase cases[] = {
        {"default", false, false, 5000},
        {"Kelmar", true, false, 1500},
        {"optimized", false, true, 7000},
    };
    // The two timeouts differ on purpose, so the interval found on the timer tells which setting
    // was used.
    FamilySettings.FieldNavigationTimeout = 5000;
    FamilySettings.kelmarNavTimeout = 1500;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeFields();
        Report(3, 11);
        Families.KelmarSwitch = c.kelmar;
        TrigSettings.OptimizedFieldNavigation = c.optimized;
        TakeSent();
        Click(2);
        ASSERT_TRUE(SessionTimers.AutoNavTimer->Enabled());
        EXPECT_EQ(SessionTimers.AutoNavTimer->Interval(), c.interval);
        // A host of plain terminal bytes gets the first step of the walk, never a field-leave frame.
        EXPECT_EQ(TakeSent(), Down);
        EXPECT_FALSE(Reached("mqFieldLeaveMsg"));
        EXPECT_EQ(DEFieldFocus.EditFieldWhenClicked, 1);
        EXPECT_FALSE(DEFieldFocus.EditFieldWhenClickedWasExited);
        EXPECT_EQ(DEFieldFocus.PrevEditField, 1);
        EXPECT_TRUE(Logged("Target=2"));
        // The host has not reached the field yet; a combo change and an interim field wait with it.
        SessionTimers.TargetEditField = 2;
        DEFocus.InterimField = 2;
        DEFocus.ComboChangePending = 9;
        CurrScreenRefresh.NewCursorPos_pending = false;

        // Tests both sides of the limit. For the Kelmar case the target is still there after 1499
        // and gone after one more.
        clock.Advance(c.interval - 1);
        EXPECT_EQ(SessionTimers.TargetEditField, 2);
        clock.Advance(1);
        EXPECT_EQ(SessionTimers.TargetEditField, 0);
        EXPECT_EQ(DEFocus.InterimField, 0);
        EXPECT_EQ(DEFocus.ComboChangePending, 0);
        // Giving up asks for a fresh cursor report, which lets the focus settle where the host
        // cursor really is.
        EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);
        EXPECT_FALSE(SessionTimers.AutoNavTimer->Enabled());
        Families.KelmarSwitch = false;
        TrigSettings.OptimizedFieldNavigation = false;
    }
    EXPECT_TRUE(Logged("AutoNavTimeout"));
    // The timeout itself is silent towards the host: the walk is dropped on our side without a
    // further step or message.
    EXPECT_EQ(port->Sent, "");
}

TEST_F(NavigationTest, AClickWithoutAnActiveFieldOrBeforeUpdateModeSendsNothing)
{
    // Two refusals are checked. With no active field the click has no starting point, so no target
    // is set and no timer runs. With the host message protocol in charge and no Update mode, a
    // message is shown instead. In both the focus goes to the resting place, not to the clicked
    // edit.
    ThreeFields();
    Report(4, 1);  // outside every field
    Click(2);
    EXPECT_EQ(SessionTimers.TargetEditField, 0);
    EXPECT_FALSE(SessionTimers.AutoNavTimer->Enabled());
    EXPECT_EQ(FocusedOn(), form->CursorRestingPlace);
    EXPECT_FALSE(Reached("mqFieldLeaveMsg"));

    Report(3, 11);
    HostMessages.MQMsgRawMode = false;  // the host message protocol is in charge
    DialogRecorder dialogs;
    Click(2);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text,
              QString("You need to enter Update mode first.  Click on the Update Button."));
    EXPECT_EQ(TakeSent(), "") << "no field-leave message";
    EXPECT_EQ(SessionTimers.TargetEditField, 0);
    EXPECT_EQ(FocusedOn(), form->CursorRestingPlace);
}

TEST_F(NavigationTest, AClickIntoTheActiveFieldMovesTheHostCursorToTheCaretInTypeAheadMode)
{
    // Field 2 starts at column 11 and the caret counts from 0, so the wanted host column is 11
    // plus the caret. Caret 4 means column 15, four to the right of 11; caret 2 means column 13,
    // four to the left of 17; caret 3 is column 14, where the cursor already stands.
    struct TCase
    {
        const char* name;
        bool typeAhead;
        int hostCol, caret;
        std::string sent;
    };
    const TCase cases[] = {
        {"caret right of the cursor", true, 11, 4, Times(Right, 4)},
        {"caret left of the cursor", true, 17, 2, Times(Left, 4)},
        {"caret at the cursor", true, 14, 3, ""},
        {"not in type-ahead mode", false, 11, 4, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        ThreeFields();
        Report(5, c.hostCol);
        ASSERT_EQ(InputFields.ActiveFieldNdx, 2);
        TakeSent();
        // Switched on after the report, so the field becomes active in the same way for each case
        // and only the click sees the mode.
        DEForm.TypeAheadMode = c.typeAhead;
        // Where a click leaves the caret depends on the edit's font: the caret is placed, then the
        // edit's click handler runs as the release over it would run it.
        form->PoolEdit(2)->setCursorPosition(c.caret);
        DEEditXClick(form->PoolEdit(2));
        EXPECT_EQ(TakeSent(), c.sent);
        EXPECT_EQ(SessionTimers.TargetEditField, 0);
        EXPECT_EQ(FocusedOn(), form->PoolEdit(2));
        DEForm.TypeAheadMode = false;
    }
    EXPECT_TRUE(Logged("AlreadyCurrField"));
    EXPECT_TRUE(Logged("4in-field-Arrows"));
}

TEST_F(NavigationTest, AClickCanAskTheHostByFieldNumberOrFieldClickMessage)
{
    // On row 5 the number 12 is at columns 4 and 5 and the delimiter at 6 to 8, so the field's
    // text starts at column 9, where field 2 is placed.
    SetScreenText({"", "", "Name:     ABCDEFGHIJ", "", "   12 - SPRINGFIEL"});
    EditField(1, 3, 11, 10);
    EditField(2, 5, 9, 10);
    Report(3, 11);
    TakeSent();

    // The field-click message: D0 D1 "FC" D5 row D1 col D2 D4.
    DENavSettings.SendFieldClickMsgOnEditClick = true;
    Click(2);
    // The literal is split because a hex escape takes in all hex digits that follow: written in
    // one piece, \xFD would swallow the FC5 after it, and the second one the 9.
    EXPECT_EQ(TakeSent(), std::string("\xFD"
                                      "FC5\xFD"
                                      "9\xFE\r"));
    EXPECT_TRUE(Logged("sendFieldClickMsg-row:5_col:9"));
    DENavSettings.SendFieldClickMsgOnEditClick = false;

    // A line-number prompt: the number printed left of the field, then a carriage return.
    MainWindowSettings.UseFieldNumber = true;
    DEParameters.FieldByNumberDelimiter = " - ";
    SetScreenRow(24, "ENTER LINE#");
    Click(2);
    EXPECT_EQ(TakeSent(), "12\r");
    // The number takes the host straight to the field, so no walk is started and no target is left
    // waiting.
    EXPECT_EQ(SessionTimers.TargetEditField, 0);

    // The Luntar family names the clicked cell first.
    MainWindowSettings.UseFieldNumber = false;
    DENavSettings.SendFieldClickMsgOnEditClick = true;
    Families.Luntarapp = true;
    Click(2);
    // The same field-click message as before, with an escape sequence in front that carries row 5
    // and column 9.
    EXPECT_EQ(TakeSent(), std::string("\x1bME5;9;\xFD"
                                      "FC5\xFD"
                                      "9\xFE\r"));
}

TEST_F(NavigationTest, FieldClickMessageTakesTheConfiguredDelimiters)
{
    // The second case gives each delimiter a different visible character, so a swapped or missing
    // one shows up: D0, D1, FC, D5, the row, D1, the column, D2 and D4 make <|FC*24|1] and a line
    // feed.
    struct TCase
    {
        std::string d0, d1, d2, d4, d5;
        int row, col;
        std::string sent;
    };
    const TCase cases[] = {
        {"", "\xFD", "\xFE", "\r", "", 5, 12,
         std::string("\xFD"
                     "FC5\xFD"
                     "12\xFE\r")},
        {"<", "|", "]", "\n", "*", 24, 1, "<|FC*24|1]\n"},
    };
    for (const TCase& c : cases) {
        Delimiters.DelimiterD0 = c.d0, Delimiters.DelimiterD1 = c.d1, Delimiters.DelimiterD2 = c.d2;
        Delimiters.DelimiterD4 = c.d4, Delimiters.DelimiterD5 = c.d5;
        sendFieldClickMsg(c.row, c.col);
        EXPECT_EQ(TakeSent(), c.sent);
    }
}

// ---- same-row arrows -----------------------------------------------------------------------------------

class ArrowNavigationTest : public NavigationTest
{
protected:
    // Row 5: four fields; field 2 holds a right-justified number, field 3 two letters after blanks.
    void FourFieldsOnARow()
    {
        // The columns matter for the arrow counts. Field 1 fills 11 to 20. Field 2 covers 25 to 30
        // with its digits at 28 to 30. Field 3 covers 35 to 39 with AB at 37 and 38. Field 4
        // starts at 45.
        SetScreenRow(5, "          ABCDEFGHIJ       123      AB      WXYZ ");
        EditField(1, 5, 11, 10);
        EditField(2, 5, 25, 6);
        EditField(3, 5, 35, 5);
        EditField(4, 5, 45, 5);
        // This field on row 8 serves as the target that arrows along row 5 cannot reach.
        EditField(5, 8, 11, 5);
        DEForm.QadrikoptimizedArrowNavigation = true;
    }
};

TEST_F(ArrowNavigationTest, ATargetOnTheCursorRowIsReachedWithArrowsOnce)
{
    // Rightwards from column 14, 21 - 14 = 7 arrows leave field 1, and the blank columns between
    // fields cost none, as the host jumps from field to field. Leftwards without ProgressNT an
    // escape and two Lefts go out for each of the two fields stepped back, whatever the column.
    struct TCase
    {
        const char* name;
        bool progressNT, ostric;
        int from, cursorCol, target;
        std::string sent;
    };
    const TCase cases[] = {
        // 7 to the end of field 1, field 2's number from its first digit (3), field 3 whole (5).
        {"right", false, false, 1, 14, 4, Times(Right, 15)},
        // ProgressNT counts every field between from its first non-blank character: 7 + 3 + 3.
        {"right, ProgressNT", true, false, 1, 14, 4, Times(Right, 13)},
        // Standing right after the active field still takes one arrow.
        {"right after the field", false, true, 1, 21, 2, Right},
        {"left", false, false, 3, 37, 1, Times("\x1b" + Left + Left, 2)},
        // ProgressNT: 2 into field 3, then field 2 up to its first digit (4), field 1 up to its first (1).
        {"left, ProgressNT", true, false, 3, 37, 1, Times(Left, 7)},
        {"target on another row", false, false, 1, 14, 5, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        FourFieldsOnARow();
        Families.ProgressNT = c.progressNT;
        Families.Ostricapp = c.ostric;
        // The report at the field's first column makes it active; the target is set afterwards, so
        // this report cannot send arrows yet.
        Report(5, InputFields.Bevels[c.from].Col);
        ASSERT_EQ(InputFields.ActiveFieldNdx, c.from);
        TakeSent();
        SessionTimers.TargetEditField = c.target;
        Report(5, c.cursorCol);
        EXPECT_EQ(TakeSent(), c.sent);
        EXPECT_EQ(DEFocus.LtRtArrowsSent, !c.sent.empty());
        // Until a field is activated again no more arrows go out.
        Report(5, c.cursorCol);
        EXPECT_EQ(TakeSent(), "");
        // The target stays set after the arrows have gone out; it is the host's report of the
        // arrival that would clear it, and this loop clears it by hand.
        EXPECT_EQ(SessionTimers.TargetEditField, c.target);
        SessionTimers.TargetEditField = 0;
        // This flag is what holds back a second burst. Left raised, it would also block the arrows
        // of the next case.
        DEFocus.LtRtArrowsSent = false;
        Families.ProgressNT = Families.Ostricapp = false;
    }
    EXPECT_TRUE(Logged("numArrows=0;numArrows:=1"));
    EXPECT_TRUE(Logged("3SendRightArrows=15"));
    EXPECT_TRUE(Logged("2SendLeftArrows=7"));
}

TEST_F(ArrowNavigationTest, TheArrivalIsConfirmedWithAStepAwayAndBackUnderTabShiftTab)
{
    // Under these three settings an arrival takes three reports. The first, on the target, sends a
    // step away and one back and moves the number from TargetEditField to InterimField. The
    // second, on the neighbouring field, is expected and passed over. The third, back on field 2,
    // puts the focus there and clears InterimField.
    FourFieldsOnARow();
    Families.AppTypeCode = 3;
    DEForm.TypeAheadMode = true;
    Families.useTabShiftTab = true;
    Report(5, 11);
    TakeSent();
    SessionTimers.TargetEditField = 2;
    Report(5, 25);  // arrived at field 2 of 5: the first half
    EXPECT_EQ(TakeSent(), Down + Up);
    EXPECT_EQ(SessionTimers.TargetEditField, 0);
    EXPECT_EQ(DEFocus.InterimField, 2);
    Report(5, 35);  // the step away: an interim field
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(Logged("interimField=3"));
    Report(5, 25);  // back: the field is entered
    EXPECT_EQ(FocusedOn(), form->PoolEdit(2));
    EXPECT_EQ(DEFocus.InterimField, 0);
}

// ---- helpers for the other parts -------------------------------------------------------------------------

TEST_F(NavigationTest, UpAndDownArrowsCountOnlyRowsThatHoldFields)
{
    // Going from row 3 to row 7 takes two arrows, not four, because only rows 5 and 7 hold fields
    // on the way. Fields 3 and 4 share row 7, so no arrow is needed between them.
    struct TCase
    {
        int from, target;
        std::string sent, log;
    };
    ThreeFields();
    EditField(4, 7, 30, 5);  // a second field on row 7
    const TCase cases[] = {
        {1, 3, Down + Down, "DownArrows=2"},
        {3, 1, Up + Up, "UpArrows=2"},
        {3, 4, "", "UpArrows=0"},
    };
    for (const TCase& c : cases) {
        Report(InputFields.Bevels[c.from].Row, InputFields.Bevels[c.from].Col);
        TakeSent();
        SendNavigationUpDnArrows(c.target);
        EXPECT_EQ(TakeSent(), c.sent);
        // The expected log text differs from case to case, so this check does tell the cases apart
        // although the log is searched as a whole.
        EXPECT_TRUE(Logged(c.log));
    }
}

TEST_F(NavigationTest, PositionCursorTakesTheHostCursorToTheFieldStart)
{
    struct TCase
    {
        // From column 15 of a field that starts at 11, a single escape and Left do the job, not
        // four Lefts. Nothing goes out when the cursor is already at the start or when ProgressNT
        // is on.
        bool progressNT;
        int col;
        std::string sent;
    };
    const TCase cases[] = {{false, 15, "\x1b" + Left}, {false, 11, ""}, {true, 15, ""}};
    ThreeFields();
    for (const TCase& c : cases) {
        Report(5, c.col);
        TakeSent();
        Families.ProgressNT = c.progressNT;
        positionCursor();
        EXPECT_EQ(TakeSent(), c.sent);
        Families.ProgressNT = false;
    }
}

TEST_F(NavigationTest, StartOfFieldAndCursorInFieldAnswers)
{
    // The parenthesis is at column 11 and the first digit at 12. Both count as the start of field
    // 1, since an opening parenthesis may come before the place where input begins; column 13 no
    // longer does.
    SetScreenText({"", "", "          (12)  ABCDEFGHIJ"});
    EditField(1, 3, 11, 4);
    EditField(2, 3, 17, 10);
    struct TStart
    {
        int row, col;
        bool expected;
    };
    for (const TStart& c : std::vector<TStart>{
             {3, 11, true}, {3, 12, true}, {3, 17, true}, {3, 18, false}, {3, 13, false}, {4, 11, false}})
        EXPECT_EQ(AtStartOfBevel(c.row, c.col), c.expected) << c.row << "," << c.col;
    // The entries stay in the table and only the count is lowered, which shows that fields beyond
    // the count are not looked at. It goes back to 2 for the checks that follow.
    InputFields.BevelCount = 0;
    EXPECT_FALSE(AtStartOfBevel(3, 11));
    InputFields.BevelCount = 2;

    // Field 2 covers columns 17 to 26, and column 27 is already outside. Field numbers 0 and 201
    // answer false even though the cursor is on the first cell of field 2.
    struct TIn
    {
        int n, row, col;
        bool expected;
    };
    for (const TIn& c : std::vector<TIn>{{2, 3, 17, true},
                                         {2, 3, 26, true},
                                         {2, 3, 27, false},
                                         {2, 4, 17, false},
                                         {0, 3, 17, false},
                                         {201, 3, 17, false}}) {
        Screen.CursorRow = c.row, Screen.CursorCol = c.col;
        EXPECT_EQ(CUIcursorIn(c.n), c.expected) << c.n << " at " << c.row << "," << c.col;
        EXPECT_EQ(DECUIcursorIn(c.n), c.expected);
    }
}

TEST_F(NavigationTest, LineNumberPromptFollowsTheConfiguredTextOrTheFamilyDefaults)
{
    // A usable configured prompt is the sole test: if its text is missing from its row, ENTER
    // LINE# on row 24 does not help. The words none and False, or a row below 1, mean no prompt is
    // configured. The family rule then applies: Ln# on row 23 for Haskin, a constant yes for
    // Dorvale, ENTER LINE# otherwise.
    struct TCase
    {
        const char* name;
        const char* prompt;
        int promptRow;
        bool haskin, dorvale;
        const char* row10;
        const char* row23;
        const char* row24;
        bool expected;
    };
    const TCase cases[] = {
        {"configured text on its row", "Pick line", 10, false, false, "  Pick line:", "", "", true},
        {"configured text missing", "Pick line", 10, false, false, "", "", "ENTER LINE#", false},
        {"none falls back", "none", 10, false, false, "none", "", "ENTER LINE#", true},
        {"False falls back", "False", 10, false, false, "False", "", "", false},
        {"row below 1 falls back", "Pick line", 0, false, false, "Pick line", "", "ENTER LINE#", true},
        {"Haskin row 23", "False", 0, true, false, "", "  Ln# ", "", true},
        {"Haskin without it", "False", 0, true, false, "", "", "ENTER LINE#", false},
        {"Dorvale always", "False", 0, false, true, "", "", "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowSettings.FieldNumberPrompt = c.prompt;
        MainWindowSettings.FieldNumberPromptRow = c.promptRow;
        Families.HaskinSwitch = c.haskin;
        Families.DorvaleSwitch = c.dorvale;
        // Blanks the whole screen first, so a prompt printed by the case before cannot satisfy
        // this one.
        SetScreenText({});
        SetScreenRow(10, c.row10);
        SetScreenRow(23, c.row23);
        SetScreenRow(24, c.row24);
        EXPECT_EQ(IsLineNumberPrompt(), c.expected);
    }
}

TEST_F(NavigationTest, SelectFieldByNumberSendsThePrintedNumberOfTheField)
{
    // The number is looked for to the left of the field, but not further back than the end of the
    // field before it. With fields at columns 8 and 25, field 2 finds the 7 at column 21 and not
    // the 12 in front of field 1. With no number there, nothing is sent.
    struct TCase
    {
        const char* name;
        const char* row;
        int field;  // the field selected (the row holds fields at 9 and 30)
        bool haskin;
        std::string sent;
    };
    const TCase cases[] = {
        {"first field", "  12 - NAMEFIELD    7 - CITYFIELD", 1, false, "12\r"},
        {"second field starts after the first", "  12 - NAMEFIELD    7 - CITYFIELD", 2, false, "7\r"},
        {"no number before the field", "       NAMEFIELD      CITYFIELD", 1, false, ""},
        {"the number is right of the field", "       NAMEFIELD 3 - CITYFIELD", 1, false, ""},
        {"Haskin off row 23 sends a return first", "  12 - NAMEFIELD", 1, true, "\r12\r"},
    };
    DEParameters.FieldByNumberDelimiter = " - ";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreenText({"", "", "", "", c.row});
        EditField(1, 5, 8, 9);
        EditField(2, 5, 25, 9);
        Families.HaskinSwitch = c.haskin;
        // Row 5 is what makes the Haskin case send a carriage return ahead of the number; that
        // family has its prompt on row 23.
        Screen.CursorRow = 5;
        SelectFieldByNumber(c.field);
        EXPECT_EQ(TakeSent(), c.sent);
        Families.HaskinSwitch = false;
    }
}

TEST_F(NavigationTest, DorvaleSendsTheNumberWithAPeriodOnlyFromAFieldStart)
{
    Families.DorvaleSwitch = true;
    DEParameters.FieldByNumberDelimiter = " - ";
    SetScreenText({"", "", "", "", "  12 - NAMEFIELD    7 - CITYFIELD"});
    EditField(1, 5, 8, 9);
    EditField(2, 5, 25, 9);
    // Sets the active field directly, without a report, because the test is about where the cursor
    // stands inside that field.
    InputFields.ActiveFieldNdx = 1;
    // Column 10 is inside field 1, which starts at 8. The number is held back and a fresh cursor
    // report is asked for instead; once the cursor is at column 8, the same call sends it.
    Screen.CursorCol = 10;
    CurrScreenRefresh.NewCursorPos_pending = false;
    SelectFieldByNumber(2);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(CurrScreenRefresh.NewCursorPos_pending);
    Screen.CursorCol = 8;
    SelectFieldByNumber(2);
    EXPECT_EQ(TakeSent(), ".7\r");
}

TEST_F(NavigationTest, TheAutoFieldAdvanceSettingChoosesTheStrategy)
{
    // For an absent key, Rows, Columns and Random, the flags start out different from the expected
    // result, so the call has to both set and clear them. Diagonal is not a known value and leaves
    // both flags as they were.
    struct TCase
    {
        const char* value;  // nullptr: the key is absent
        bool columnsBefore, randomBefore;
        bool columns, random;
    };
    const TCase cases[] = {
        {nullptr, true, true, false, false},   {"Rows", true, true, false, false},
        {"Columns", false, true, true, false}, {"Random", true, false, false, true},
        {"columns", true, false, true, false}, {"Diagonal", false, true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "absent");
        WriteConfig(c.value ? std::string("[Keys]\nDEAutoFieldAdvance=") + c.value + "\n" : std::string());
        DataArrival.FieldAdvanceByColumns = c.columnsBefore;
        DENavSettings.FieldAdvanceRandom = c.randomBefore;
        ReadDEAutoFieldAdvance();
        EXPECT_EQ(DataArrival.FieldAdvanceByColumns, c.columns);
        EXPECT_EQ(DENavSettings.FieldAdvanceRandom, c.random);
    }
}

// ---- the mouse over field controls ----------------------------------------------------------------------

TEST_F(NavigationTest, TheMouseRecordsTheFieldPressedAndWhetherItMoved)
{
    // A press records the component index and the field number and lowers the moved flag; moving
    // with the mouse over the edit raises it.
    ThreeFields();
    QLineEdit* e3 = form->PoolEdit(3);
    QTest::mousePress(e3, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(DEFieldFocus.MouseDownFieldComponent, InputFields.Bevels[3].EditNdx);
    EXPECT_EQ(DEFieldFocus.MouseDownFieldNumber, 3);
    EXPECT_FALSE(DENav.MouseMovedInEdit);
    QTest::mouseMove(e3, QPoint(10, 4));
    EXPECT_TRUE(DENav.MouseMovedInEdit);
    QTest::mouseRelease(e3, Qt::LeftButton, {}, QPoint(10, 4));

    // A pooled combo over field 2.
    TIncCombo* combo = form->PoolCombo(1);
    ASSERT_NE(combo, nullptr);
    InputFields.Bevels[2].Kind = 2;
    // The press arrives at the line edit inside the combo, yet the field has to be found through
    // the combo itself, so its component index is stored in field 2's entry.
    InputFields.Bevels[2].SpecialNdx = form->ComponentIndex(combo);
    combo->setParent(DEForm.DEPanels[1]);
    combo->setGeometry(100, 100, 120, 24);
    combo->show();
    ASSERT_NE(combo->lineEdit(), nullptr);
    QTest::mousePress(combo->lineEdit(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(DEFieldFocus.MouseDownFieldComponent, InputFields.Bevels[2].SpecialNdx);
    EXPECT_EQ(DEFieldFocus.MouseDownFieldNumber, 2);
    // The flag was still raised from the drag over field 3, so this shows that a new press lowers
    // it.
    EXPECT_FALSE(DENav.MouseMovedInEdit);
    QTest::mouseRelease(combo->lineEdit(), Qt::LeftButton, {}, QPoint(3, 3));
}

TEST_F(NavigationTest, AFieldPaintedCellByCellIsHighlightedWhileTheCursorIsInIt)
{
    // Only field 2 has its cells marked as painted one by one. The three log texts tell apart the
    // ways its highlight changes: the cursor enters it, goes on to another field, or leaves for a
    // place outside the fields.
    ThreeFields();
    // Marks columns 11 to 20 of row 5, which are exactly the ten cells of field 2.
    for (int c = 11; c <= 20; ++c)
        DEPaint.BevelFieldCells(5, c) = true;
    Report(5, 12);
    EXPECT_EQ(DENav.CharByCharFieldNdx, 2);
    EXPECT_TRUE(Logged("InvalidateCharByCharField2=2"));
    Report(3, 11);
    EXPECT_EQ(DENav.CharByCharFieldNdx, 0);
    EXPECT_TRUE(Logged("InvalidateCharByCharField3=2"));
    Report(5, 11);
    Report(4, 1);
    EXPECT_EQ(DENav.CharByCharFieldNdx, 0);
    EXPECT_TRUE(Logged("InvalidateCharByCharField4=2"));
}

}  // namespace
