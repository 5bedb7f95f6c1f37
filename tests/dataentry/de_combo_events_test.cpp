/*
 * Checks what the combo boxes, date controls, pop-up date editor and calculator of the data-entry
 * form do to the field under them and to the host. A value picked for the active field goes out at
 * once; one picked for another field is held in DEFocus.ComboChangePending until
 * MakeComponentActive reaches that field. Two switches decide the form in which it goes:
 * MQMsgRawMode chooses between terminal bytes and the field-leave message, and TypeAheadMode sends
 * characters directly and leaves the field's text to the host's echo. The last part tests the date
 * conversions and the zip code check without a form.
 */
#include "dataentry/input/de_combo_events.h"

#include "de_keys_test_support.h"

#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_field_kinds.h"
#include "dataentry/input/de_field_events.h"
#include "hostcmd/host_messages.h"
#include "platform/text/string_list.h"
#include "platform/widgets/calc_edit.h"
#include "platform/widgets/date_edit.h"
#include "platform/widgets/inc_combo_box.h"
#include "services/app_type.h"
#include "services/records/de_parameters.h"
#include "services/records/families.h"
#include "screen/finder_settings.h"
#include "services/special_fields.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"
#include "session/trigger_settings.h"
#include "support/dialog_recorder.h"

#include <QCalendarWidget>
#include <QMenu>

namespace {

// Builds combo and date fields on the form of the shared key fixture and resets the combo state
// before and after each test, because that state is global.
class ComboEventsTest : public KeysFixture
{
protected:
    void SetUp() override
    {
        KeysFixture::SetUp();
        ResetDEComboForTests();
        DESettings.DropDownAlways = false;
        SetKeyMap({"Left=37,14,<ESC>[D", "Right=39,14,<ESC>[C", "Up=38,14,<ESC>[A", "Down=40,14,<ESC>[B"});
        // Moving between fields is Tab forward here, so a walk to a later field shows up as "\t"
        // in the sent bytes.
        DEParameters.MoveDown = "\t";
        DEParameters.MoveUp = "\x1b[Z";
        TrigSettings.AutoAdvance = false;
        // Comes last, so that Sent() starts from nothing in each test.
        port->Sent.clear();
    }
    void TearDown() override
    {
        ResetDEComboForTests();
        // Tests change the protocol mode, the date type and the century pivot, and this puts the
        // whole record back. The base TearDown runs last, in the reverse order of SetUp.
        HostMessages = THostMessages{};
        KeysFixture::TearDown();
    }

    // Field n as a combo of the pool with its items, showing `text`.
    pf::TIncComboBox* ComboField(int n, int row, int col, int len, const std::vector<std::string>& items,
                                 const std::string& text)
    {
        // SetField writes the field's place and length first, then its record is linked to a combo
        // from the pool: SpecialNdx is the component index under which the form finds that combo
        // again.
        SetField(n, row, col, len);
        tBevels& b = InputFields.Bevels[n];
        b.Kind = 2;
        b.SpecialNdx = TakeFreeCombo();
        auto* c = qobject_cast<pf::TIncComboBox*>(form->Component(b.SpecialNdx));
        // The combo goes on display panel 1 if there is one, otherwise on the form's main panel.
        c->setParent(DEForm.DEPanels[1] ? static_cast<QWidget*>(DEForm.DEPanels[1]) : form->DEPanel);
        pf::TStringList list;
        for (const std::string& i : items)
            list.Add(i);
        {
            // Filling the list would otherwise emit change signals, which the code under test
            // could take for the user's action. The block ends with the inner scope, before the
            // combo is placed and shown.
            const QSignalBlocker quiet(c);
            c->SetItems(list);
            c->SetMaxLength(len);
            c->SetTextQuietly(text);
        }
        c->setGeometry(col * 9, row * 20, len * 9 + 20, 20);
        c->setEnabled(true);
        c->show();
        return c;
    }
    // Field n as an automatic date control.
    pf::TDateEdit* DateField(int n, int row, int col)
    {
        // Length 10 is the width of a date such as 03/15/2024. The screen text has to be set
        // before this is called, with the date at this row and column. The cast gives null when no
        // date control was made, so callers assert on the result.
        SetField(n, row, col, 10);
        DEMaps.RC2SW.Fill(1);
        Families.UseAutoDateEdits = true;
        form->CheckBevelForSpecialType(n);
        return qobject_cast<pf::TDateEdit*>(InputFields.Bevels[n].SpecialCtrl);
    }
    // The combo's list opened and closed on item `index`, as the user picks it.
    static void Pick(pf::TIncComboBox* c, int index)
    {
        // The new item is set while the list is open, so that the close compares it with the
        // remembered one.
        c->showPopup();
        c->SetItemIndex(index);
        c->hidePopup();
        QCoreApplication::processEvents();  // the close-up is queued behind the close
    }
    // Component indexes, not field numbers, are what ComboChangePending, FocusedEditIndex and
    // MouseDownFieldComponent hold.
    int Ndx(const QObject* c) const { return form->ComponentIndex(c); }

    DialogRecorder dialogs;
};

// An item is a value and a description with a semicolon between them. What is shown and sent is
// the value alone, for instance "BLUE".
const std::vector<std::string> Colours = {"RED;Red paint", "GREEN;Green paint", "BLUE;Blue paint"};

// ---- combos ---------------------------------------------------------------------------------------------

TEST_F(ComboEventsTest, AComboOfTheActiveFieldClosedOnANewItemSendsItsValueOnce)
{
    pf::TIncComboBox* c = ComboField(1, 5, 11, 6, Colours, "RED");
    // Set before the focus arrives, because entering the combo copies the current index to
    // SavedItemIndex, and a later close is judged against that.
    c->SetItemIndexQuietly(0);
    InputFields.ActiveFieldNdx = 1;
    c->setFocus(Qt::OtherFocusReason);  // entered: the selection is remembered
    QCoreApplication::processEvents();
    EXPECT_EQ(DECombo.SavedItemIndex, 0);

    Pick(c, 2);
    EXPECT_EQ(Sent(), "BLUE\r");  // a character-mode host: the field's update ends with CR
    EXPECT_TRUE(DEFieldFocus.IncComboClosedUp);
    EXPECT_EQ(DEFocus.ComboChangePending, 0);
    // The sent item becomes the remembered one, which keeps a second close on it from sending
    // again.
    EXPECT_EQ(DECombo.SavedItemIndex, 2);
    EXPECT_TRUE(Logged("IncComboXCloseUp-Current-EditField"));

    // Closed again on the same item: nothing more.
    Pick(c, 2);
    EXPECT_EQ(Sent(), "");
}

TEST_F(ComboEventsTest, AppendCRAddsACarriageReturnAfterTheSentValue)
{
    TrigSettings.AutoAdvance = true;
    Families.AppendCRtoComboBox = true;
    // Length 5 matters: GREEN has exactly five letters, so with AutoAdvance no CR of the field's
    // own is due and the one seen comes from the setting.
    pf::TIncComboBox* c = ComboField(1, 5, 11, 5, Colours, "RED");
    InputFields.ActiveFieldNdx = 1;
    // The combo is not entered here, so the remembered index is set by hand; -1 makes any item
    // count as new.
    DECombo.SavedItemIndex = -1;
    Pick(c, 1);
    // GREEN fills the field: the host moves on by itself; the setting adds its CR.
    EXPECT_EQ(Sent(), "GREEN\r");
}

TEST_F(ComboEventsTest, AComboOfAnotherFieldWaitsForTheHostCursorThenSendsItsValue)
{
    QLineEdit* e1 = EditField(1, 3, 11, 10, "ABC");
    pf::TIncComboBox* c = ComboField(2, 5, 11, 6, Colours, "RED");
    c->SetItemIndexQuietly(0);
    InputFields.ActiveFieldNdx = 1;
    // Matches the item shown, so that picking item 1 counts as a change.
    DECombo.SavedItemIndex = 0;
    (void)e1;

    Pick(c, 1);
    EXPECT_EQ(Sent(), "");
    // Nothing has been sent yet; the combo is just noted by its component index.
    EXPECT_EQ(DEFocus.ComboChangePending, Ndx(c));
    EXPECT_TRUE(Logged("IncComboXCloseUp-ComboChangePending=" + std::to_string(Ndx(c))));

    // The host cursor arrives in field 2: the value goes then.
    InputFields.ActiveFieldNdx = 2;
    // The cursor is put on the first cell of field 2 before the field is made active, as it would
    // be after a real move.
    Screen.CursorRow = 5, Screen.CursorCol = 11;
    MakeComponentActive(2);
    EXPECT_EQ(Sent(), "GREEN\r");
    EXPECT_EQ(DEFocus.ComboChangePending, 0);
}

TEST_F(ComboEventsTest, AComboClosedWithoutANewItemLeavesThePendingChangeAlone)
{
    pf::TIncComboBox* c = ComboField(1, 5, 11, 6, Colours, "RED");
    c->SetItemIndexQuietly(0);
    DECombo.SavedItemIndex = 0;
    // An arbitrary number that stands for a change waiting elsewhere. Closing on the remembered
    // item 0 must neither send nor clear it.
    DEFocus.ComboChangePending = 1234;
    InputFields.ActiveFieldNdx = 1;
    Pick(c, 0);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(DEFocus.ComboChangePending, 1234);
}

TEST_F(ComboEventsTest, EnteringTheComboOfAnotherFieldStartsAWalkThereInsteadOfOpeningIt)
{
    // Set so that the closed list at the end proves something: the combo of the active field would
    // open on entry, as the next test shows.
    DESettings.DropDownAlways = true;
    QLineEdit* e1 = EditField(1, 3, 11, 10, "ABC");
    pf::TIncComboBox* c = ComboField(2, 5, 11, 6, Colours, "RED");
    Enter(1, e1);
    e1->setText("ABCD");
    // QLineEdit::setText clears the modified flag, so the flag is set after it. Without it the
    // edit would not look like one made by the user.
    e1->setModified(true);
    port->Sent.clear();
    const QColor before = c->palette().color(QPalette::Base);

    c->setFocus(Qt::MouseFocusReason);
    // This is a field number, like EditFieldWhenClicked below, not a component index.
    EXPECT_EQ(SessionTimers.TargetEditField, 2);
    EXPECT_EQ(DEFieldFocus.EditFieldWhenClicked, 1);
    EXPECT_TRUE(Logged("2Target=2"));
    // A character-mode host: the left field's update, then the first step of the walk.
    EXPECT_EQ(Sent(), "ABCD\t");
    EXPECT_FALSE(c->DroppedDown());
    EXPECT_EQ(c->palette().color(QPalette::Base), before);
}

TEST_F(ComboEventsTest, EnteringTheActiveFieldsComboInWholeFormModeHighlightsAndOpensIt)
{
    DESettings.DropDownAlways = true;
    // In this mode no walk is needed: entering the combo makes its field the active one at once,
    // so it may be highlighted and opened.
    TrigSettings.DEeditMode = true;
    pf::TIncComboBox* c = ComboField(1, 5, 11, 6, Colours, "RED");
    c->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(InputFields.ActiveFieldNdx, 1);
    EXPECT_EQ(c->palette().color(QPalette::Base), TColorToQColor(DEAppearance.EditFieldHilite));
    EXPECT_EQ(DEFocus.FocusedEditIndex, Ndx(c));
    EXPECT_TRUE(c->DroppedDown());
    c->hidePopup();
    TrigSettings.DEeditMode = false;
}

TEST_F(ComboEventsTest, WithoutUpdateModeTheComboRefusesAndSendsNothing)
{
    HostMessages.MQMsgRawMode = false;  // the message protocol, and no field-enter message came last
    pf::TIncComboBox* c = ComboField(1, 5, 11, 6, Colours, "RED");
    c->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, QString("You need to enter Update mode first.  Click on the Update Button."));
    EXPECT_TRUE(Logged("IncComboXEnter -You need to enter Update mode first"));
    EXPECT_EQ(Sent(), "");
}

TEST_F(ComboEventsTest, UpInAClosedComboGoesToTheHost)
{
    pf::TIncComboBox* c = ComboField(1, 5, 11, 6, Colours, "RED");
    c->SetItemIndexQuietly(1);
    // Key codes are passed by reference, and 0 on return means the key was used up. 38 is Up in
    // the key map: it goes to the host, and the combo stays on item 1.
    int key = 38;
    DEIncComboXKeyDown(c, key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Sent(), "\x1b[A");
    EXPECT_EQ(c->ItemIndex(), 1);

    // Any other key marks the combo changed; function keys do not.
    DEFieldFocus.ComboBoxChanged = false;
    // 112 is F1, which leaves the flag as it was. 40 is Down and sets it. 27 is Esc, which is
    // swallowed.
    key = 112;
    DEIncComboXKeyDown(c, key);
    EXPECT_FALSE(DEFieldFocus.ComboBoxChanged);
    key = 40;
    DEIncComboXKeyDown(c, key);
    EXPECT_TRUE(DEFieldFocus.ComboBoxChanged);
    key = 27;
    DEIncComboXKeyDown(c, key);
    EXPECT_EQ(key, 0);
}

TEST_F(ComboEventsTest, InTypeAheadModeTypedCharactersGoStraightToTheHost)
{
    DEForm.TypeAheadMode = true;
    pf::TIncComboBox* c = ComboField(1, 5, 11, 6, Colours, "RED");
    InputFields.ActiveFieldNdx = 1;
    c->lineEdit()->setFocus(Qt::OtherFocusReason);
    port->Sent.clear();
    Type(c->lineEdit(), "ab");
    // The characters go out without a CR, and the combo keeps showing RED, because the text is
    // left to the host's echo.
    EXPECT_EQ(Sent(), "ab");
    EXPECT_EQ(c->Text(), "RED");
    // Tab, CR and Esc stay with the form.
    char tab = '\t';
    // The character is set to 0, so the control does not get it, and nothing is sent.
    DEIncComboXKeyPress(c, tab);
    EXPECT_EQ(tab, 0);
    EXPECT_EQ(Sent(), "");
    DEForm.TypeAheadMode = false;
}

TEST_F(ComboEventsTest, AClickInTheActiveComboMovesTheHostCursorThereInTypeAheadMode)
{
    DEForm.TypeAheadMode = true;
    pf::TIncComboBox* c = ComboField(1, 5, 11, 6, Colours, "GREEN");
    InputFields.ActiveFieldNdx = 1;
    // The target is the field's first column plus the caret position: 11 + 1 = 12, three to the
    // left of 15. In the second half it is 11 + 4 = 15, four to the right of 11.
    Screen.CursorCol = 15;
    c->SetSelection(1, 0);
    DEIncComboXClick(c);
    EXPECT_EQ(Sent(), "\x1b[D\x1b[D\x1b[D");  // column 12 from 15
    // Sending cursor keys does not move the recorded cursor by itself, so its new place is written
    // here.
    Screen.CursorCol = 11;
    c->SetSelection(4, 0);
    DEIncComboXClick(c);
    EXPECT_EQ(Sent(), "\x1b[C\x1b[C\x1b[C\x1b[C");
    DEForm.TypeAheadMode = false;
}

TEST_F(ComboEventsTest, UnderWyndOpeningAListPutsTheFocusBackOnTheActiveField)
{
    Families.WyndSwitch = true;
    QLineEdit* e1 = EditField(1, 3, 11, 10, "ABC");
    pf::TIncComboBox* c = ComboField(2, 5, 11, 6, Colours, "RED");
    Enter(1, e1);
    // The list of field 2 is refused while field 1 is active: the focus is asked back for field 1
    // and the drop-down is not recorded.
    DEIncComboXDropDown(c, 0);
    EXPECT_TRUE(Pending.ComponentActivatePending);
    EXPECT_EQ(Pending.ComponentActivateIndex, 1);
    EXPECT_FALSE(DataArrival.ComboDroppedDown);
    // Cleared by hand, so that the next check starts without a request.
    Pending.ComponentActivatePending = false;

    // The change-field prompt lets the list open.
    FinderSettings.WyndFieldsEnabled = true;
    DEIncComboXDropDown(c, 0);
    EXPECT_FALSE(Pending.ComponentActivatePending);
    FinderSettings.WyndFieldsEnabled = false;

    // With AllowView another field's list may be looked at; closing it puts the old item back.
    DECombo.AllowView = true;
    c->SetItemIndexQuietly(0);
    // Index 0 is what the close puts back after item 2 has been picked. The list could be looked
    // at, but nothing is sent.
    DECombo.SavedItemIndex = 0;
    DEIncComboXDropDown(c, 0);
    EXPECT_TRUE(DataArrival.ComboDroppedDown);
    Pick(c, 2);
    EXPECT_EQ(c->ItemIndex(), 0);
    EXPECT_TRUE(Logged("Restore-ItemIndex=0"));
    EXPECT_EQ(Sent(), "");
    Families.WyndSwitch = false;
    Pending.ComponentActivatePending = false;
}

TEST_F(ComboEventsTest, LeavingAComboGivesItsColourBackAndWithoutAllowNewItsList)
{
    Families.comboboxAllowNew = false;
    TSpecialDataEntryField def;
    // Matches the combo's Tag set below, which is how the leaving combo finds its own list.
    def.EntryNumber = 1;
    for (const std::string& i : Colours)
        def.Items.Add(i);
    SpecialFields.SpecialDataEntryFields = {def};
    pf::TIncComboBox* c = ComboField(1, 5, 11, 6, Colours, "RED");
    c->Tag = 1;
    // A fourth item that the definition does not have. Leaving the combo brings the list back to
    // three but keeps the text RED.
    c->AddItem("PINK");
    DEFocus.FocusedEditIndex = Ndx(c);
    DEIncComboXExit(c);
    EXPECT_EQ(c->ItemCount(), 3);
    EXPECT_EQ(c->Text(), "RED");
    // -1 means that no edit control has the focus.
    EXPECT_EQ(DEFocus.FocusedEditIndex, -1);
    EXPECT_EQ(c->palette().color(QPalette::Base), TColorToQColor(DEAppearance.EditFieldNormal));
    SpecialFields.SpecialDataEntryFields.clear();
    Families.comboboxAllowNew = true;
}

// ---- automatic date controls ----------------------------------------------------------------------------

TEST_F(ComboEventsTest, ADatePickedForTheActiveFieldIsSentAndForAnotherFieldWaits)
{
    // Both dates begin at column 11, on rows 5 and 7, the places given to DateField below.
    SetScreenText({"", "", "", "", "Born:     03/15/2024", "", "Due:      04/01/2024"});
    pf::TDateEdit* d1 = DateField(1, 5, 11);
    pf::TDateEdit* d2 = DateField(2, 7, 11);
    ASSERT_TRUE(d1 && d2);
    InputFields.ActiveFieldNdx = 1;
    d1->SetDate(QDate(2024, 3, 20));
    // The signal is what a pick in the calendar ends with; SetDate before it makes the control
    // show the same date.
    emit d1->DateAccepted(QDate(2024, 3, 20));
    EXPECT_EQ(Sent(), "03/20/2024\r");
    EXPECT_TRUE(Logged("AutoDateEditAcceptDate-03/20/2024"));

    d2->SetDate(QDate(2024, 5, 2));
    emit d2->DateAccepted(QDate(2024, 5, 2));
    EXPECT_EQ(Sent(), "");
    // Dates and combos share this one pending slot, and the date goes out by the same route once
    // field 2 becomes active.
    EXPECT_EQ(DEFocus.ComboChangePending, Ndx(d2));
    InputFields.ActiveFieldNdx = 2;
    Screen.CursorRow = 7, Screen.CursorCol = 11;
    MakeComponentActive(2);
    EXPECT_EQ(Sent(), "05/02/2024\r");
}

TEST_F(ComboEventsTest, InTypeAheadModeAPickedDateIsTypedToTheHost)
{
    SetScreenText({"", "", "", "", "Born:     03/15/2024"});
    pf::TDateEdit* d1 = DateField(1, 5, 11);
    ASSERT_TRUE(d1);
    DEForm.TypeAheadMode = true;
    InputFields.ActiveFieldNdx = 1;
    // The control itself is not changed here, so the text sent comes from the date in the signal.
    // It is typed without a CR.
    emit d1->DateAccepted(QDate(2025, 12, 1));
    EXPECT_EQ(Sent(), "12/01/2025");
    DEForm.TypeAheadMode = false;
}

// ---- the date editor ------------------------------------------------------------------------------------

// The date layout is the field-enter message's data type: a host with the message protocol.
TEST_F(ComboEventsTest, TheCalendarOpensOnTheFieldsDateAndWritesThePickedDateBackInItsLayout)
{
    HostMessages.MQMsgRawMode = false;
    QLineEdit* e1 = EditField(1, 3, 11, 6, "240315");
    Enter(1, e1);
    // Type 21 is year, month, day with two digits each, so "240315" reads as 03/15/2024. The pivot
    // of 50 puts year 24 in this century.
    HostMessages.FieldEnterDataType = 21;
    HostMessages.CenturyPivot = 50;
    // Tells the menu action which field it is meant for, as a mouse press on the field would.
    DEFieldFocus.MouseDownFieldComponent = Ndx(e1);
    pf::TDateEdit* editor = DEDateEdit1();
    ASSERT_TRUE(editor);
    form->findChild<QAction*>("Calendar1")->trigger();
    EXPECT_FALSE(editor->isHidden());
    EXPECT_EQ(editor->Text(), "03/15/2024");
    EXPECT_TRUE(editor->CalendarOpen());
    EXPECT_EQ(DECombo.DateTargetComponent, Ndx(e1));

    // Clicking a day in the calendar is imitated by its signal. The date is written back in the
    // field's own layout, and the focus returns to the field.
    emit editor->Calendar()->clicked(QDate(2024, 4, 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(e1->text(), QString("240402"));
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(form->focusWidget(), e1);
    // The editor's end is the field-leave message, with the field's new text.
    EXPECT_TRUE(Reached("mqFieldLeaveMsg"));
    // With the message protocol the field-leave message takes the place of terminal bytes.
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(Logged("DateEditExit"));
    HostMessages.MQMsgRawMode = true;
}

// A character-mode host sends no field-enter message, so no date layout is known: the editor opens
// empty, a picked date leaves the field's text as it was, and the field's update goes with that text.
TEST_F(ComboEventsTest, OnACharacterModeHostThePickedDateLeavesTheFieldAsItWas)
{
    // The test depends on this mode, so it stops here if the fixture should ever start in the
    // other one.
    ASSERT_TRUE(HostMessages.MQMsgRawMode);
    QLineEdit* e1 = EditField(1, 3, 11, 6, "240315");
    Enter(1, e1);
    DEFieldFocus.MouseDownFieldComponent = Ndx(e1);
    pf::TDateEdit* editor = DEDateEdit1();
    ASSERT_TRUE(editor);
    form->findChild<QAction*>("Calendar1")->trigger();
    EXPECT_FALSE(editor->isHidden());
    EXPECT_TRUE(editor->Blank()) << "no layout to read the field's date in";

    emit editor->Calendar()->clicked(QDate(2024, 4, 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(e1->text(), QString("240315"));
    EXPECT_TRUE(editor->isHidden());
    EXPECT_FALSE(Reached("mqFieldLeaveMsg"));
    EXPECT_EQ(Sent(), "240315");
}

TEST_F(ComboEventsTest, WithoutAnInitMessageTwoDigitYearsAreNineteenHundreds)
{
    QLineEdit* e1 = EditField(1, 3, 11, 6, "240315");
    HostMessages.FieldEnterDataType = 21;
    // With a pivot of 0, year 24 becomes 1924, whereas the pivot of 50 used above gives 2024.
    HostMessages.CenturyPivot = 0;
    DEFieldFocus.MouseDownFieldComponent = Ndx(e1);
    DEUseDateControl(Ndx(e1));
    EXPECT_EQ(DEDateEdit1()->Text(), "03/15/1924");
    DEDateEdit1()->hide();
}

TEST_F(ComboEventsTest, TheEditorsSitBelowTheirFieldButInsideThePanelOrOverItInPanelMode)
{
    QLineEdit* e1 = EditField(1, 3, 11, 6, "1");
    // Remembered and put back at the end, since the test switches between both modes.
    const bool subWindows = DEAppearance.UseSubWindows;
    DEAppearance.UseSubWindows = false;
    e1->setParent(form->DEPanel);
    form->DEPanel->resize(300, 200);
    // The field is in the lower right corner of a 300 by 200 panel, where nothing fits below it.
    // The calculator is moved in until its right and lower edges meet those of the panel.
    e1->setGeometry(280, 190, 30, 20);
    e1->show();
    DEFieldFocus.MouseDownFieldComponent = Ndx(e1);
    DECalculatorClick();
    pf::TCalcEdit* calc = DERxCalcEdit1();
    EXPECT_EQ(calc->parentWidget(), form->DEPanel);
    EXPECT_EQ(calc->x(), 300 - calc->width());
    EXPECT_EQ(calc->y(), 200 - calc->height());
    e1->setGeometry(20, 40, 30, 20);
    DECalculatorClick();
    // With room to spare it keeps the field's left edge and stands one row height below its top.
    EXPECT_EQ(calc->pos(), QPoint(20, 40 + DELayout.DERowHeight));

    DEAppearance.UseSubWindows = true;
    e1->setParent(DEForm.DEPanels[1]);
    e1->setGeometry(50, 60, 30, 20);
    e1->show();
    DECalculatorClick();
    EXPECT_EQ(calc->parentWidget(), DEForm.DEPanels[1]);
    // In panel mode it lies over the field, with the field's position but its own size of 76 by
    // 22.
    EXPECT_EQ(calc->geometry(), QRect(50, 60, 76, 22));
    // Closes the calculator without a result, so nothing is written to the field.
    calc->CancelCalculator();
    calc->hide();
    DEAppearance.UseSubWindows = subWindows;
}

// ---- the calculator -------------------------------------------------------------------------------------

TEST_F(ComboEventsTest, TheCalculatorsResultBecomesTheFieldsTextAndIsSentWhenTheFieldIsLeft)
{
    QLineEdit* e1 = EditField(1, 3, 11, 8, "12");
    Enter(1, e1);
    DEFieldFocus.MouseDownFieldComponent = Ndx(e1);
    form->findChild<QAction*>("Calculator")->trigger();
    pf::TCalcEdit* calc = DERxCalcEdit1();
    ASSERT_FALSE(calc->isHidden());
    EXPECT_TRUE(calc->CalculatorOpen());
    EXPECT_EQ(calc->Text(), "12");
    // The calculator starts with the field's 12, so these keys make 12 * 3 = 36. The "=" also
    // closes it and hands over the result.
    for (char k : std::string("*3="))
        calc->CalculatorKey(k);
    EXPECT_EQ(e1->text(), QString("36"));
    // The modified flag is what makes the new text go out when the field is left.
    EXPECT_TRUE(e1->isModified());
    EXPECT_TRUE(calc->isHidden());
    EXPECT_EQ(form->focusWidget(), e1);
    EXPECT_EQ(Sent(), "");  // the field goes when it is left
}

TEST_F(ComboEventsTest, InTypeAheadModeTheCalculatorsResultIsTypedToTheHost)
{
    QLineEdit* e1 = EditField(1, 3, 11, 8, "12");
    Enter(1, e1);
    DEForm.TypeAheadMode = true;
    DEFieldFocus.MouseDownFieldComponent = Ndx(e1);
    DECalculatorClick();
    pf::TCalcEdit* calc = DERxCalcEdit1();
    for (char k : std::string("+8="))
        calc->CalculatorKey(k);
    // 12 + 8. The field still holds 12 afterwards, so the second calculation starts from there: 12
    // - 2 = 10.
    EXPECT_EQ(Sent(), "20");
    EXPECT_EQ(e1->text(), QString("12"));  // the host's echo changes it

    // The Progress type: ESC and Left, then ^Z before the value.
    Families.AppTypeCode = 3;
    DECalculatorClick();
    for (char k : std::string("-2="))
        calc->CalculatorKey(k);
    // The literal is split because a hex escape takes in all hex digits that follow: joined,
    // "\x1a10" would be read as one character.
    EXPECT_EQ(Sent(), "\x1b\x1b[D\x1a" "10");
    Families.AppTypeCode = 0;
    DEForm.TypeAheadMode = false;
    calc->hide();
}

// ---- pure functions -------------------------------------------------------------------------------------

TEST(HostDateLayouts, EachDataTypeReadsAndWritesItsLayout)
{
    // Types 21 to 26 have two-digit years, 27 to 32 four-digit ones. In each half the order is
    // year first, day first, month first, without separators and then with them.
    struct Case
    {
        int Type;
        const char* Host;
        const char* Editor;
    } cases[] = {{21, "240315", "03/15/2024"},     {22, "150324", "03/15/2024"},
                 {23, "031524", "03/15/2024"},     {24, "24-03-15", "03/15/2024"},
                 {25, "15.03.24", "03/15/2024"},   {26, "03/15/24", "03/15/2024"},
                 {27, "20240315", "03/15/2024"},   {28, "15032024", "03/15/2024"},
                 {29, "03152024", "03/15/2024"},   {30, "2024-03-15", "03/15/2024"},
                 {31, "15.03.2024", "03/15/2024"}, {32, "03/15/2024", "03/15/2024"}};
    for (const Case& c : cases) {
        EXPECT_EQ(HostDateToEditorText(c.Host, c.Type, 50), c.Editor) << c.Type;
    }
    // Written back with "/" as the separator.
    const char* written[] = {"240315",   "150324",   "031524",     "24/03/15",   "15/03/24",  "03/15/24",
                             "20240315", "15032024", "03152024",   "2024/03/15", "15/03/2024", "03/15/2024"};
    // written[t - 21] pairs the first entry with type 21. The "x" is the text given back for an
    // unknown type, so it must not turn up here. Types 24, 25, 30 and 31 are read with dashes or
    // dots but come back with slashes.
    for (int t = 21; t <= 32; ++t)
        EXPECT_EQ(EditorTextToHostDate("03/15/2024", t, "x"), written[t - 21]) << t;
    // 99 is not below the pivot of 50, so the year is 1999.
    EXPECT_EQ(HostDateToEditorText("991231", 21, 50), "12/31/1999");
    EXPECT_EQ(HostDateToEditorText("AB0315", 21, 50), "");  // the two-digit year is no number
    // 0 and 33 lie outside the known types 21 to 32: reading gives an empty text, while writing,
    // below, gives back the text passed as the third argument.
    EXPECT_EQ(HostDateToEditorText("03/15/2024", 0, 50), "");
    EXPECT_EQ(HostDateToEditorText("03/15/2024", 33, 50), "");
    EXPECT_EQ(EditorTextToHostDate("03/15/2024", 20, "as it was"), "as it was");
}

TEST(AstrelDate, TheYearsLastTwoDigitsThenTheDayOfTheYear)
{
    // 31 + 29 + 1 = 61 in the leap year 2024; the same day in 2023 is 31 + 28 + 1 = 60. The day is
    // padded to three digits, as in 005.
    EXPECT_EQ(setAstreldate("03/01/2024"), "24061");
    EXPECT_EQ(setAstreldate("01/05/2009"), "09005");
    EXPECT_EQ(setAstreldate("03/01/2023"), "23060");
    EXPECT_EQ(setAstreldate("12/31/2023"), "23365");
    // If the month, day or year is not a number, or the text is empty, the answer is five zeros.
    EXPECT_EQ(setAstreldate("xx/01/2024"), "00000");
    EXPECT_EQ(setAstreldate("03/yy/2024"), "00000");
    EXPECT_EQ(setAstreldate("03/01/20zz"), "00000");
    EXPECT_EQ(setAstreldate(""), "00000");
    EXPECT_EQ(setAstreldate("13/01/2024"), "24001");  // a month above 12 counts as January
    EXPECT_EQ(setAstreldate("00/01/2024"), "24305");  // 0 counts as November
}

// Needs no form: the check looks at the screen text and the field records, which are written
// directly. BevelCount goes back to 0 so that no later test finds these fields.
class ZipCodeTest : public ::testing::Test
{
protected:
    void TearDown() override { InputFields.BevelCount = 0; }
    static void Field(int n, int row, int col, int len)
    {
        tBevels& b = InputFields.Bevels[n];
        b.Row = row, b.Col = col, b.Len = len;
    }
};

TEST_F(ZipCodeTest, FiveAndFourDigitFieldsWithOneGapCellArePairs)
{
    // The first field is always at columns 6 to 10, so a second at 12 leaves one gap cell, and one
    // at 13 leaves two. A pair needs a blank or a dash in that cell and a length of 4 behind it.
    struct Case
    {
        const char* Row;
        int SecondCol, SecondLen;
        bool Pair;
    } cases[] = {{"Zip: 12345 6789", 12, 4, true},  {"Zip: 12345-6789", 12, 4, true},
                 {"Zip: 12345/6789", 12, 4, false}, {"Zip: 12345  6789", 13, 4, false},
                 {"Zip: 12345 67890", 12, 5, false}};
    for (const Case& c : cases) {
        SetScreenText({c.Row});
        InputFields.BevelCount = 2;
        Field(1, 1, 6, 5);
        Field(2, 1, c.SecondCol, c.SecondLen);
        // Asked from either half, the answer has to be the same.
        EXPECT_EQ(DEIsWyndZipCodeField(1), c.Pair) << c.Row;
        EXPECT_EQ(DEIsWyndZipCodeField(2), c.Pair) << c.Row;
    }
    // With one field there is no partner, and 0 is not a field number.
    InputFields.BevelCount = 1;
    EXPECT_FALSE(DEIsWyndZipCodeField(1));
    EXPECT_FALSE(DEIsWyndZipCodeField(0));
}

}  // namespace

namespace {

TEST_F(ComboEventsTest, WithTheMessageProtocolAChosenValueGoesAsTheFieldLeaveMessage)
{
    HostMessages.MQMsgRawMode = false;
    pf::TIncComboBox* c = ComboField(1, 5, 11, 6, Colours, "RED");
    c->SetItemIndexQuietly(0);
    InputFields.ActiveFieldNdx = 1;
    DECombo.SavedItemIndex = 0;
    // Forgets the calls made while the field was set up, so that the field-leave message can only
    // come from the pick.
    reached.clear();
    Pick(c, 1);
    EXPECT_TRUE(Reached("mqFieldLeaveMsg"));
    EXPECT_EQ(Sent(), "") << "no terminal bytes for a protocol host";
    EXPECT_TRUE(DEFieldFocus.IncComboClosedUp);
}

}  // namespace
