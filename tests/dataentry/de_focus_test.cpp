/*
 * Checks how the data entry form moves the keyboard focus between host fields, drop-down and date
 * controls and the resting place, and how a field's control is hidden. A test lays fields over a
 * small host screen, sets the host cursor and global state, calls MakeComponentActive, ActivateCRP
 * or HideBevel, and then compares the focus widget, caret, text, colour, log and field records.
 * The functions under test work on globals such as InputFields, DEFocus, Screen and SessionTimers,
 * so the fixture resets much of this around a test and table-driven tests reset more between their
 * cases. A field has to be registered and its control shown before it is activated.
 */
#include "dataentry/input/de_focus.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_field_controls.h"
#include "dataentry/build/de_field_kinds.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/de_input_services.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/host_messages.h"
#include "platform/text/pattern.h"
#include "platform/text/string_list.h"
#include "platform/widgets/date_edit.h"
#include "services/controls/colours.h"
#include "services/logging.h"
#include "services/machine_facts.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/startup_values.h"
#include "services/screen_stack.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the focus events of the watched controls in the order they come, as "in:NAME" / "out:NAME".
class FocusRecorder : public QObject
{
public:
    // Tests clear this after their set-up moves, so that it holds just the sequence they compare.
    std::vector<std::string> Events;
    void Watch(QWidget* w, const std::string& name)
    {
        names_.push_back({w, name});
        w->installEventFilter(this);
    }

protected:
    // Qt calls a filter before the watched widget handles the event, so the recorded order is the
    // order of delivery.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            for (const auto& [w, name] : names_)
                if (w == watched)
                    Events.push_back((event->type() == QEvent::FocusIn ? "in:" : "out:") + name);
        // Returning false passes the event on; true would swallow it and the control would never
        // process its own focus change.
        return false;
    }

private:
    // The pointers serve for comparison by address and are not dereferenced here.
    std::vector<std::pair<QObject*, std::string>> names_;
};

// Builds a shown, active form over a seven-row screen and offers helpers that register a field in
// InputFields and place its control. Edits, combos and date controls go through different helpers
// because their records name the control in different members: EditNdx for an edit, SpecialNdx and
// SpecialCtrl for the others.
class FocusTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetDEFormForTests();
        ResetDEFocusForTests();
        ResetDEPaintForTests();
        ResetScreenStackForTests();
        ResetUpdateDisplayForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        // The log file is opened after the switches are set, since many assertions read that file
        // back.
        OpenLogFile();
        // EditField and ComboField place controls with the same numbers, 9 across and 20 down, so
        // a change here has to be made there too.
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
        DESettings.DropDownAlways = false;
        // The strings are rows 1 to 7. "Name:" and five blanks fill ten columns, so A stands in
        // column 11 of row 3; the amount fills columns 11 to 20 of row 5 with five leading blanks,
        // and the date begins at column 11 of row 7.
        SetScreenText(
            {"", "", "Name:     ABCDEFGHIJ", "", "Amount:        1,234", "", "Born:     03/15/2024"});
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        DESettings.DropDownAlways = false;  // the creation's settings load sets its default
        form->show();
        form->activateWindow();
        // Qt gives real keyboard focus to widgets of the active window only. Without this wait
        // hasFocus and the focus events would depend on timing, although focusWidget would already
        // answer.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Installed last, so routines reported while the form is being created do not end up in
        // the list.
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        // The observer holds a pointer to this fixture, so it is removed before the form and the
        // fixture go away.
        selvane::SetNotYetBuiltObserver({});
        // The form is destroyed while the global state it works on is still in place; the resets
        // follow.
        form.reset();
        ResetDEFormForTests();
        ResetDEFocusForTests();
        ResetLoggingForTests();
        ShellFixture::TearDown();
    }

    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    // Searches everything written to the log so far. A test that must tell one step's entries from
    // earlier ones reopens the log or searches from a remembered offset.
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
    bool Reached(const std::string& routine) const
    {
        return std::find(reached.begin(), reached.end(), routine) != reached.end();
    }

    // Writes the field's position into the table without giving it a control. Row and col are
    // counted from 1, as the host cursor is.
    static void SetField(int n, int row, int col, int len)
    {
        tBevels& b = InputFields.Bevels[n];
        b.Row = row, b.Col = col, b.Len = len;
        // The count only grows here, so a test that reuses field numbers with another kind of
        // control sets it back to 0 first.
        InputFields.BevelCount = std::max(InputFields.BevelCount, n);
    }
    // Field n as a plain edit over (row, col), shown with its text, as the field pass leaves it.
    QLineEdit* EditField(int n, int row, int col, int len, const std::string& text)
    {
        SetField(n, row, col, len);
        QLineEdit* e = form->PoolEdit(n);
        // Qt hides a widget when its parent changes, which is why the helper ends with show.
        e->setParent(DEForm.DEPanels[1]);
        e->setGeometry(col * 9, row * 20, len * 9 + 5, 20);
        e->setMaxLength(len);
        e->setText(QString::fromStdString(text));
        // QLineEdit::setText leaves the caret at the end of the text; at 0 the edit looks as if
        // nobody has been in it yet.
        e->setCursorPosition(0);
        e->show();
        return e;
    }
    // Field n as a combo of the pool showing `items`.
    pf::TIncComboBox* ComboField(int n, int row, int col, int len, const std::vector<std::string>& items,
                                 const std::string& text)
    {
        SetField(n, row, col, len);
        tBevels& b = InputFields.Bevels[n];
        // Kind is set by hand here, whereas DateField leaves the classification to the form.
        b.Kind = 2;
        // Takes a combo out of the pool. Cases that call this repeatedly have to mark the slots
        // free again, or the pool runs down.
        b.SpecialNdx = TakeFreeCombo();
        auto* c = qobject_cast<pf::TIncComboBox*>(form->Component(b.SpecialNdx));
        c->setParent(DEForm.DEPanels[1]);
        pf::TStringList list;
        for (const std::string& i : items)
            list.Add(i);
        c->SetItems(list);
        // Quiet setters fill the combo so that the preparation does not look like a change made by
        // the user.
        c->SetTextQuietly(text);
        c->setGeometry(col * 9, row * 20, len * 9 + 20, 20);
        c->show();
        return c;
    }
    // Field n as a date control over the date on its row.
    pf::TDateEdit* DateField(int n, int row, int col)
    {
        // Ten columns hold a date written as 03/15/2024.
        SetField(n, row, col, 10);
        DEMaps.RC2SW.Fill(1);
        Families.UseAutoDateEdits = true;
        // The form itself recognises the date and creates the control, so the row must show one.
        // The result is null if no date control was made.
        form->CheckBevelForSpecialType(n);
        return qobject_cast<pf::TDateEdit*>(InputFields.Bevels[n].SpecialCtrl);
    }
    // The highlight is read from the palette's Base role, the background of the text area.
    static QColor Base(const QWidget* w) { return w->palette().color(QPalette::Base); }
    static void Paint(QWidget* w, TColor colour)
    {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, TColorToQColor(colour));
        w->setPalette(pal);
    }

    std::unique_ptr<TDataEntryForm> form;
    // Names reported by the observer; loops clear it so that a case sees its own calls only.
    std::vector<std::string> reached;
};

// ---- focus placement from the host cursor ---------------------------------------------------------------

TEST_F(FocusTest, TheFieldUnderTheHostCursorGetsTheFocusTheColourAndTheCaret)
{
    EditField(1, 3, 11, 10, "ABCDEFGHIJ");
    QLineEdit* e2 = EditField(2, 5, 11, 10, "     1,234");
    e2->setCursorPosition(4);  // left from an earlier visit: not a fresh entry, the caret is kept
    Screen.CursorRow = 5, Screen.CursorCol = 11;
    // Activation stores this count. A later activation of the same field compares against it to
    // tell whether host data has arrived in between.
    DataArrival.TriggerAvailCount = 42;

    MakeComponentActive(2);
    EXPECT_EQ(form->focusWidget(), e2);
    EXPECT_TRUE(e2->hasFocus());
    EXPECT_EQ(Base(e2), TColorToQColor(DEAppearance.EditFieldHilite));
    // This holds the component index of the edit, not the field number 2, which is kept in
    // LastActivatedField.
    EXPECT_EQ(DEFocus.FocusedEditIndex, InputFields.Bevels[2].EditNdx);
    EXPECT_EQ(DEFocus.LastActivatedField, 2);
    EXPECT_EQ(DEFocus.LastTriggerCountAtActivate, 42);
    EXPECT_EQ(e2->cursorPosition(), 4);
    EXPECT_EQ(e2->text(), QString("     1,234"));  // a terminal host: the field pass's text stays
    EXPECT_TRUE(Logged("MakeComponentActive=2"));
    EXPECT_TRUE(Logged("componentIndex="));
    EXPECT_TRUE(Logged("Set_ActiveControl"));

    // The host moves on: the next field takes over.
    Screen.CursorRow = 3;
    MakeComponentActive(1);
    EXPECT_EQ(form->focusWidget(), form->PoolEdit(1));
    EXPECT_EQ(DEFocus.LastActivatedField, 1);
}

// Table of where the caret or selection lands. Offsets count from 0 within the field: host column
// 14 in a field at column 11 gives 14 - 11 = 3, and with auto-select the remaining 10 - 3 = 7
// characters are selected.
TEST_F(FocusTest, TheCaretOnEntryFollowsTheSettings)
{
    struct Case
    {
        const char* what;
        bool typeAhead;
        bool autoSelect;
        int appType;
        int field;  // 1: "ABCDEFGHIJ" at column 11; 2: "     1,234" at column 11
        int cursorCol;
        // Expected start of the selection, or the caret position where nothing is selected.
        int start;
        // Expected number of selected characters; 0 means a bare caret.
        int length;
        int cursorRow = 0;  // 0: the field's own row
    };
    const Case cases[] = {
        // The caret stands where the host cursor stands, so that typing lands where the host puts it.
        {"plain entry: the caret under the host cursor", false, false, 0, 1, 14, 3, 0},
        {"plain entry at the first column", false, false, 0, 1, 11, 0, 0},
        {"auto-select from the cursor to the end", false, true, 0, 1, 14, 3, 7},
        {"auto-select at the first column", false, true, 0, 1, 11, 0, 10},
        {"progress: a right-justified number without its blanks", false, true, 3, 2, 11, 0, 5},
        {"progress: other text keeps its length", false, true, 3, 1, 14, 0, 10},
        {"type-ahead: the caret under the host cursor", true, false, 0, 1, 16, 5, 0},
        // The host cursor outside the field: the caret at the start, whatever column the cursor has.
        {"plain entry, the host cursor on another row", false, false, 0, 1, 14, 0, 0, 5},
        {"plain entry, the host cursor past the field's end", false, false, 0, 1, 25, 0, 0},
        {"plain entry, the host cursor left of the field", false, false, 0, 2, 5, 0, 0},
    };
    // As the start-up compiles it.
    StartValues.NumberFieldPattern = pf::TPattern::Compile("[ ][ ]*[\\-]*[0-9][0-9,]*[\\.]*[0-9]*");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the preceding case left, such as LastActivatedField, which would make this
        // entry look like a return to the same field.
        ResetDEFocusForTests();
        DEForm.TypeAheadMode = c.typeAhead;
        TrigSettings.AutoSelectDataEntryField = c.autoSelect;
        Families.AppTypeCode = c.appType;
        EditField(1, 3, 11, 10, "ABCDEFGHIJ");
        EditField(2, 5, 11, 10, "     1,234");
        // The focus starts outside both fields, so that the activation really has to move it.
        form->CursorRestingPlace->setFocus();
        Screen.CursorRow = c.cursorRow != 0 ? c.cursorRow : c.field == 1 ? 3 : 5;
        Screen.CursorCol = c.cursorCol;

        MakeComponentActive(c.field);
        QLineEdit* e = form->PoolEdit(c.field);
        EXPECT_EQ(form->focusWidget(), e);
        // With a selection the caret may stand at its far end, at 10 for a selection from 3, so
        // the start is taken from the selection itself.
        const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(e->selectedText().size(), c.length);
    }
}

// Typed text survives a repeated activation unless new data has come and the host supplies field
// values by message. With a terminal host the text stays even after new data; the difference is
// that the activation then runs through instead of leaving early.
TEST_F(FocusTest, ASecondActivationWithoutHostDataKeepsWhatTheUserTyped)
{
    struct Case
    {
        const char* what;
        bool hostDataSince;
        bool protocol;
        QString text;
        bool exitEarly;
    };
    const Case cases[] = {
        {"terminal host, nothing new", false, false, "ABCDEFGHXY", true},
        {"message protocol, nothing new", false, true, "ABCDEFGHXY", true},
        {"terminal host, new data", true, false, "ABCDEFGHXY", false},
        {"message protocol, new data: the host's value", true, true, "HOST", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetDEFocusForTests();
        // The log is started afresh for each case, because the check for "exit-early" must not
        // find an entry of the case before.
        ResetLoggingForTests();
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        OpenLogFile();
        HostMessages.MQMsgRawMode = !c.protocol;
        // The trailing blanks are padding: the edit is expected to show "HOST".
        HostMessages.FieldEnterText = "HOST   ";
        QLineEdit* e = EditField(1, 3, 11, 10, "ABCDEFGHIJ");
        form->CursorRestingPlace->setFocus();
        Screen.CursorRow = 3, Screen.CursorCol = 11;
        DataArrival.TriggerAvailCount = 7;
        MakeComponentActive(1);
        ASSERT_EQ(form->focusWidget(), e);
        // The user types over the end of the field.
        if (!c.protocol) {
            ASSERT_EQ(e->text(), QString("ABCDEFGHIJ"));
        }
        // Gives every case the same starting text. It also clears the modified mark, so the later
        // isModified check proves that the key clicks set it.
        e->setText("ABCDEFGHIJ");
        e->setCursorPosition(10);
        // The field is full at its maximum length of 10, so two characters must go before "XY"
        // fits: ABCDEFGHIJ becomes ABCDEFGH and then ABCDEFGHXY.
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, "XY");
        ASSERT_TRUE(e->isModified());
        // Takes the highlight away, so finding it again proves that the second activation painted
        // it, even when it left early.
        Paint(e, DEAppearance.EditFieldNormal);
        // Going from 7 to 9 stands for host data that arrived after the first activation.
        if (c.hostDataSince) DataArrival.TriggerAvailCount = 9;

        MakeComponentActive(1);
        EXPECT_EQ(Logged("exit-early"), c.exitEarly);
        EXPECT_EQ(e->text(), c.text);
        EXPECT_EQ(Base(e), TColorToQColor(DEAppearance.EditFieldHilite));  // the colour in every case
        EXPECT_EQ(form->focusWidget(), e);
        if (c.exitEarly) {
            // The host cursor at column 11 would mean position 0; staying at 10 shows that the
            // user's caret was left alone.
            EXPECT_EQ(e->cursorPosition(), 10);
            EXPECT_EQ(DEFocus.LastTriggerCountAtActivate, 7);
        } else {
            EXPECT_EQ(DEFocus.LastTriggerCountAtActivate, 9);
        }
    }
}

// The edit receives the plain value while the log gets one mask character for each letter, six for
// "secret".
TEST_F(FocusTest, APasswordFieldsHostValueIsMaskedInTheLog)
{
    HostMessages.MQMsgRawMode = false;
    HostMessages.FieldEnterText = "secret";
    EditField(1, 3, 11, 10, "");
    InputFields.Bevels[1].PasswordChar = '*';
    MakeComponentActive(1);
    EXPECT_EQ(form->PoolEdit(1)->text(), QString("secret"));
    EXPECT_TRUE(Logged("TEdit(Components[TEditNDX]).text:=******"));
    EXPECT_FALSE(Logged("secret"));
}

// Conditions under which an activation must leave the focus on the resting place, each recognised
// by its own log text.
TEST_F(FocusTest, ActivationsThatStopBeforeTheControl)
{
    struct Case
    {
        const char* what;
        // Runs after the common set-up of the case, so it can override the cursor cell or the
        // state of the edit.
        std::function<void()> arrange;
        const char* logged;
        bool customFormAsked;
    };
    const Case cases[] = {
        {"a custom form drives the cursor", [] { SessionTimers.AutoGUInavigatingInCS = true; },
         "AutoGUInavigatingInCS:=F2", true},
        {"the Qadrik menu's cursor cell",
         [] {
             Families.QadrikMode = true;
             UpdateDisplayState.QadrikMenuShown = true;
             // Cursor cell (2, 64) is what separates this case from the next one, which keeps the
             // cursor at (5, 11) and takes another exit.
             Screen.CursorRow = 2, Screen.CursorCol = 64;
         },
         "QadrikMenuShown-DontMakeComponentActive", false},
        {"the Qadrik menu area",
         [] {
             Families.QadrikMode = true;
             UpdateDisplayState.QadrikMenuShown = true;
         },
         "InQadrikmenuArea-ignore", false},
        {"a re-activation of this field that is not due",
         [] {
             Pending.ReActivateFieldPending = true;
             Pending.ReActivateFieldIndex = 1;
             // A due time far ahead of the present clock, so the re-activation cannot fall due
             // while the test runs.
             Pending.ReActivateFieldDue = ElapsedSinceFirstCall() + 1e9;
         },
         "SkipActivate1", false},
        {"a hidden edit", [this] { form->PoolEdit(1)->hide(); }, "MakeComponentActive=1", false},
        {"a disabled edit", [this] { form->PoolEdit(1)->setEnabled(false); },
         "1MakeComponentActive-Disabled-[R:C]=[5:11]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the preceding case's arrangement. One leftover flag could stop the activation
        // earlier and hide the condition meant to be tested.
        ResetFamiliesForTests();
        ResetSessionTimersForTests();
        ResetIdleMachineForTests();
        UpdateDisplayState.QadrikMenuShown = false;
        reached.clear();
        EditField(1, 5, 11, 10, "ABCDEFGHIJ");
        // A disabled state survives EditField, which shows the edit again but does not enable it.
        form->PoolEdit(1)->setEnabled(true);
        form->CursorRestingPlace->setFocus();
        Screen.CursorRow = 5, Screen.CursorCol = 11;
        c.arrange();

        MakeComponentActive(1);
        EXPECT_EQ(form->focusWidget(), form->CursorRestingPlace);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(Reached("TCDEForm.CDENewCursorPos"), c.customFormAsked);
    }
    EXPECT_FALSE(SessionTimers.AutoGUInavigatingInCS);
}

// A waiting re-activation holds back its own field only. Activating field 1 while field 2 is
// waiting drops the request and goes ahead.
TEST_F(FocusTest, AReActivationOfAnotherFieldIsForgottenAndOneThatIsDueGoesAhead)
{
    EditField(1, 3, 11, 10, "ABCDEFGHIJ");
    EditField(2, 5, 11, 10, "ABCDEFGHIJ");
    Pending.ReActivateFieldPending = true;
    Pending.ReActivateFieldIndex = 2;
    Pending.ReActivateFieldDue = ElapsedSinceFirstCall() + 1e9;
    MakeComponentActive(1);
    EXPECT_FALSE(Pending.ReActivateFieldPending);
    EXPECT_EQ(Pending.ReActivateFieldIndex, 0);
    EXPECT_TRUE(Logged("ReActivateFieldPending:=False1"));
    EXPECT_EQ(form->focusWidget(), form->PoolEdit(1));

    Pending.ReActivateFieldPending = true;
    Pending.ReActivateFieldIndex = 2;
    Pending.ReActivateFieldDue = -1;  // its time has come
    MakeComponentActive(2);
    EXPECT_EQ(form->focusWidget(), form->PoolEdit(2));
}

TEST_F(FocusTest, AFieldIndexOutsideTheTableChangesNothing)
{
    EditField(1, 3, 11, 10, "ABCDEFGHIJ");
    form->CursorRestingPlace->setFocus();
    // The table holds one field, so 2 is the first number past its end; 0 and -3 lie below it,
    // since fields count from 1.
    for (int n : {0, -3, 2, 201}) {
        MakeComponentActive(n);
        EXPECT_EQ(form->focusWidget(), form->CursorRestingPlace);
        EXPECT_TRUE(Logged("MakeComponentActive-NoSuchField=" + std::to_string(n)));
    }
}

TEST_F(FocusTest, KeysTypedAheadAreReplayedIntoTheControlFirst)
{
    QLineEdit* e = EditField(1, 3, 11, 10, "ABCDEFGHIJ");
    TypeAhead.KeyStrokeQueuing = true;
    TypeAhead.Slots[0] = TTypeAheadSlot{1, 'A', 0};
    // One key is queued in slot 0, so the write index stands at the next free slot.
    TypeAhead.WriteNdx = 1;
    MakeComponentActive(1);
    EXPECT_TRUE(Logged("DequeueStart"));
    EXPECT_TRUE(Logged("FieldLeaveKeySent=False"));
    EXPECT_EQ(form->focusWidget(), e);
}

// ---- combo boxes and date controls -----------------------------------------------------------------------

TEST_F(FocusTest, AComboShowsTheHostsValueWithoutItsChangeHandler)
{
    struct Case
    {
        const char* what;
        bool protocol;
        // Trailing blanks are included on purpose; "NY  " must still find the item NY.
        std::string hostValue;  // the field-enter text, or the combo's own text on a terminal host
        // Expected item, counted from 0, or -1 where no item fits. The part before the semicolon
        // must match as a whole: "TX" finds item 2, but "N" does not find "NY;New York".
        int index;
        QString text;
    };
    const Case cases[] = {
        {"terminal host, an item's leading field", false, "NY  ", 1, "NY"},
        {"message protocol, an item's leading field", true, "TX", 2, "TX"},
        {"no item has it", true, "ZZ", -1, "ZZ"},
        {"a leading field only begins with it", true, "N", -1, "N"},
        {"empty", true, "   ", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->CursorRestingPlace->setFocus();
        HostMessages.MQMsgRawMode = !c.protocol;
        HostMessages.FieldEnterText = c.protocol ? c.hostValue : "unused";
        InputFields.BevelCount = 0;
        // Frees the whole pool, because ComboField takes another combo in each round.
        for (int i = 1; i <= DEComboPoolSize; ++i)
            form->IncComboSlots[i].InUse = false;
        pf::TIncComboBox* combo = ComboField(1, 3, 11, 2, {"CA;California", "NY;New York", "TX;Texas"},
                                             c.protocol ? "" : c.hostValue);
        // Starts on item 0, which no case expects, so a result of 1, 2 or -1 shows that the
        // activation chose it.
        combo->SetItemIndexQuietly(0);
        // The host's text is written again after the item has been set, so that it is what the
        // combo shows when the activation reads it.
        if (!c.protocol) combo->SetTextQuietly(c.hostValue);
        // Created after the preparation, so it counts changes made by the activation alone.
        QSignalSpy changed(combo, &pf::TIncComboBox::Changed);

        MakeComponentActive(1);
        EXPECT_EQ(combo->ItemIndex(), c.index);
        EXPECT_EQ(QString::fromStdString(combo->Text()), c.text);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(form->focusWidget(), combo);
        // For a combo the focused index is SpecialNdx, the counterpart of EditNdx for a plain
        // edit.
        EXPECT_EQ(DEFocus.FocusedEditIndex, InputFields.Bevels[1].SpecialNdx);
        EXPECT_EQ(Base(combo), TColorToQColor(DEAppearance.EditFieldHilite));
    }
}

TEST_F(FocusTest, AComboOpensItsListWhenDropDownAlwaysIsOn)
{
    // Set here, after the form exists, because creating the form loads the settings and would
    // overwrite it.
    DESettings.DropDownAlways = true;
    pf::TIncComboBox* combo = ComboField(1, 3, 11, 2, {"CA", "NY"}, "");
    QSignalSpy dropped(combo, &pf::TIncComboBox::DropDownEvent);
    MakeComponentActive(1);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toInt(), 2);
    EXPECT_TRUE(combo->DroppedDown());
    // An open popup grabs the input, so it is closed before the form is torn down.
    combo->hidePopup();
}

// A change still waiting to be sent takes precedence: the activation sends it, clears the mark and
// leaves the focus where it was. Combo and date control behave alike.
TEST_F(FocusTest, APendingComboChangeIsSentInsteadOfFocusingAgain)
{
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        reached.clear();
        form->CursorRestingPlace->setFocus();
        InputFields.BevelCount = 0;
        if (kind == 2)
            ComboField(1, 3, 11, 2, {"CA"}, "CA");
        else
            DateField(1, 7, 11);
        DEFocus.ComboChangePending = InputFields.Bevels[1].SpecialNdx;
        // Both rounds write to the same log, so the search starts at this offset and cannot find
        // the first round's entry.
        const size_t logged = Log().size();
        MakeComponentActive(1);
        EXPECT_EQ(DEFocus.ComboChangePending, 0);
        EXPECT_NE(Log().find("SendUpdates-Always", logged), std::string::npos);
        EXPECT_EQ(form->focusWidget(), form->CursorRestingPlace);
    }
}

TEST_F(FocusTest, ADateFieldGetsTheFocusAndIsVisibleOnlyWithItsControl)
{
    pf::TDateEdit* date = DateField(1, 7, 11);
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(IsBevelControlVisible(1));
    MakeComponentActive(1);
    EXPECT_EQ(form->focusWidget(), date);

    // A date field whose control is gone is not visible.
    InputFields.Bevels[1].SpecialCtrl = nullptr;
    EXPECT_FALSE(IsBevelControlVisible(1));
    // Puts the pointer back, so that the field's record matches its living control again before
    // the tear-down.
    InputFields.Bevels[1].SpecialCtrl = date;
}

TEST_F(FocusTest, IsBevelControlVisibleAsksTheControlOfTheFieldsKind)
{
    EditField(1, 3, 11, 10, "A");
    pf::TIncComboBox* combo = ComboField(2, 5, 11, 2, {"CA"}, "");
    EXPECT_TRUE(IsBevelControlVisible(1));
    EXPECT_TRUE(IsBevelControlVisible(2));
    // Field 2 now has a visible edit and a hidden combo; the answer must follow the combo, the
    // control of its kind.
    form->PoolEdit(2)->show();  // a combo field's edit does not count
    combo->hide();
    EXPECT_FALSE(IsBevelControlVisible(2));
    form->PoolEdit(1)->hide();
    EXPECT_FALSE(IsBevelControlVisible(1));
    EXPECT_FALSE(IsBevelControlVisible(0));
    EXPECT_FALSE(IsBevelControlVisible(201));
}

// ---- enter and exit when code moves the focus -------------------------------------------------------------

TEST_F(FocusTest, CodeMovesTheFocusWithExitBeforeEnter)
{
    QLineEdit* edit = EditField(1, 3, 11, 10, "ABCDEFGHIJ");
    pf::TIncComboBox* combo = ComboField(2, 5, 11, 2, {"CA"}, "CA");
    pf::TDateEdit* date = DateField(3, 7, 11);
    FocusRecorder rec;
    rec.Watch(edit, "edit");
    rec.Watch(form->CursorRestingPlace, "crp");
    // With the recorder as context object Qt drops the connection when the recorder is destroyed,
    // so signals during the tear-down cannot reach it.
    QObject::connect(combo, &pf::TIncComboBox::Entered, &rec,
                     [&rec] { rec.Events.push_back("Entered:combo"); });
    QObject::connect(combo, &pf::TIncComboBox::Exited, &rec,
                     [&rec] { rec.Events.push_back("Exited:combo"); });
    QObject::connect(date, &pf::TDateEdit::Entered, &rec, [&rec] { rec.Events.push_back("Entered:date"); });
    QObject::connect(date, &pf::TDateEdit::Exited, &rec, [&rec] { rec.Events.push_back("Exited:date"); });
    // Makes the resting place the known starting point; the events of getting there are discarded.
    ActivateCRP();
    rec.Events.clear();

    MakeComponentActive(1);
    MakeComponentActive(1);  // already focused: nothing fires
    MakeComponentActive(2);
    MakeComponentActive(3);
    ActivateCRP();
    EXPECT_EQ(rec.Events,
              (std::vector<std::string>{"out:crp", "in:edit", "out:edit", "Entered:combo", "Exited:combo",
                                        "Entered:date", "Exited:date", "in:crp"}));
}

// ---- HideBevel
// ----------------------------------------------------------------------------------------------

TEST_F(FocusTest, HidingTheFocusedEditParksTheFocusFirst)
{
    QLineEdit* edit = EditField(1, 3, 11, 10, "ABCDEFGHIJ");
    QLineEdit* other = EditField(2, 5, 11, 10, "ABCDEFGHIJ");
    MakeComponentActive(1);
    FocusRecorder rec;
    rec.Watch(edit, "edit");
    // Qt passes the focus on to another widget when the focused one is hidden. Watching a second
    // edit shows that the focus does not pass through it on the way to the resting place.
    rec.Watch(other, "other");
    rec.Watch(form->CursorRestingPlace, "crp");

    HideBevel(1);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(form->focusWidget(), form->CursorRestingPlace);
    EXPECT_EQ(rec.Events, (std::vector<std::string>{"out:edit", "in:crp"}));
    EXPECT_TRUE(Logged("ActivateCRP"));

    // An edit without the focus is only hidden.
    rec.Events.clear();
    HideBevel(2);
    EXPECT_TRUE(other->isHidden());
    EXPECT_TRUE(rec.Events.empty());
}

// A field whose edit has a Tag gives its cells back when hidden: they no longer count as field
// cells, and an area one cell wider on each side is marked for redrawing.
TEST_F(FocusTest, HidingACompoundFieldsEditHasItsCellsRedrawn)
{
    Screen.ScreenRows = 24;
    QLineEdit* edit = EditField(1, 1, 5, 3, "ABC");
    edit->setProperty("Tag", 2);
    DEFormState.PrevBevels[1] = InputFields.Bevels[1];
    // The field starts at column 5 and is 3 long, so its cells are columns 5 to 7.
    for (int c = 5; c <= 7; ++c)
        DEPaint.BevelFieldCells(1, c) = true;
    // Both planes start at 0, so a 255 found later can only come from the call below.
    Screen.LastBuiltScreenXAttribs.Fill(0);
    ScreenStack.SaveScreenXAttribs.Fill(0);

    HideBevel(1);
    EXPECT_EQ(edit->property("Tag").toInt(), 0);
    EXPECT_TRUE(Logged("XXXHideBevel=1"));
    for (int c = 5; c <= 7; ++c)
        EXPECT_FALSE(DEPaint.BevelFieldCells(1, c)) << c;
    // Rows 1 and 2 (there is no row 0), columns 4 to 8: marked in both planes, nothing outside.
    for (int r = 1; r <= 3; ++r)
        for (int c = 3; c <= 9; ++c) {
            // Row 1 and its neighbours would be rows 0 to 2, clipped to 1 and 2; columns 5 to 7
            // widen to 4 to 8. The loops go one cell further to catch marks that spill over.
            const bool inside = r <= 2 && c >= 4 && c <= 8;
            EXPECT_EQ(Screen.LastBuiltScreenXAttribs(r, c), inside ? 255 : 0) << r << "," << c;
            EXPECT_EQ(ScreenStack.SaveScreenXAttribs(r, c), inside ? 255 : 0) << r << "," << c;
        }
}

TEST_F(FocusTest, HidingAComboGivesItBackToThePool)
{
    pf::TIncComboBox* combo = ComboField(1, 3, 11, 2, {"CA", "NY"}, "");
    combo->SetItemIndexQuietly(1);
    MakeComponentActive(1);
    ASSERT_EQ(form->focusWidget(), combo);
    QSignalSpy changed(combo, &pf::TIncComboBox::Changed);
    QSignalSpy exited(combo, &pf::TIncComboBox::Exited);
    // Remembered before the call, because hiding releases the combo and the field's record need
    // not name it afterwards.
    const int ndx = InputFields.Bevels[1].SpecialNdx;

    HideBevel(1);
    EXPECT_TRUE(combo->isHidden());
    EXPECT_EQ(combo->ItemIndex(), -1);
    // The selection is dropped without a change signal; otherwise giving the combo back would look
    // like input from the user.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(exited.count(), 1);
    EXPECT_EQ(form->focusWidget(), form->CursorRestingPlace);
    for (int i = 1; i <= DEComboPoolSize; ++i)
        if (form->IncComboSlots[i].ComponentNdx == ndx) {
            EXPECT_FALSE(form->IncComboSlots[i].InUse);
        }
    // The slot is free again: the next combo field takes it.
    EXPECT_EQ(TakeFreeCombo(), ndx);
}

TEST_F(FocusTest, HidingADateFieldFreesItsControl)
{
    for (bool focused : {false, true}) {
        SCOPED_TRACE(focused);
        // The second round must not see the first one's record. Blanking it also wipes EditNdx, so
        // the next line looks up the pool edit's index again.
        InputFields.Bevels[1] = tBevels{};
        InputFields.Bevels[1].EditNdx = form->ComponentIndex(form->findChild<QLineEdit*>("Edit1"));
        // QPointer turns null when the object is destroyed, which lets the test see the deletion
        // without touching freed memory.
        QPointer<pf::TDateEdit> date = DateField(1, 7, 11);
        ASSERT_TRUE(date);
        const int ndx = InputFields.Bevels[1].SpecialNdx;
        QSignalSpy exited(date.data(), &pf::TDateEdit::Exited);
        if (focused) {
            MakeComponentActive(1);
            ASSERT_EQ(form->focusWidget(), date.data());
        }

        HideBevel(1);
        // Null directly after the call, so the control is deleted at once and not left for the
        // event loop. Pointers kept from before the call are dangling.
        EXPECT_TRUE(date.isNull());
        EXPECT_EQ(form->Component(ndx), nullptr);
        const tBevels& b = InputFields.Bevels[1];
        EXPECT_EQ(b.SpecialCtrl, nullptr);
        EXPECT_EQ(b.SpecialNdx, -1);
        EXPECT_EQ(b.Kind, 0);
        if (focused) {
            // The exit signal must still be sent while the control exists, so the focus moves away
            // before the deletion.
            EXPECT_EQ(exited.count(), 1);
            EXPECT_EQ(form->focusWidget(), form->CursorRestingPlace);
        }
    }
}

TEST_F(FocusTest, HideBevelOutsideThePoolDoesNothing)
{
    EditField(1, 3, 11, 10, "A");
    // Numbers just below and just above the pool, whose edits count from 1 to DEEditPoolSize.
    for (int n : {0, -1, DEEditPoolSize + 1})
        HideBevel(n);
    EXPECT_FALSE(form->PoolEdit(1)->isHidden());
}

// ---- the resting place
// -------------------------------------------------------------------------------------

TEST_F(FocusTest, TheRestingPlaceTakesTheFocusUnlessAClickOrTheQadrikMenuHoldsIt)
{
    struct Case
    {
        const char* what;
        int target;
        bool qadrikMenu;
        const char* logged;
        bool moves;
    };
    const Case cases[] = {
        {"nothing pending", 0, false, "ActivateCRP", true},
        {"a clicked target field", 4, false, "TargetEditField-exit1", false},
        {"the Qadrik menu", 0, true, "ActivateCRP-exit2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit* e = EditField(1, 3, 11, 10, "A");
        // The field is focused before the flags are set, since the Qadrik menu would stop this
        // activation as well.
        MakeComponentActive(1);
        SessionTimers.TargetEditField = c.target;
        Families.QadrikMode = c.qadrikMenu;
        UpdateDisplayState.QadrikMenuShown = c.qadrikMenu;
        ActivateCRP();
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(form->focusWidget(), c.moves ? form->CursorRestingPlace : e);
        // Clears the holds before the next round, whose first activation must not be stopped by
        // them.
        SessionTimers.TargetEditField = 0;
        Families.QadrikMode = false;
        UpdateDisplayState.QadrikMenuShown = false;
        form->CursorRestingPlace->setFocus();
    }
}

}  // namespace
