// Sending an edited field to the host, and the field edits' focus events: through the real form on the
// offscreen platform, with a serial port double recording what reaches the host.
#include "dataentry/input/de_field_send.h"

#include "platform/widgets/date_edit.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_field_kinds.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_state.h"
#include "dataentry/input/de_input_steps.h"
#include "platform/comm/port_trace.h"
#include "platform/text/string_list.h"
#include "platform/widgets/inc_combo_box.h"
#include "platform/widgets/mask_edit.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/controls/colours.h"
#include "services/gui_form.h"
#include "services/key_map.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/not_yet_built.h"
#include "services/records/compound_fields.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/main_window_settings.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/ports.h"
#include "session/send_path.h"
#include "session/session_terminal.h"
#include "session/trigger_settings.h"
#include "support/fake_port.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string Left = "\x1b[D";  // the key map's Left in these tests

// Each test runs against a data-entry form that is really shown and focused, so an event such as
// setFocus goes through the form's own handlers. A test puts a field into InputFields.Bevels with
// EditField or ComboField, sets the host cursor in Screen and the active field in InputFields,
// then calls the send or moves the focus. Results are read from three places: the bytes in the
// fake port, the text log, and the widgets or global records. Those records outlive a test, which
// is why SetUp and TearDown both reset them.
class FieldSendTest : public ShellFixture
{
protected:
    // The base fixture goes first, then the resets, then the settings this class needs. The screen
    // text is in place before the form is created, and the observer comes last, so routines
    // reached while the form is being built are not recorded.
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetDEFormForTests();
        ResetDEFocusForTests();
        ResetDEFieldSendForTests();
        ResetDEInputStateForTests();
        ResetCompoundFieldsForTests();
        ResetSessionPortsForTests();
        ResetSendPathForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        // EditField and ComboField place their widgets with the same 9 by 20 cell written out as
        // numbers, so a change here has to be made there too.
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
        KeyMap.KeyMapNames.Add("Left");
        // The end of this value, with the escape character spelled <ESC>, is the sequence the
        // constant Left holds; the expected bytes in the tests depend on the two agreeing.
        KeyMap.KeyMapValues.Add("Left=37,14,<ESC>[D");

        main = new TGUIform();
        pf::Application().AdoptForm(main);
        auto serial = std::make_unique<FakeSerialPort>();
        // Ownership moves to SessionPorts two lines below, so a plain pointer is kept for reading
        // what was sent.
        port = serial.get();
        SessionPorts.UseComPortConnection = true;
        SessionPorts.ApdComPort1 = std::move(serial);
        port->Open();

        // Rows and columns count from 1. Five letters and five blanks put the name field at row 3,
        // columns 11 to 20, with the '!' right behind it at 21; the phone number starts at row 5,
        // column 10, and is 14 long. The positions the tests pass to EditField come from here.
        SetScreenText({"", "", "Name:     ABCDEFGHIJ!", "", "Phone:   (555) 123-4567"});
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        DESettings.DropDownAlways = false;
        form->show();
        form->activateWindow();
        // Qt delivers focus events only in the active window. Without this wait a later setFocus
        // could pass without its enter handler running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    // The observer holds a pointer to this fixture, so it is removed before anything else. The
    // form goes next, while the records and the port it works with still exist, and the main form
    // is deleted by hand after the session resets.
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        form.reset();
        ResetDEFormForTests();
        ResetDEFocusForTests();
        ResetDEFieldSendForTests();
        ResetDEInputStateForTests();
        ResetCompoundFieldsForTests();
        ResetSessionPortsForTests();
        ResetSessionTerminalForTests();
        delete main;
        ResetLoggingForTests();
        ShellFixture::TearDown();
    }

    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    // Searches everything logged since the file was opened. A match shows that the line was
    // written at some time in the test, not necessarily by the latest call.
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }
    // Reading also empties the record, so each expectation sees just the bytes sent since the
    // previous call. Tests also call it for that effect alone, to drop bytes left by earlier
    // steps.
    std::string TakeSent()
    {
        std::string sent = port->Sent;
        port->Sent.clear();
        return sent;
    }

    // Field n as a plain edit over (row, col), shown with its text, as the field pass leaves it.
    QLineEdit* EditField(int n, int row, int col, int len, const std::string& text)
    {
        // The edit comes from the form's pool by number, so calling this again with the same n
        // reuses one widget. Whatever is not set here, such as the echo mode or the Tag property,
        // carries over from the earlier use.
        tBevels& b = InputFields.Bevels[n];
        b.Row = row, b.Col = col, b.Len = len, b.Kind = 0;
        // The count is only ever raised, so setting up field 1 again after field 2 does not drop
        // field 2.
        InputFields.BevelCount = std::max(InputFields.BevelCount, n);
        QLineEdit* e = form->PoolEdit(n);
        e->setParent(DEForm.DEPanels[1]);
        e->setGeometry(col * 9, row * 20, len * 9 + 5, 20);
        // QLineEdit cuts its text to this limit, so a test that wants more text than the field
        // holds must raise the limit and set the text again afterwards.
        e->setMaxLength(len);
        // setText also clears the modified flag, so the field starts as one the user has not
        // touched. It leaves the caret at the end, hence the move to 0 on the next line.
        e->setText(QString::fromStdString(text));
        e->setCursorPosition(0);
        e->show();
        return e;
    }
    pf::TIncComboBox* ComboField(int n, int row, int col, int len, const std::string& text)
    {
        tBevels& b = InputFields.Bevels[n];
        b.Row = row, b.Col = col, b.Len = len, b.Kind = 2;
        InputFields.BevelCount = std::max(InputFields.BevelCount, n);
        // Unlike the numbered edits, a combo is taken from the free ones at each call. A test that
        // calls this repeatedly for one field has to release the combo in between.
        b.SpecialNdx = TakeFreeCombo();
        auto* c = qobject_cast<pf::TIncComboBox*>(form->Component(b.SpecialNdx));
        c->setParent(DEForm.DEPanels[1]);
        pf::TStringList items;
        items.Add("ABC");
        c->SetItems(items);
        c->SetMaxLength(len);
        // The text is put in without marking the combo as modified; the mode 1 test relies on
        // that.
        c->SetTextQuietly(text);
        c->setGeometry(col * 9, row * 20, len * 9 + 20, 20);
        c->show();
        return c;
    }
    static QColor Base(const QWidget* w) { return w->palette().color(QPalette::Base); }

    // Created in SetUp and deleted in TearDown.
    TGUIform* main = nullptr;
    // Not owned; it points at the port held by SessionPorts and is of no use once the session
    // ports are reset.
    FakeSerialPort* port = nullptr;
    std::unique_ptr<TDataEntryForm> form;
    // Names of the routines reported to the not-yet-built observer, in the order they were
    // reached.
    std::vector<std::string> reached;
};

// ---- SendUpdates: the text for each host type --------------------------------------------------------

TEST_F(FieldSendTest, TheFieldsTextIsShapedForTheHostType)
{
    // One row is a complete setting: field, host cursor, host type and switches, followed by the
    // exact bytes and the byte count the send must leave behind.
    struct TCase
    {
        const char* Name;
        int Kind;  // 0 plain edit, 2 combo
        std::string Text;
        int CursorCol;  // the field starts at column 11 and is 10 long
        int AppType;
        bool ProgressNT, Pad, AutoAdvance, Hanvor1, Nalder, InvertCase, Yorvin;
        std::string Sent;
        int Expected;  // ExpectedByteCount afterwards (it starts at 77)
    };
    // Cursor column 14 means three characters of the field are already passed, so HELLO goes out
    // as LO. Padding fills up to the field's end: LO and five blanks make the remaining seven. The
    // expected count is then the whole field, 10, while without padding it is the number of text
    // characters sent, 2. Control bytes are not counted: the Progress prefix and the combo's
    // carriage return leave ABC at 3, and the Yorvin form does not touch the count at all. The
    // Progress rows send the whole text from its first character wherever the cursor stands.
    const TCase cases[] = {
        {"plain", 0, "HELLO", 11, 0, false, false, true, false, false, false, false, "HELLO", 5},
        {"padded", 0, "HELLO", 11, 0, false, true, true, false, false, false, false, "HELLO     ", 10},
        {"Unibol is never padded", 0, "HELLO", 11, 2, false, true, true, false, false, false, false, "HELLO",
         5},
        {"cursor 3 in, padded to 7", 0, "HELLO", 14, 0, false, true, true, false, false, false, false,
         "LO     ", 10},
        {"cursor 3 in", 0, "HELLO", 14, 0, false, false, true, false, false, false, false, "LO", 2},
        {"cursor past the text", 0, "AB", 15, 0, false, false, true, false, false, false, false, "", 0},
        {"Progress", 0, "ABC", 14, 3, false, true, true, false, false, false, false,
         "\x1b" + Left +
             "\x1a"
             "ABC",
         3},
        {"ProgressNT, cursor 2 in", 0, "ABC", 13, 3, true, true, true, false, false, false, false,
         Left + Left +
             "\x1a"
             "ABC",
         3},
        {"ProgressNT at the start", 0, "ABC", 11, 3, true, false, true, false, false, false, false,
         "\x1a"
         "ABC",
         3},
        {"Yorvin", 0, "HELLO", 14, 0, false, true, true, false, false, false, true, "\x15HELLO", 77},
        {"case swapped", 0, "HeLLo1-z", 11, 0, false, false, true, false, false, true, false, "hEllO1-Z", 8},
        {"Nalder date", 0, "01/02/99", 11, 0, false, true, true, false, true, false, false, "010299", 6},
        {"Nalder pads other text", 0, "HELLO", 11, 2, false, true, true, false, true, false, false,
         "HELLO     ", 10},
        {"Nalder unpadded", 0, "HELLO", 11, 0, false, false, true, false, true, false, false, "HELLO", 5},
        {"combo short: CR", 2, "ABC", 11, 0, false, false, true, false, false, false, false, "ABC\r", 3},
        {"combo full: no CR", 2, "ABCDEFGHIJ", 11, 0, false, false, true, false, false, false, false,
         "ABCDEFGHIJ", 10},
        {"combo full, no auto-advance", 2, "ABCDEFGHIJ", 11, 0, false, false, false, false, false, false,
         false, "ABCDEFGHIJ\r", 10},
        {"combo padded fills the field", 2, "ABC", 11, 0, false, true, true, false, false, false, false,
         "ABC       ", 10},
        {"combo Progress", 2, "ABC", 11, 3, false, false, true, false, false, false, false,
         "\x1b" + Left +
             "\x1a"
             "ABC\r",
         3},
        {"combo Progress Hanvor", 2, "ABC", 11, 3, false, false, true, true, false, false, false,
         "\x1b" + Left +
             "\x1a"
             "ABC",
         3},
    };
    // Every switch a row names is written on every pass, so no row inherits a setting from the one
    // before it.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Families.AppTypeCode = c.AppType;
        Families.ProgressNT = c.ProgressNT;
        Families.Hanvor1 = c.Hanvor1;
        Families.NalderApp = c.Nalder;
        Families.Yorvinapp = c.Yorvin;
        DESettings.PadFields = c.Pad;
        TrigSettings.AutoAdvance = c.AutoAdvance;
        MainWindowSettings.InvertCaseInEditFields = c.InvertCase;
        Screen.CursorRow = 3, Screen.CursorCol = c.CursorCol;
        if (c.Kind == 0)
            EditField(1, 3, 11, 10, c.Text);
        else
            ComboField(1, 3, 11, 10, c.Text);
        InputFields.ActiveFieldNdx = 1;
        // A value none of the sends would produce, so a send that leaves the count alone can be
        // told from one that sets it.
        DataArrival.ExpectedByteCount = 77;
        TakeSent();

        EXPECT_TRUE(DESendUpdates(0, false));
        EXPECT_EQ(TakeSent(), c.Sent);
        EXPECT_EQ(DataArrival.ExpectedByteCount, c.Expected);
        EXPECT_EQ(DEFieldSend.LastSentField, 1);
        // The combo is handed back before the next row takes one. Clearing the bevel also wipes
        // its link to the pool edit, so the index is written back for later rows that use field 1
        // again.
        if (c.Kind == 2) {
            HideBevel(1);
            InputFields.Bevels[1] = tBevels{};
            InputFields.Bevels[1].EditNdx = form->ComponentIndex(form->PoolEdit(1));
        }
    }
}

// What may go out is the field's length less the characters the cursor has passed. For the
// twelve-letter text with the cursor at column 14 that is 10 - 3 = 7, giving DEFGHIJ. A cursor
// left of the field counts as none passed: at column 8 the text still starts with its first letter
// and padding ends at 10, not 13.
TEST_F(FieldSendTest, NeverMoreThanTheFieldGoesOutAndPaddingStopsAtItsEnd)
{
    struct TCase
    {
        const char* Name;
        std::string Text;
        int CursorCol;
        bool Pad;
        std::string Sent;
        int Expected;
    };
    // The host may let an edit hold more than its field (unlimited edit lengths).
    const TCase cases[] = {
        {"longer than the field", "ABCDEFGHIJKL", 11, false, "ABCDEFGHIJ", 10},
        {"longer, padded", "ABCDEFGHIJKL", 11, true, "ABCDEFGHIJ", 10},
        {"longer, cursor 3 in", "ABCDEFGHIJKL", 14, false, "DEFGHIJ", 7},
        {"cursor left of the field, padded", "HELLO", 8, true, "HELLO     ", 10},
        {"cursor left of the field, longer", "ABCDEFGHIJKL", 8, true, "ABCDEFGHIJ", 10},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        DESettings.PadFields = c.Pad;
        Screen.CursorRow = 3, Screen.CursorCol = c.CursorCol;
        QLineEdit* e = EditField(1, 3, 11, 10, "");
        // EditField has limited the edit to the field's 10 characters. The limit is lifted before
        // the text is set, or the edit itself would do the cutting and the send would not be
        // tested.
        e->setMaxLength(32767);
        e->setText(QString::fromStdString(c.Text));
        InputFields.ActiveFieldNdx = 1;
        TakeSent();
        EXPECT_TRUE(SendUpdates(0, false));
        EXPECT_EQ(TakeSent(), c.Sent);
        EXPECT_EQ(DataArrival.ExpectedByteCount, c.Expected);
    }

    // The same for the Progress type and a combo whose text came from the host.
    Families.AppTypeCode = 3;
    // Back to the field's first column, because the last row above left the cursor at 8.
    Screen.CursorCol = 11;
    EditField(1, 3, 11, 10, "")->setMaxLength(32767);
    form->PoolEdit(1)->setText("ABCDEFGHIJKL");
    EXPECT_TRUE(SendUpdates(0, false));
    EXPECT_EQ(TakeSent(), "\x1b" + Left +
                              "\x1a"
                              "ABCDEFGHIJ");
    Families.AppTypeCode = 0;
    pf::TIncComboBox* combo = ComboField(2, 5, 11, 4, "");
    // ComboField set a limit of 4. It is changed before the seven letters go in, so that the cut
    // to ABCD is the work of the send.
    combo->SetMaxLength(0);
    combo->SetTextQuietly("ABCDEFG");
    InputFields.ActiveFieldNdx = 2;
    EXPECT_TRUE(SendUpdates(0, false));
    EXPECT_EQ(TakeSent(), "ABCD");
}

TEST_F(FieldSendTest, TheBackupCheckSendsThePassedCharactersAgainWhenTheHostHasOthers)
{
    ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 80));
    // The sequence moves the terminal's cursor to row 3, column 11 and writes the ten letters
    // there, so the terminal's buffer holds the same field as the fixture's screen text.
    const std::string screen = "\x1b[3;11HABCDEFGHIJ";
    Terminal1.Buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(screen.data()), screen.size());
    Families.WyndSwitch = true;
    AppSwitches.BackupInField = "<LEFT>";
    AppSwitches.BackupInFieldSet = true;
    DESettings.PadFields = true;
    // Three characters in, so ABC on the host's screen is what the first three characters of the
    // edit are compared with.
    Screen.CursorRow = 3, Screen.CursorCol = 14;
    struct TCase
    {
        const char* Name;
        std::string Text;
        std::string Sent;
    };
    // With ABCxyz the passed part matches and just the rest goes out: xyz and four blanks fill the
    // remaining seven places. With ZZZxyz three Lefts bring the cursor back to column 11 and the
    // whole text follows, padded to ten. AB has no third character to compare, so it takes the
    // second path as well.
    const TCase cases[] = {
        {"the host has the same first characters", "ABCxyz", "xyz    "},
        {"the host has others: back over them, then all", "ZZZxyz", Left + Left + Left + "ZZZxyz    "},
        {"an edit shorter than the passed part counts as different", "AB", Left + Left + Left + "AB        "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EditField(1, 3, 11, 10, c.Text);
        InputFields.ActiveFieldNdx = 1;
        TakeSent();
        EXPECT_TRUE(SendUpdates(0, false));
        EXPECT_EQ(TakeSent(), c.Sent);
        // The count is the full field in all three rows: the padded length is expected whether
        // seven or ten characters went out, and the Lefts are not part of it.
        EXPECT_EQ(DataArrival.ExpectedByteCount, 10);
    }
    // The log keeps the lines of all three rows, so one check after the loop is enough. The text
    // xyz belongs to the first row, where the passed part is left out.
    EXPECT_TRUE(Logged("CharsAlreadyInField=3"));
    EXPECT_TRUE(Logged("3TEdit.1=xyz"));
    EXPECT_TRUE(Logged("BackupInField"));
}

// ---- SendUpdates: when it sends, and its bookkeeping --------------------------------------------------

TEST_F(FieldSendTest, ModeOneSendsOnlyAModifiedFieldAndEverySendClearsTheFlag)
{
    QLineEdit* e = EditField(1, 3, 11, 10, "HELLO");
    Screen.CursorRow = 3, Screen.CursorCol = 11;
    InputFields.ActiveFieldNdx = 1;
    // Set so that its removal can be seen; the first send below clears it although it sends
    // nothing.
    e->setToolTip("hint");

    EXPECT_FALSE(SendUpdates(1, false));
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(Logged("SendUpdates-ifModified"));
    EXPECT_TRUE(e->toolTip().isEmpty()) << "the hint goes even when nothing is sent";

    // Stands in for typing: setText had left the flag off, which is why the first mode 1 call
    // returned false.
    e->setModified(true);
    EXPECT_TRUE(SendUpdates(1, false));
    EXPECT_EQ(TakeSent(), "HELLO");
    EXPECT_FALSE(e->isModified());
    EXPECT_TRUE(Logged("1.Modified:=F"));
    EXPECT_FALSE(SendUpdates(1, false)) << "sent once, it is no longer modified";
    EXPECT_EQ(TakeSent(), "");

    // Mode 0 ignores the flag, which the send above has just cleared.
    EXPECT_TRUE(SendUpdates(0, false));
    EXPECT_EQ(TakeSent(), "HELLO");
    EXPECT_TRUE(Logged("SendUpdates-Always"));

    // A combo the same way: its typed text marks it modified.
    pf::TIncComboBox* c = ComboField(2, 5, 11, 10, "ABC");
    InputFields.ActiveFieldNdx = 2;
    EXPECT_FALSE(SendUpdates(1, false));
    // The flag that counts for a combo is that of the line edit inside it, and the send clears it
    // in the same place.
    c->lineEdit()->setModified(true);
    EXPECT_TRUE(SendUpdates(1, false));
    EXPECT_EQ(TakeSent(), "ABC\r");
    EXPECT_FALSE(c->lineEdit()->isModified());
}

TEST_F(FieldSendTest, NothingIsSentWithoutAnActiveFieldOrForADateFieldWithoutItsControl)
{
    EditField(1, 3, 11, 10, "HELLO");
    // 0 is no field, 2 is a number this test has not set up, and -1 is below the range; all must
    // be turned down before any field data is used.
    for (int active : {0, 2, -1}) {
        InputFields.ActiveFieldNdx = active;
        EXPECT_FALSE(SendUpdates(0, false)) << active;
    }
    InputFields.ActiveFieldNdx = 1;
    InputFields.Bevels[1].Kind = 3;  // a date field whose control is gone
    EXPECT_FALSE(SendUpdates(0, false));
    EXPECT_EQ(TakeSent(), "");
    // A refused send must not be remembered as one that happened, so the last sent field stays at
    // its starting value.
    EXPECT_EQ(DEFieldSend.LastSentField, 0);
    EXPECT_TRUE(Reached("TCDEForm.Visible")) << "a visible custom form in front would send instead";
}

// A date field sends the date its control shows, as a combo sends its value: a character-mode host has
// no other way to learn a date picked in the control's calendar (the demo host's date field shows it).
TEST_F(FieldSendTest, ADateFieldSendsTheDateItsControlShows)
{
    EditField(1, 3, 11, 10, "");
    // The form is the Qt parent, but the unique_ptr deletes the control at the end of the test.
    // That is before TearDown destroys the form, and a deleted child leaves its parent's list, so
    // it is not deleted twice.
    auto date = std::make_unique<pf::TDateEdit>(form.get());
    ASSERT_TRUE(date->SetText("03/15/2024"));
    tBevels& b = InputFields.Bevels[1];
    b.Kind = 3;
    b.SpecialCtrl = date.get();
    InputFields.ActiveFieldNdx = 1;
    EXPECT_FALSE(SendUpdates(1, false)) << "mode 1: not changed by the user";
    EXPECT_TRUE(SendUpdates(0, false));
    EXPECT_EQ(TakeSent(), "03/15/2024");
    EXPECT_EQ(DataArrival.ExpectedByteCount, 10);
    // The field's pointer is cleared while the control still exists; otherwise the record would
    // point at a deleted widget once the test body ends.
    b.Kind = 0;
    b.SpecialCtrl = nullptr;
}

TEST_F(FieldSendTest, ASendAsksForTheFieldAgainAfterTheReActivationDelay)
{
    EditField(1, 3, 11, 10, "HELLO");
    Screen.CursorRow = 3, Screen.CursorCol = 11;
    InputFields.ActiveFieldNdx = 1;
    EXPECT_TRUE(SendUpdates(0, false));
    EXPECT_FALSE(Pending.ReActivateFieldPending) << "no delay: no re-activation";

    // The due time is the moment of the send plus this delay. That moment is not known exactly, so
    // the clock is read before and after the call and the due time must lie between the two
    // readings plus 2000.
    FamilySettings.ReActivateFieldDelay = 2000;
    const double before = ElapsedSinceFirstCall();
    EXPECT_TRUE(SendUpdates(0, false));
    const double after = ElapsedSinceFirstCall();
    EXPECT_TRUE(Pending.ReActivateFieldPending);
    EXPECT_EQ(Pending.ReActivateFieldIndex, 1);
    EXPECT_GE(Pending.ReActivateFieldDue, before + 2000);
    EXPECT_LE(Pending.ReActivateFieldDue, after + 2000);
}

TEST_F(FieldSendTest, APasswordFieldsTextNeverReachesTheLog)
{
    // The port keeps its own trace besides the text log, and the password must be absent from
    // both.
    port->Trace().SetLogFileName(AppPath("port.log"));
    // A password field is known by its edit's masked echo, or by the field's password character.
    for (const bool byEcho : {true, false}) {
        SCOPED_TRACE(byEcho);
        // Focus is moved away first, since setFocus on an edit that already has it would raise no
        // enter event in the second pass.
        form->CursorRestingPlace->setFocus();
        QLineEdit* e = EditField(1, 3, 11, 10, "SECRET99");
        e->setEchoMode(byEcho ? QLineEdit::Password : QLineEdit::Normal);
        // Exactly one of the two marks is set in each pass, so each must be enough on its own to
        // mask the text.
        InputFields.Bevels[1].PasswordChar = byEcho ? 0 : '*';
        // Two characters are passed, so CRET99 is sent and the log line has six asterisks. The
        // checks at the end look for CRET as well as SECRET because this shorter text is what the
        // send handles.
        Screen.CursorRow = 3, Screen.CursorCol = 13;
        InputFields.ActiveFieldNdx = 1;
        EXPECT_TRUE(SendUpdates(0, false));
        EXPECT_EQ(TakeSent(), "CRET99") << "the host gets the text itself";
        EXPECT_TRUE(Logged("3TEdit.1=******"));

        // The focus events' log lines too.
        DEKeys.SavedKeyStrokes = "xy";
        e->setFocus();
        EXPECT_TRUE(Logged("EditXEnter.Text=********"));
        EXPECT_TRUE(Logged("s2=**"));
        EXPECT_TRUE(Logged("s3=********"));
        EXPECT_EQ(e->text(), QString("xySECRET99"));
    }
    // Shows that at least one written entry was traced; with an empty trace the loop would check
    // nothing and still pass.
    bool traced = false;
    for (const pf::TTraceEntry& t : port->Trace().Entries())
        if (t.Type == pf::teDataWritten) {
            traced = true;
            EXPECT_EQ(t.Data.find("CRET"), std::string::npos) << "the port's trace shows asterisks";
        }
    EXPECT_TRUE(traced);
    // Read after both passes, so one search covers the lines of the sends and of the focus events
    // for either kind of password field.
    EXPECT_EQ(Log().find("SECRET"), std::string::npos);
    EXPECT_EQ(Log().find("CRET99"), std::string::npos);
    EXPECT_EQ(Log().find("xy"), std::string::npos);
}

TEST_F(FieldSendTest, EnterUpdateModeAsksTheHostForItsUpdateMode)
{
    EnterUpdateMode();
    EXPECT_EQ(TakeSent(), "\x1bOS");
}

// ---- focus enter and exit ---------------------------------------------------------------------------

TEST_F(FieldSendTest, KeysTypedBeforeTheFieldWasEnteredGoInAtTheCaret)
{
    // SelStart is the start of the selection if there is one and the caret position if not;
    // SelLength is 0 in the second case.
    struct TCase
    {
        const char* Name;
        std::string Text;
        int Caret;
        std::string Saved;
        bool Overtype, AutoSelect;
        int CursorCol;
        std::string Result;
        int SelStart, SelLength;
    };
    // In overtype, ab at caret 1 of HELLO replaces EL, giving HabLO with the caret at 3 and the
    // next character selected. At caret 4 there is just the O to replace, so abc makes the text
    // longer and nothing is left to select. Carriage returns are dropped before counting: four
    // saved characters replace two. With auto-select the edit's caret of 0 does not matter: host
    // column 14 is three in, so everything after HEL is selected and xy takes its place.
    const TCase cases[] = {
        {"insert at the start", "HELLO", 0, "ab", false, false, 11, "abHELLO", 2, 0},
        {"insert in the middle", "HELLO", 2, "ab", false, false, 11, "HEabLLO", 4, 0},
        {"overtype replaces as many", "HELLO", 1, "ab", true, false, 11, "HabLO", 3, 1},
        {"overtype past the end", "HELLO", 4, "abc", true, false, 11, "HELLabc", 7, 0},
        {"carriage returns are dropped", "HELLO", 0, "a\rb\r", true, false, 11, "abLLO", 2, 1},
        {"auto-select takes the rest from the host cursor", "HELLOWORLD", 0, "xy", false, true, 14, "HELxy",
         5, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        form->CursorRestingPlace->setFocus();
        DEKeys.InsertToggledOn = c.Overtype;
        TrigSettings.AutoSelectDataEntryField = c.AutoSelect;
        Screen.CursorRow = 3, Screen.CursorCol = c.CursorCol;
        QLineEdit* e = EditField(1, 3, 11, 10, c.Text);
        e->setCursorPosition(c.Caret);
        DEKeys.SavedKeyStrokes = c.Saved;
        // This edit holds typed text as well and must be emptied together with the saved keys, or
        // they would still show after the field has taken them.
        form->SavedKeyStrokesEdit->setText("typed");
        e->setFocus();
        // The rest of the pass is about this edit, so the test stops here if the focus went
        // elsewhere.
        ASSERT_EQ(form->focusWidget(), e);
        EXPECT_EQ(e->text().toStdString(), c.Result);
        EXPECT_EQ(e->hasSelectedText() ? e->selectionStart() : e->cursorPosition(), c.SelStart);
        EXPECT_EQ(static_cast<int>(e->selectedText().size()), c.SelLength);
        // Inserting the keys has to set the flag, because a mode 1 send skips a field that is not
        // modified.
        EXPECT_TRUE(e->isModified());
        EXPECT_EQ(DEKeys.SavedKeyStrokes, "");
        EXPECT_TRUE(form->SavedKeyStrokesEdit->text().isEmpty());
    }
    EXPECT_TRUE(Logged("1.Modified:=T"));

    // Nothing saved, or an edit of no field: the text stays.
    form->CursorRestingPlace->setFocus();
    // The same pool edit as in the loop; setting its text again cleared the modified flag, so the
    // check below is about this entry alone.
    QLineEdit* e = EditField(1, 3, 11, 10, "HELLO");
    e->setFocus();
    EXPECT_EQ(e->text(), QString("HELLO"));
    EXPECT_FALSE(e->isModified());
    form->CursorRestingPlace->setFocus();
    DEKeys.SavedKeyStrokes = "ab";
    // Pool edit 7 has no field set up for it. The keys must neither go into it nor be lost.
    QLineEdit* stray = form->PoolEdit(7);
    stray->setParent(DEForm.DEPanels[1]);
    stray->setText("OTHER");
    stray->show();
    stray->setFocus();
    EXPECT_EQ(stray->text(), QString("OTHER"));
    EXPECT_EQ(DEKeys.SavedKeyStrokes, "ab") << "kept for the next field";
}

TEST_F(FieldSendTest, EnteringAndLeavingAFieldSetsItsColourAndTheFocusedEdit)
{
    QLineEdit* e = EditField(1, 3, 11, 10, "HELLO");
    form->CursorRestingPlace->setFocus();
    e->setFocus();
    const int ndx = form->ComponentIndex(e);
    EXPECT_EQ(Base(e), TColorToQColor(DEAppearance.EditFieldHilite));
    EXPECT_EQ(DEFocus.FocusedEditIndex, ndx);
    EXPECT_TRUE(Logged("EditXEnter-" + std::to_string(ndx)));
    EXPECT_TRUE(Logged("EditXEnter.Tag=0"));
    form->CursorRestingPlace->setFocus();
    EXPECT_EQ(Base(e), TColorToQColor(DEAppearance.EditFieldNormal));
    // -1 stands for no focused edit; 0 would not do, since it could be read as an index.
    EXPECT_EQ(DEFocus.FocusedEditIndex, -1);
    EXPECT_TRUE(Logged("EditXExit-" + std::to_string(ndx)));

    // The Kelmar family marks a field by the character behind it ('!' after field 1).
    Families.KelmarSwitch = true;
    // A colour different from the two used above. The '!' stands at column 21, right behind the
    // field's columns 11 to 20, and the colour stays when the field is left, where the other
    // fields go back to the normal one.
    FamilySettings.ExclPointFieldColor = 0x123456;
    e->setFocus();
    EXPECT_EQ(Base(e), TColorToQColor(0x123456));
    form->CursorRestingPlace->setFocus();
    EXPECT_EQ(Base(e), TColorToQColor(0x123456));

    // Block mode records the field entered; whole-form mode makes it the active field.
    Families.KelmarSwitch = false;
    Families.BlockMode = true;
    TrigSettings.DEeditMode = true;
    QLineEdit* e2 = EditField(2, 5, 10, 14, "(555) 123-4567");
    // Cleared first, so that the 2 found below can only come from entering the field.
    InputFields.ActiveFieldNdx = 0;
    e2->setFocus();
    EXPECT_EQ(DEFieldFocus.BlockFieldRow, 5);
    EXPECT_EQ(DEFieldFocus.BlockFieldCol, 10);
    EXPECT_EQ(InputFields.ActiveFieldNdx, 2);
}

// ---- compound fields --------------------------------------------------------------------------------

TEST_F(FieldSendTest, TheMaskOverlayComesOnlyWhileTheHostCursorIsAtTheFirstPart)
{
    Families.WyndSwitch = true;
    SetUpCompoundFields();
    // Tag is the number stored on the edit that tells which kind of compound field it is. Stored
    // is the text without the mask's punctuation, Caret the position selected on entry, and Parts
    // the number of parts between the separators.
    struct TCase
    {
        const char* Name;
        int Tag, Col, Len;
        std::string Text;
        int CursorCol;
        bool Shown;
        const char* Stored;
        int Caret;
        int Parts;
    };
    // In 123-45-6789 from column 11 the second part starts at column 15, so a cursor there brings
    // no overlay. The phone field starts at column 10 with its parenthesis; its first digit is at
    // 11, which is why the cursor is expected there and the overlay's caret is 1 and not 0.
    const TCase cases[] = {
        {"first part", 1, 11, 11, "123-45-6789", 11, true, "123456789", 0, 3},
        {"second part", 1, 11, 11, "123-45-6789", 15, false, "", 0, 0},
        {"phone: its first part starts after the parenthesis", 3, 10, 14, "(555) 123-4567", 11, true,
         "5551234567", 1, 3},
        {"month and year", 5, 11, 7, "03/2024", 11, true, "032024", 0, 2},
        {"a zip-code half is no compound field", 999, 11, 10, "12345", 11, false, "", 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        form->CursorRestingPlace->setFocus();
        // Hidden by hand so that its state after the focus change comes from this row and not from
        // the one before.
        form->theCFMaskEdit->hide();
        QLineEdit* e = EditField(1, 3, c.Col, c.Len, c.Text);
        // The property stays on the pool edit between rows, so it is written in each of them,
        // including 999 for the row that must not get an overlay.
        e->setProperty("Tag", c.Tag);
        InputFields.ActiveFieldNdx = 1;
        Screen.CursorRow = 3, Screen.CursorCol = c.CursorCol;
        // The edit gets the focus first; its enter handling shows the overlay and passes the focus
        // on to it.
        e->setFocus();
        pf::TMaskEdit* m = form->theCFMaskEdit;
        EXPECT_EQ(!m->isHidden(), c.Shown);
        if (!c.Shown) {
            EXPECT_EQ(form->focusWidget(), e);
            // 0 means that no edit is covered. After a row with an overlay this also shows that
            // the earlier index is gone.
            EXPECT_EQ(DEKeys.CFMaskField, 0);
            continue;
        }
        EXPECT_EQ(form->focusWidget(), m);
        EXPECT_EQ(DEKeys.CFMaskField, form->ComponentIndex(e));
        EXPECT_EQ(m->StoredText().toStdString(), c.Stored);
        EXPECT_EQ(m->EditText(), e->text());
        EXPECT_EQ(m->Tag, c.Parts);
        // Both widgets need the same parent, or equal positions would not mean that one lies over
        // the other.
        EXPECT_EQ(m->parentWidget(), e->parentWidget());
        EXPECT_EQ(m->geometry().topLeft(), e->geometry().topLeft());
        EXPECT_EQ(m->width(), e->width());
        EXPECT_EQ(m->selectionStart(), c.Caret);
        EXPECT_EQ(m->selectedText().size(), 1);
        // Filling the overlay from the field must not count as typing, or leaving it untouched
        // would still cause a send.
        EXPECT_FALSE(m->isModified());
        EXPECT_TRUE(Logged("theCFMaskEdit.Show"));
    }
}

TEST_F(FieldSendTest, ACompoundFieldSendsTheMasksStoredTextAndGetsItsShownText)
{
    Families.WyndSwitch = true;
    SetUpCompoundFields();
    QLineEdit* e = EditField(1, 3, 11, 11, "123-45-6789");
    e->setProperty("Tag", 1);
    InputFields.ActiveFieldNdx = 1;
    Screen.CursorRow = 3, Screen.CursorCol = 11;
    form->CursorRestingPlace->setFocus();
    e->setFocus();
    pf::TMaskEdit* m = form->theCFMaskEdit;
    ASSERT_EQ(form->focusWidget(), m);

    // Unchanged, the overlay sends nothing, whatever the mode.
    EXPECT_FALSE(SendUpdates(0, false));
    EXPECT_EQ(TakeSent(), "");

    // Up goes back to the first part of the host's field (part count - 1 rows), then to the overlay.
    QTest::keyClick(m, Qt::Key_Up);
    const std::string up = TakeSent();
    ASSERT_GE(up.size(), 6u);
    // A field of three parts gives 3 - 1 = 2 Up sequences. Only the last six bytes are compared,
    // because other bytes may come before them.
    EXPECT_EQ(up.substr(up.size() - 6), "\x1b[A\x1b[A") << "after what the form's own key rules send";

    // With the first digit selected, 9 replaces the 1 and 8 goes over the 2, so 123-45-6789
    // becomes 983-45-6789. The hyphens are the mask's and are not sent, which leaves nine digits
    // for the text and for the count.
    m->setSelection(0, 1);
    QTest::keyClicks(m, "98");
    ASSERT_TRUE(m->isModified());
    // The covered edit is marked too, so that the checks below show the send clearing both flags;
    // one left on would make the next mode 1 send repeat the field.
    e->setModified(true);
    EXPECT_TRUE(SendUpdates(1, false));
    EXPECT_EQ(TakeSent(), "983456789");
    EXPECT_EQ(DataArrival.ExpectedByteCount, 9);
    EXPECT_FALSE(m->isModified());
    EXPECT_FALSE(e->isModified());

    // Leaving the overlay puts its shown text into the field's edit and hides it.
    form->CursorRestingPlace->setFocus();
    EXPECT_TRUE(m->isHidden());
    EXPECT_EQ(e->text(), QString("983-45-6789"));
    EXPECT_TRUE(Logged("theCFMaskEditExit"));
}

// ---- the field pop-up menu --------------------------------------------------------------------------

TEST_F(FieldSendTest, ThePopUpCommandsWorkOnTheFieldLastPressed)
{
    const std::vector<QString> captions = {"Cut", "Copy", "Paste", "Select All", "Calendar..."};
    const QList<QAction*> items = form->DEFieldPopup->actions();
    ASSERT_GE(items.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(items[i]->text(), captions[static_cast<size_t>(i)]);

    QLineEdit* e = EditField(1, 3, 11, 10, "HELLO");
    QLineEdit* other = EditField(2, 5, 11, 10, "WORLD");
    // Set directly in place of a right mouse press. The commands find their edit through this
    // component index, so the focus plays no part and the second field must stay as it is.
    DEFieldFocus.MouseDownFieldComponent = form->ComponentIndex(e);
    DEFieldFocus.MouseDownFieldNumber = 1;
    QClipboard* clip = QApplication::clipboard();

    e->setSelection(1, 3);
    form->Copy1->trigger();
    EXPECT_EQ(clip->text(), QString("ELL"));
    EXPECT_EQ(e->text(), QString("HELLO"));
    // Works on the selection the copy left in place: positions 1 to 3, ELL, go and HO remains.
    form->Cut1->trigger();
    EXPECT_EQ(clip->text(), QString("ELL"));
    EXPECT_EQ(e->text(), QString("HO"));
    EXPECT_EQ(other->text(), QString("WORLD"));
    clip->setText("xyz");
    e->setCursorPosition(1);
    form->Paste1->trigger();
    EXPECT_EQ(e->text(), QString("HxyzO"));
    form->SelectAll1->trigger();
    EXPECT_EQ(e->selectedText(), QString("HxyzO"));
    EXPECT_EQ(TakeSent(), "") << "the clipboard commands only edit";

    // In type-ahead mode a paste goes straight to the host, and a copy puts the caret where the host
    // cursor is.
    DEForm.TypeAheadMode = true;
    // Column 14 is three characters into the field, so the copy below must leave the caret at 3
    // and drop the selection.
    Screen.CursorRow = 3, Screen.CursorCol = 14;
    clip->setText("pasted");
    form->Paste1->trigger();
    EXPECT_EQ(TakeSent(), "pasted");
    // The pasted text went to the port alone; the edit is not changed as well.
    EXPECT_EQ(e->text(), QString("HxyzO"));
    e->setSelection(0, 2);
    form->Copy1->trigger();
    EXPECT_EQ(clip->text(), QString("Hx"));
    EXPECT_EQ(e->cursorPosition(), 3);
    EXPECT_FALSE(e->hasSelectedText());

    // No field pressed: nothing happens.
    DEFieldFocus.MouseDownFieldComponent = 0;
    // Switched off again so that the cut below takes the ordinary editing path and not the
    // type-ahead one.
    DEForm.TypeAheadMode = false;
    form->Cut1->trigger();
    EXPECT_EQ(e->text(), QString("HxyzO"));

    // Nor does the calendar open.
    form->Calendar1->trigger();
    // Looked up by its object name; the check for null comes before the pointer is used.
    const auto* calendar = form->findChild<QWidget*>("DateEdit1");
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isHidden());
}

// ---- the bold-label list ----------------------------------------------------------------------------

TEST_F(FieldSendTest, TheBoldLabelsAreTheEnabledBoldDropDownLabels)
{
    // Five entries, of which two qualify. The second is not bold, the third says true in small
    // letters, which does not count as True, and number 101 is past the last one read, 100. The
    // gap from 3 to 100 also shows that a missing number does not end the reading.
    WriteConfig("[Keys]\nDDEnabled1=True\nDDBold1=True\nDDLabel1=Name:\nDDLabelPosition1=Left\n"
                "DDEnabled2=True\nDDBold2=False\nDDLabel2=Amount:\n"
                "DDEnabled3=true\nDDBold3=True\nDDLabel3=Born:\n"
                "DDEnabled100=True\nDDBold100=True\nDDLabel100=Last\nDDLabelPosition100=Top\n"
                "DDEnabled101=True\nDDBold101=True\nDDLabel101=Beyond\n");
    form->LoadBoldLabelList();
    ASSERT_EQ(DEBoldLabels.size(), 2u);
    EXPECT_EQ(DEBoldLabels[0].Label, "Name:");
    EXPECT_EQ(DEBoldLabels[0].Position, "Left");
    EXPECT_EQ(DEBoldLabels[1].Label, "Last");
    EXPECT_EQ(DEBoldLabels[1].Position, "Top");
    // The labels alone are copied to the finder's settings, in the same order; the two lists must
    // stay in step.
    EXPECT_EQ(FinderSettings.BoldLabels, (std::vector<std::string>{"Name:", "Last"}));

    // The configuration is unchanged, so the empty lists come from this switch. It also shows that
    // loading again discards the earlier entries instead of adding to them.
    FinderSettings.NewDropdownModel = true;
    form->LoadBoldLabelList();
    EXPECT_TRUE(DEBoldLabels.empty());
    EXPECT_TRUE(FinderSettings.BoldLabels.empty());
}

}  // namespace
