// The field half of the build pass: a control over every field of the screen (kind, place, size, length,
// password character, state), reconciliation with the previous pass (kept controls and their values,
// rebuilds, the full rebuild), the row strips, the combo pool running out, and password texts kept out of
// the logs and hints.
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_field_pass.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_screen_services.h"
#include "dataentry/build/de_update_display.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_input_steps.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_fields.h"
#include "hostcmd/mq_popups.h"
#include "hostcmd/mq_session_setup.h"
#include "platform/text/qt_text.h"
#include "platform/widgets/date_edit.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/controls/colours.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/compound_fields.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/startup_values.h"
#include "services/special_fields.h"
#include "session/idle_step.h"
#include "session/session_timers.h"
#include "session/trigger_settings.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the field pass against a real form without showing it. A test lays down screen text,
// records where the fields are, marks their cells and runs the pass, then reads the outcome from
// the pooled controls, the bevel records and the text log. All state lives in globals shared with
// the code under test, so both SetUp and TearDown reset it. The form exists only between the two.
class FieldPassTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, then the globals, and only then the form, so that
        // FormCreate meets clean state and the layout values set below.
        ShellFixture::SetUp();
        ResetDEFormForTests();
        ResetDEFocusForTests();
        ResetDEPaintForTests();
        ResetUpdateDisplayForTests();
        ResetmqFieldsForTests();
        ResetmqPopupsForTests();
        ResetCompoundFieldsForTests();
        ResetDEScreenFlagsForTests();
        DEFieldFocus = TDEFieldFocus{};
        LogState.LoggingEnabled = true;
        LogState.TextLogOnly = true;
        // Many checks read the log back. Tests call OpenLogFile again in mid-run to count only
        // what a later pass writes, and so rely on it starting without the earlier lines.
        OpenLogFile();
        // With 9 pixels a column and 20 a row, the expected positions in the tests can be worked
        // out by hand; the same 9 and 20 stand as literals in MainPanelSpot and in the width
        // checks.
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it has to be detached before the fixture goes;
        // doing it first also keeps the form's destruction from calling into it.
        selvane::SetNotYetBuiltObserver({});
        form.reset();
        ResetDEFormForTests();
        ResetDEFocusForTests();
        ResetDEPaintForTests();
        ResetmqFieldsForTests();
        ResetmqPopupsForTests();
        ResetCompoundFieldsForTests();
        ShellFixture::TearDown();
    }

    static void Pass() { DEReconcileAndPlaceFields(); }
    // Sets only the place and length of slot n, which counts from 1. Kind, PasswordChar and
    // HostFieldNo keep what the test or an earlier pass put there, so they may be set before or
    // after this call.
    static void Field(int n, int row, int col, int len)
    {
        tBevels& b = InputFields.Bevels[n];
        b.Row = row;
        b.Col = col;
        b.Len = len;
        // The count only grows here. A test that wants fewer fields, or a fresh start inside a
        // loop, must lower BevelCount itself.
        InputFields.BevelCount = std::max(InputFields.BevelCount, n);
    }
    // The maps as the recognisers leave them: every cell on the screen panel, the field cells marked.
    static void MapCells()
    {
        // Panel 1 is the screen panel. Filling both maps first drops the marks of earlier fields,
        // so this must be called again after a field is added or moved.
        DEMaps.RC2SW.Fill(1);
        DEMaps.FieldCells.Fill(0);
        for (int n = 1; n <= InputFields.BevelCount; ++n) {
            const tBevels& b = InputFields.Bevels[n];
            // The loop covers Col up to Col + Len - 1: a field at column 11 with length 14 marks
            // columns 11 to 24.
            for (int c = b.Col; c < b.Col + b.Len; ++c)
                DEMaps.FieldCells(b.Row, c) = 1;
        }
    }
    // A drop-down definition whose items come from an application file.
    void DropDown(const std::string& label, const std::string& position, const std::string& items,
                  int row = 0, int col = 0, const std::string& title = "")
    {
        TSpecialDataEntryField d;
        d.InUse = 1;
        d.Label = label;
        d.LabelPosition = position;
        // The number is taken before the push, so the first definition gets 1 and reads
        // combo/list1.txt. Definitions and lists are thus numbered alike from 1, and a test can
        // spoil the link by changing EntryNumber afterwards.
        d.EntryNumber = static_cast<int>(SpecialFields.SpecialDataEntryFields.size()) + 1;
        d.Delimiter = ";";
        d.SourcePath = WriteAppFile("combo/list" + std::to_string(d.EntryNumber) + ".txt", items);
        d.Row = row;
        d.Col = col;
        d.Title = title;
        SpecialFields.SpecialDataEntryFields.push_back(d);
        // The count is kept in step with the vector, because the two are separate pieces of state.
        SpecialFields.DDdefCount = static_cast<int>(SpecialFields.SpecialDataEntryFields.size());
    }

    // Field n uses slot n of the edit pool, even when a combo or date control stands in its place
    // and the edit is hidden.
    QLineEdit* Edit(int n) const { return form->PoolEdit(n); }
    TIncCombo* Combo(int n) const
    {
        // Combos are found through the component index stored in the bevel, not through the field
        // number. The cast gives null when that component is not a combo.
        return qobject_cast<TIncCombo*>(form->Component(InputFields.Bevels[n].SpecialNdx));
    }
    // The form is never shown, so isVisible would be false for every child. isHidden reports the
    // control's own state whatever its parents are, and a null control counts as not shown.
    static bool Shown(const QWidget* w) { return w && !w->isHidden(); }
    // A missing edit yields a text no test expects, so the comparison fails with a readable
    // message instead of crashing. Texts are compared in code page 437, the encoding in which the
    // tests write the screen.
    static std::string Text(const QLineEdit* e) { return e ? pf::ToCp437(e->text()) : std::string("<none>"); }

    static std::string Log() { return ReadWholeFile(TextLogFileName()); }
    static int CountLogged(const std::string& text)
    {
        const std::string log = Log();
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    static bool Logged(const std::string& text) { return CountLogged(text) > 0; }
    int Reached(const std::string& routine) const
    {
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }

    // Main-panel position of a control over (row, col), as the layout values of the pass give it.
    static QPoint MainPanelSpot(int row, int col, int rowsUp = 0)
    {
        // For row 3, column 11 this adds 10 * 9 - 3 = 87 pixels to the left offsets and 2 * 20 - 1
        // = 39 to the top ones. Both offsets are read at the time of the call, so call it after
        // the settings of the case are in place. rowsUp takes whole rows of 20 pixels off the
        // height.
        return {DEForm.DEScreenLeftOffset + DEPaint.BackgroundOffsetX + (col - 1) * 9 - 3,
                DEPaint.BackgroundOffsetY + DEForm.DEScreenTopOffset - 1 + (row - 1 - rowsUp) * 20};
    }

    std::unique_ptr<TDataEntryForm> form;
    std::vector<std::string> reached;
};

// ---- controls over the fields --------------------------------------------------------------------------

TEST_F(FieldPassTest, EveryFieldGetsItsOwnEditOverItsCells)
{
    // The blanks behind ACME LTD belong to its field: it covers columns 11 to 24, and the next
    // label starts in column 25. The expected text therefore also proves that trailing blanks are
    // dropped.
    SetScreenText(
        {"  ORDER ENTRY", "", "Customer: ACME LTD      Order: 4711  ", "", "Password: s3cret    Qty: 1"});
    Field(1, 3, 11, 14);
    Field(2, 3, 32, 6);
    Field(3, 5, 11, 8);
    Field(4, 5, 26, 1);
    // Marked before the pass, since the pass gives the edit its echo mode from this character.
    // Fields left at zero must come out with normal echo.
    InputFields.Bevels[3].PasswordChar = '*';
    MapCells();
    Pass();

    struct TExpect
    {
        int Row, Col, Len;
        const char* Text;
        bool Password;
    };
    const TExpect expect[] = {
        {3, 11, 14, "ACME LTD", false},
        {3, 32, 6, "4711", false},
        {5, 11, 8, "s3cret", true},
        {5, 26, 1, "1", false},
    };
    for (int n = 1; n <= 4; ++n) {
        const TExpect& e = expect[n - 1];
        QLineEdit* edit = Edit(n);
        ASSERT_NE(edit, nullptr) << n;
        EXPECT_EQ(InputFields.Bevels[n].Kind, 0) << n;
        EXPECT_EQ(InputFields.Bevels[n].Changed, 1) << n;
        EXPECT_TRUE(Shown(edit)) << n;
        EXPECT_EQ(edit->parentWidget(), DEForm.DEPanels[1]) << n;
        // Six pixels are added to the width of the cells, so the field of 14 cells is 14 * 9 + 6 =
        // 132 pixels wide and the field of one cell 15.
        EXPECT_EQ(edit->geometry(), QRect(MainPanelSpot(e.Row, e.Col), QSize(e.Len * 9 + 6, 20))) << n;
        EXPECT_EQ(edit->maxLength(), e.Len) << n;
        EXPECT_EQ(Text(edit), e.Text) << n;
        EXPECT_EQ(edit->cursorPosition(), 0) << n;
        EXPECT_EQ(edit->echoMode(), e.Password ? QLineEdit::Password : QLineEdit::Normal) << n;
        EXPECT_EQ(edit->property("PasswordChar").toInt(), e.Password ? '*' : 0) << n;
        EXPECT_TRUE(edit->isEnabled()) << n;
        EXPECT_EQ(edit->palette().color(QPalette::Base), TColorToQColor(DEAppearance.EditFieldNormal)) << n;
    }
    // Pool slots beyond the field count must stay hidden.
    EXPECT_FALSE(Shown(Edit(5)));
    // The pass ends by saving the count and the bevels as the previous state. The next pass
    // compares against these to decide which controls it can keep.
    EXPECT_EQ(DEFormState.BevelCountPrev, 4);
    EXPECT_EQ(DEFormState.PrevBevels[2].Col, 32);
    EXPECT_TRUE(Logged("BevelCount=4"));
}

TEST_F(FieldPassTest, TheMainPanelPlacementFollowsTheModes)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Arrange;
        // How far the mode lifts the controls, in rows, and how far it moves them left, in
        // columns. Both are fed into MainPanelSpot.
        int RowsUp;
        int ExtraColsLeft;
    };
    // The field is on row 7, so a mode that lifts by two rows puts it at (7 - 1 - 2) * 20 = 80
    // pixels instead of 120. Bracket fields start one column, 9 pixels, further left while their
    // width stays the same.
    const TCase cases[] = {
        {"plain", [] {}, 0, 0},
        {"row 1 in the title bar", [] { FinderSettings.PutDERow1inTitleBar = true; }, 1, 0},
        {"Haskin", [] { Families.HaskinSwitch = true; }, 2, 0},
        {"Hanvor", [] { Families.HanvorSwitch = true; }, 2, 0},
        {"application type 4", [] { Families.AppTypeCode = 4; }, 2, 0},
        {"bracket fields", [] { FinderSettings.EditFieldType = 3; }, 0, 1},
        {"a background image's margins",
         [] {
             // The margins need no entry in the number columns of the table, because MainPanelSpot
             // reads them from the same globals as the pass.
             DEPaint.BackgroundOffsetX = 7;
             DEPaint.BackgroundOffsetY = 5;
         },
         0, 0},
    };
    for (const TCase& c : cases) {
        ResetFamiliesForTests();
        FinderSettings.PutDERow1inTitleBar = false;
        FinderSettings.EditFieldType = 4;
        DEPaint.BackgroundOffsetX = DEPaint.BackgroundOffsetY = 0;
        // A previous count of -1 asks for the full rebuild. Without it the field, which has the
        // same place in each case, could be taken as unchanged and its control kept from the case
        // before. Other tables in these tests use the same mark.
        DEFormState.BevelCountPrev = -1;
        SetScreenText({"", "", "", "", "", "", "Name: ABC"});
        InputFields.BevelCount = 0;
        Field(1, 7, 7, 5);
        MapCells();
        c.Arrange();
        Pass();
        const QPoint spot = MainPanelSpot(7, 7 - c.ExtraColsLeft, c.RowsUp);
        EXPECT_EQ(Edit(1)->pos(), spot) << c.Name;
        EXPECT_EQ(Edit(1)->size(), QSize(5 * 9 + 6, 20)) << c.Name;
    }
}

TEST_F(FieldPassTest, RowStripsCarryTheScreenAndTheControlsStandOnThem)
{
    // With sub-windows off the controls are children of DEPanel itself and stand over the row
    // strips; the other tests mostly expect them on DEPanels[1].
    DEAppearance.UseSubWindows = false;
    FinderSettings.FirstDERow = 1;
    FinderSettings.DELastRow = 4;
    FinderSettings.EditFieldType = 3;  // bracket fields
    FinderSettings.EditFieldBracket = "[ ]";
    // Row 6 lies beyond DELastRow, so this text must be gone after the pass; strips out of range
    // are cleared, not skipped.
    form->EditRow(6)->setText("left from before");
    SetScreenText({"  STOCK", "", "Item: [ABC ]  Store: [N]", "Total"});
    Field(1, 3, 8, 4);
    MapCells();
    DropDown("Store:", "Left", "N;North\r\nS;South\r\n");
    Field(2, 3, 23, 1);
    MapCells();
    Pass();

    // The strips' own left edge is the origin for the controls, read from the form instead of
    // assumed.
    const int stripLeft = form->EditRow(1)->x();
    // Column 8 gives 7 * 9 - 2 = 61 pixels from the strip's left edge, and row 3 gives 2 * 20 - 1
    // = 39 below the top offset. The combo further down sits one pixel lower than an edit on the
    // same row.
    EXPECT_EQ(Edit(1)->geometry(),
              QRect((8 - 1) * 9 + stripLeft - 2, 2 * 20 + DEForm.DEScreenTopOffset - 1, 4 * 9 + 6, 20));
    EXPECT_EQ(Edit(1)->parentWidget(), form->DEPanel);
    ASSERT_EQ(InputFields.Bevels[2].Kind, 2);
    EXPECT_EQ(Combo(2)->pos(), QPoint((23 - 1) * 9 + stripLeft - 2, 2 * 20 + DEForm.DEScreenTopOffset));
    // Each strip shows its row, the fields' brackets blanked; the rows after DELastRow are empty.
    EXPECT_EQ(pf::ToCp437(form->EditRow(3)->text()).substr(0, 26), "Item:  ABC    Store:  N   ");
    EXPECT_EQ(pf::ToCp437(form->EditRow(4)->text()).substr(0, 5), "Total");
    // A strip in range is filled to 132 characters, however short its screen row is.
    EXPECT_EQ(form->EditRow(4)->text().size(), 132);
    EXPECT_TRUE(form->EditRow(6)->text().isEmpty());
    // After a change of fields the focus is parked on the resting place.
    EXPECT_GE(CountLogged("ReActivateFieldPending:=False2"), 1);
}

TEST_F(FieldPassTest, FieldsOfAHostPopupStandInItsSubWindowPanel)
{
    SetScreenText({});
    // The panel spans columns 10 to 40 and rows 5 to 12. Positions inside it are counted from its
    // own corner, so these numbers are taken off the field's screen place.
    DEMaps.DEPinfo[2].LeftCol = 10;
    DEMaps.DEPinfo[2].RightCol = 40;
    DEMaps.DEPinfo[2].TopRow = 5;
    DEMaps.DEPinfo[2].BottomRow = 12;
    mqPopups.Count = 1;
    // The way from field to panel has several steps: the bevel's HostFieldNo picks the host field,
    // its PopupNo picks the pop-up, and that pop-up's DEPinfoNdx picks the panel. Here pop-up 1
    // leads to panel 2.
    mqPopups.Popups[1].DEPinfoNdx = 2;
    for (int n : {1, 2, 3}) {
        InputFields.Bevels[n].HostFieldNo = n;
        mqFields.Fields[n].Unprotected = 1;
        mqFields.Fields[n].PopupNo = 1;
    }
    mqFields.Fields[3].PopupNo = 3;  // a pop-up without a panel
    Field(1, 5, 12, 40);             // on the panel's first row, longer than the panel
    Field(2, 7, 15, 6);
    Field(3, 9, 20, 4);
    MapCells();
    Pass();

    EXPECT_EQ(Edit(1)->parentWidget(), DEForm.DEPanels[2]);
    // The pass shortens the bevel itself, from 40 to 30 cells, so the width and the accepted
    // length below follow the cut value.
    EXPECT_EQ(InputFields.Bevels[1].Len, 30);
    // Column 12 is two columns inside a panel that starts at 10, hence 2 * 9. On the panel's first
    // row the control starts 2 pixels down and is 19 high instead of 20.
    EXPECT_EQ(Edit(1)->geometry(), QRect(2 * 9, 2, 30 * 9 + 6, 19));
    EXPECT_EQ(Edit(1)->maxLength(), 30);
    EXPECT_EQ(Edit(2)->parentWidget(), DEForm.DEPanels[2]);
    // Column 15 and row 7 are 5 columns and 2 rows inside the panel: x is 45, y is 2 * 20 + 1 =
    // 41.
    EXPECT_EQ(Edit(2)->geometry(), QRect(5 * 9, 2 * 20 + 1, 6 * 9 + 6, 20));
    // A pop-up number that leads to no panel is logged, and the field falls back to its ordinary
    // place on the main panel instead of being lost.
    EXPECT_TRUE(Logged("-Error-popNdx=3"));
    EXPECT_EQ(Edit(3)->parentWidget(), DEForm.DEPanels[1]);
    EXPECT_EQ(Edit(3)->pos(), MainPanelSpot(9, 20));
}

TEST_F(FieldPassTest, ProtectedFieldsAndBrowseListsDisableTheirControls)
{
    struct TCase
    {
        const char* Name;
        int HostField;
        uint8_t Unprotected;
        bool Browse;
        bool Enabled;
    };
    // Host field 0 means the field was found on the screen only, so the protection of host field 1
    // does not apply to it: the first case is enabled although Unprotected is 0.
    const TCase cases[] = {
        {"a field found on the screen", 0, 0, false, true},
        {"an unprotected host field", 1, 1, false, true},
        {"a protected host field", 1, 0, false, false},
        {"any field while a browse list is active", 0, 0, true, false},
    };
    // A colour that differs from the normal one, so the check tells the two apart. A browse list
    // gives its disabled fields this same colour.
    MqSessionSettings.mqProtectedFieldColor = 0x123456;
    for (const TCase& c : cases) {
        SetScreenText({"", "Code: AB"});
        DEFormState.BevelCountPrev = -1;
        InputFields.Bevels[1].HostFieldNo = c.HostField;
        mqFields.Fields[1].Unprotected = c.Unprotected;
        // The lengths match the two cells of the bevel, so that only protection and browsing
        // differ between the cases.
        mqFields.Fields[1].MaxLength = 2;
        mqFields.Fields[1].DisplayLength = 2;
        HostMessages.mqBrowsePopup = c.Browse ? 2 : 0;
        HostMessages.mqBrowseActive = c.Browse;
        Field(1, 2, 7, 2);
        MapCells();
        Pass();
        EXPECT_EQ(Edit(1)->isEnabled(), c.Enabled) << c.Name;
        EXPECT_EQ(Edit(1)->palette().color(QPalette::Base),
                  TColorToQColor(c.Enabled ? DEAppearance.EditFieldNormal : 0x123456))
            << c.Name;
    }
}

TEST_F(FieldPassTest, ANarrowHostFieldAcceptsItsMaximumAndShowsItsTextAsAHint)
{
    SetScreenText({"", "Street: 12 Long Road and more"});
    InputFields.Bevels[1].HostFieldNo = 4;
    // The first two values are the accepted length, 20, and the display length, 8. The control is
    // as wide as the second but takes as many characters as the first.
    mqFields.Fields[4] = TmqField{20, 8, 0, 1};
    Field(1, 2, 9, 20);
    MapCells();
    Pass();
    QLineEdit* e = Edit(1);
    // The first eight cells are "12 Long" and a blank; the blank is trimmed, which leaves seven
    // characters.
    EXPECT_EQ(Text(e), "12 Long");  // the display length of the text
    EXPECT_EQ(e->width(), 8 * 9 + 6);
    EXPECT_EQ(e->maxLength(), 20);
    EXPECT_EQ(pf::ToCp437(e->toolTip()), "12 Long");

    // The same field as a password field: no hint carries its text.
    InputFields.Bevels[1].PasswordChar = '*';
    // The field has not moved, so a full rebuild is asked for to have the new password character
    // applied and the old hint removed.
    DEFormState.BevelCountPrev = -1;
    Pass();
    EXPECT_TRUE(e->toolTip().isEmpty());
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
}

TEST_F(FieldPassTest, UnlimitedEditsAcceptMoreThanTheFieldLength)
{
    for (bool unlimited : {false, true}) {
        TrigSettings.UnlimitedCharsInEditField = unlimited;
        SetScreenText({"", "Code: "});
        DEFormState.BevelCountPrev = -1;
        Field(1, 2, 7, 3);
        MapCells();
        Pass();
        QLineEdit* e = Edit(1);
        e->clear();
        // Real key events are sent so that the edit's own length limit decides: three of the six
        // keys get in when the limit holds, and all six when it is off.
        QTest::keyClicks(e, "ABCDEF");
        EXPECT_EQ(Text(e), unlimited ? "ABCDEF" : "ABC") << unlimited;
    }
}

TEST_F(FieldPassTest, TheFieldTextIsTrimmedAndCleanedAsTheHostShowsIt)
{
    struct TCase
    {
        const char* Name;
        std::string Cells;
        std::function<void()> Arrange;
        const char* Text;
    };
    // Each text is exactly ten cells long, the length of the field. The literals with line
    // characters are split because C and D are hex digits and would otherwise be read as part of
    // the escape before them. The three line characters become three blanks, so the letters keep
    // their columns. Application type 3 strips leading blanks only from a number.
    const TCase cases[] = {
        {"trailing blanks go", "AB  CD    ", [] {}, "AB  CD"},
        {"leading blanks stay", "   1,234.5", [] {}, "   1,234.5"},
        {"a right-justified number of application type 3", "  -1,234.5", [] { Families.AppTypeCode = 3; },
         "-1,234.5"},
        {"text of application type 3 keeps its blanks", "  A 12    ", [] { Families.AppTypeCode = 3; },
         "  A 12"},
        {"line characters are blanks while they are drawn as lines",
         "AB\xC4\xC4\xB3"
         "CD   ",
         [] { StartValues.DrawBoxChars = true; }, "AB   CD"},
        {"line characters are text otherwise",
         "AB\xC4\xC4\xB3"
         "CD   ",
         [] {},
         "AB\xC4\xC4\xB3"
         "CD"},
        {"underscores are blanks when hidden", "AB__CD____", [] { AppSwitches.HideUnderscores = true; },
         "AB  CD"},
        {"underscores stay otherwise", "AB__CD____", [] { AppSwitches.HideUnderscores = false; },
         "AB__CD____"},
        {"type-ahead keeps the text as it is", "AB  CD    ", [] { DEForm.TypeAheadMode = true; },
         "AB  CD    "},
    };
    for (const TCase& c : cases) {
        // The four switches are put back before each case, so a case's arrangement cannot leak
        // into the next.
        Families.AppTypeCode = 0;
        AppSwitches.HideUnderscores = false;
        DEForm.TypeAheadMode = false;
        StartValues.DrawBoxChars = false;
        c.Arrange();
        // The label takes six columns, so the field starts in column 7. The bar in column 17
        // stands right behind it and would appear in the text if the pass read one cell too many.
        SetScreenText({"", "Field:" + c.Cells + "|"});
        DEFormState.BevelCountPrev = -1;
        Field(1, 2, 7, 10);
        MapCells();
        Pass();
        EXPECT_EQ(Text(Edit(1)), c.Text) << c.Name;
    }
}

// ---- combos ----------------------------------------------------------------------------------------------

TEST_F(FieldPassTest, AFieldWithADropDownLabelBecomesACombo)
{
    SetScreenText({"", "", "State: NY", "", "Ship:  XX"});
    // The items are given out of order on purpose: sorting must bring AK to the front. The last
    // argument holds the column titles.
    DropDown("State:", "Left", "NY;New York\r\nCA;California\r\nAK;Alaska\r\n", 0, 0, "Code;Name");
    Field(1, 3, 8, 2);
    Field(2, 5, 8, 2);
    DropDown("Ship:", "Left", "EX;Express\r\n");
    MapCells();
    Pass();

    const tBevels& b = InputFields.Bevels[1];
    ASSERT_EQ(b.Kind, 2);
    TIncCombo* combo = Combo(1);
    ASSERT_NE(combo, nullptr);
    // Combos are handed out from their own pool in the order they are needed, so the first combo
    // field gets the first one.
    EXPECT_EQ(combo, form->PoolCombo(1));
    EXPECT_TRUE(b.LabelLeft);
    EXPECT_EQ(b.LabelText, "State:");
    EXPECT_TRUE(Shown(combo));
    EXPECT_FALSE(Shown(Edit(1)));
    EXPECT_EQ(combo->parentWidget(), DEForm.DEPanels[1]);
    // A combo is 22 pixels wider than its cells where an edit is only 6 wider: two characters give
    // 40 pixels instead of 24.
    EXPECT_EQ(combo->geometry(), QRect(MainPanelSpot(3, 8), QSize(2 * 9 + 22, 20)));
    EXPECT_EQ(combo->MaxLength(), 2);
    EXPECT_EQ(combo->Titles(), "Code;Name");
    EXPECT_EQ(combo->DropDownRows(), 15);
    EXPECT_TRUE(combo->Sorted());  // application type 0
    EXPECT_FALSE(combo->ListAlignedRight());
    EXPECT_EQ(combo->Tag, 1);
    ASSERT_EQ(combo->ItemCount(), 3);
    EXPECT_EQ(combo->Item(0), "AK;Alaska");
    // The combo shows only the part before the delimiter, the code that stands in the field; the
    // whole item is compared on the next line.
    EXPECT_EQ(combo->Text(), "NY");
    EXPECT_EQ(combo->Item(combo->ItemIndex()), "NY;New York");
    EXPECT_TRUE(combo->isEnabled());
    // The selection made by the pass is no change of the user's: the change handler did not hear it.
    EXPECT_EQ(CountLogged("ComboBoxChanged:=True-1"), 0);
    // A field text that names no item is shown with no item selected.
    ASSERT_EQ(InputFields.Bevels[2].Kind, 2);
    EXPECT_EQ(Combo(2)->ItemIndex(), -1);
    EXPECT_EQ(Combo(2)->Text(), "XX");
    // What the user changes reaches the handler.
    combo->SetText("CA");
    // The count rises from 0 to 1, which proves that the handler is connected and that its silence
    // during the pass was not merely a missing link.
    EXPECT_EQ(CountLogged("ComboBoxChanged:=True-1"), 1);
}

TEST_F(FieldPassTest, ComboWidthAndListSideFollowTheSettings)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Arrange;
        int Col, Len;
        int Width;
        bool Right;
    };
    // The base width is 2 * 9 + 22 = 40. Automatic width counts the longest code, ABCDE, and gives
    // 5 * 9 + 22 = 67. Kelmar's combos get an edit's margin, 24 in all, and the single condensed
    // character gets 9 + 24 = 33.
    const TCase cases[] = {
        {"field length", [] {}, 8, 2, 2 * 9 + 22, false},
        {"a field right of column 40 opens its list to the right", [] {}, 48, 2, 2 * 9 + 22, true},
        {"automatic width from the widest item", [] { Families.comboboxAutoWidth = true; }, 8, 2, 5 * 9 + 22,
         false},
        {"Kelmar", [] { Families.KelmarSwitch = true; }, 8, 2, 2 * 9 + 6, false},
        {"a one-character field in condensed mode", [] { FinderSettings.CondensedMode = true; }, 8, 1, 9 + 24,
         false},
    };
    for (const TCase& c : cases) {
        ResetFamiliesForTests();
        FinderSettings.CondensedMode = false;
        // A new log for each case, because the check on ComboWidthInChars must not find the line
        // written by the automatic width case before it.
        OpenLogFile();
        c.Arrange();
        // Starting from no definitions keeps them from piling up and lets the numbering in
        // DropDown begin at 1 again.
        SpecialFields = TSpecialFieldsState{};
        DropDown("Code:", "Left", "AB;x\r\nABCDE;y\r\n");
        std::string row(c.Col - 1, ' ');
        // The label is put so that one blank separates it from the field. For a field in column 8
        // it takes columns 2 to 6, and column 7 stays blank.
        row.replace(c.Col - 7, 5, "Code:");
        SetScreenText({"", "", row + std::string(c.Len, 'A')});
        DEFormState.BevelCountPrev = -1;
        InputFields.BevelCount = 0;
        Field(1, 3, c.Col, c.Len);
        MapCells();
        Pass();
        ASSERT_EQ(InputFields.Bevels[1].Kind, 2) << c.Name;
        EXPECT_EQ(Combo(1)->width(), c.Width) << c.Name;
        EXPECT_EQ(Combo(1)->ListAlignedRight(), c.Right) << c.Name;
        EXPECT_EQ(Logged("ComboWidthInChars=5"), Families.comboboxAutoWidth) << c.Name;
        // Kelmar's combos show their button only while they have the focus.
        EXPECT_EQ(Combo(1)->ButtonShown(), !Families.KelmarSwitch) << c.Name;
    }
}

TEST_F(FieldPassTest, ADefinitionMatchesOnlyItsRowAndColumnAndItsLabelPlace)
{
    struct TCase
    {
        const char* Name;
        std::string Position;
        int DefRow, DefCol;
        bool Combo;
    };
    // The field stands at row 6, column 7. A zero row or column in the definition matches
    // anywhere; any other number must be equal to the field's own. When nothing matches, the field
    // gets a plain edit.
    const TCase cases[] = {
        {"any place", "Left", 0, 0, true},
        {"its row", "Left", 6, 0, true},
        {"another row", "Left", 5, 0, false},
        {"its column", "Left", 0, 7, true},
        {"another column", "Left", 0, 8, false},
        {"a label above the field it does not have", "Top", 0, 0, false},
        {"no known place", "Right", 0, 0, false},
    };
    for (const TCase& c : cases) {
        SpecialFields = TSpecialFieldsState{};
        DropDown("Code:", c.Position, "A;x\r\n", c.DefRow, c.DefCol);
        SetScreenText({"", "", "", "", "", "Code: A"});
        DEFormState.BevelCountPrev = -1;
        Field(1, 6, 7, 1);
        MapCells();
        Pass();
        EXPECT_EQ(InputFields.Bevels[1].Kind, c.Combo ? 2 : 0) << c.Name;
        EXPECT_EQ(Shown(Edit(1)), !c.Combo) << c.Name;
    }
}

TEST_F(FieldPassTest, NoComboWhileTheHostSwitchesDropDownsOffOrTheListIsUnknown)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Arrange;
    };
    // One list is loaded, so entry number 2 points past the end and -1 at none. In all three cases
    // the label does match, and only the list or the host's switch prevents the combo.
    const TCase cases[] = {
        {"the host switched drop-downs off", [] { DEScreenFlags.InhibitDropDowns = true; }},
        {"the definition names no list", [] { SpecialFields.SpecialDataEntryFields[0].EntryNumber = -1; }},
        {"the list is beyond those loaded", [] { SpecialFields.SpecialDataEntryFields[0].EntryNumber = 2; }},
    };
    for (const TCase& c : cases) {
        SpecialFields = TSpecialFieldsState{};
        DEScreenFlags.InhibitDropDowns = false;
        DropDown("Code:", "Left", "A;x\r\n");
        // Runs after DropDown because two of the cases change the definition just added.
        c.Arrange();
        SetScreenText({"", "Code: A"});
        DEFormState.BevelCountPrev = -1;
        Field(1, 2, 7, 1);
        MapCells();
        Pass();
        EXPECT_EQ(InputFields.Bevels[1].Kind, 0) << c.Name;
        EXPECT_TRUE(Shown(Edit(1))) << c.Name;
    }
}

TEST_F(FieldPassTest, TheThirtyFirstComboFieldFallsBackToAPlainEdit)
{
    DropDown("St", "Left", "NY;New York\r\n");
    std::vector<std::string> rows;
    for (int r = 1; r <= 16; ++r)
        rows.push_back("St NY   St NY");
    SetScreenText({rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], rows[8], rows[9],
                   rows[10], rows[11], rows[12], rows[13], rows[14], rows[15]});
    // Two fields a row: fields 1 and 2 are on row 1 in columns 4 and 12, and field 31 stands alone
    // in column 4 of row 16. Each has the label St before it, so all 31 ask for a combo.
    for (int n = 1; n <= 31; ++n)
        Field(n, (n + 1) / 2, n % 2 == 1 ? 4 : 12, 2);
    MapCells();
    Pass();
    for (int n = 1; n <= 30; ++n)
        ASSERT_EQ(InputFields.Bevels[n].Kind, 2) << n;
    const tBevels& b = InputFields.Bevels[31];
    EXPECT_EQ(b.Kind, 0);
    // No special control is linked to the field, and its text is shown by the ordinary edit of its
    // slot, so an exhausted pool costs only the list.
    EXPECT_EQ(b.SpecialNdx, -1);
    EXPECT_TRUE(Shown(Edit(31)));
    EXPECT_EQ(Text(Edit(31)), "NY");
    EXPECT_TRUE(Logged("NoMoreComboBoxes-PlainEdit=31"));
}

// ---- reconciliation ------------------------------------------------------------------------------------

TEST_F(FieldPassTest, ASecondPassKeepsCombosAndDateControlsAndRefreshesTheirValues)
{
    // With this switch on, the date field gets a date control, kind 3, without any definition.
    // Kind 2 is a combo and kind 0 the plain edit.
    Families.UseAutoDateEdits = true;
    DropDown("State:", "Left", "NY;New York\r\nCA;California\r\n");
    SetScreenText({"", "State: NY", "Born:  03/15/2024", "Name:  Anna"});
    Field(1, 2, 8, 2);
    Field(2, 3, 8, 10);
    Field(3, 4, 8, 10);
    MapCells();
    Pass();
    ASSERT_EQ(InputFields.Bevels[1].Kind, 2);
    ASSERT_EQ(InputFields.Bevels[2].Kind, 3);
    TIncCombo* combo = Combo(1);
    auto* date = qobject_cast<pf::TDateEdit*>(InputFields.Bevels[2].SpecialCtrl);
    ASSERT_NE(date, nullptr);
    // Taken after the first build, so that the equal count later proves that the second pass
    // created no further components.
    const int components = form->ComponentCount();
    // The item file changes: a kept combo keeps the list it was built with.
    WriteAppFile("combo/list1.txt", "TX;Texas\r\n");
    // The first pass changed every field and logged so; a new log is needed for the checks further
    // down that such lines are absent.
    OpenLogFile();

    SetScreenText({"", "State: CA", "Born:  04/16/2025", "Name:  Anna"});
    Pass();
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(InputFields.Bevels[n].Changed, 0) << n;
    EXPECT_EQ(Combo(1), combo);
    // Still the two items from the first build, although the file now holds only one.
    EXPECT_EQ(combo->ItemCount(), 2);
    EXPECT_EQ(combo->Text(), "CA");
    EXPECT_TRUE(Logged("ItemIndex=" + std::to_string(combo->ItemIndex())));
    EXPECT_TRUE(Logged("2s=CA"));
    // Refreshing a kept combo must be as silent as building it, or the host's own text would be
    // taken for a choice of the user.
    EXPECT_EQ(CountLogged("ComboBoxChanged:=True-1"), 0);
    EXPECT_EQ(InputFields.Bevels[2].SpecialCtrl, date);
    EXPECT_EQ(date->Text(), "04/16/2025");
    EXPECT_EQ(form->ComponentCount(), components);
    EXPECT_EQ(Text(Edit(3)), "Anna");
    EXPECT_TRUE(Shown(Edit(3)));
    // Nothing changed, so the focus state stays.
    EXPECT_FALSE(Logged("ReActivateFieldPending:=False2"));

    // A text that names no item is shown as it is; an empty one selects nothing.
    SetScreenText({"", "State: ZZ", "Born:  04/16/2025", "Name:  Anna"});
    Pass();
    EXPECT_TRUE(Logged("TextLow2=ZZ"));
    EXPECT_EQ(combo->Text(), "ZZ");
    SetScreenText({"", "State:   ", "Born:  04/16/2025", "Name:  Anna"});
    Pass();
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(FieldPassTest, AKeptComboTheUserIsChangingIsLeftAlone)
{
    DropDown("State:", "Left", "NY;New York\r\nCA;California\r\n");
    SetScreenText({"", "State: NY"});
    Field(1, 2, 8, 2);
    MapCells();
    Pass();
    TIncCombo* combo = Combo(1);
    ASSERT_NE(combo, nullptr);
    combo->SetItemIndexQuietly(0);  // the user picked CA; it waits for the host cursor
    // The pending mark holds the component index of the combo, not the field number. The list is
    // sorted, so index 0 chosen above is CA while the screen still says NY.
    DEFocus.ComboChangePending = InputFields.Bevels[1].SpecialNdx;
    SetScreenText({"", "State: NY", "", "changed elsewhere"});
    Pass();
    // Without the pending mark the pass would have set the combo back to the NY of the screen, as
    // it does for other kept combos.
    EXPECT_EQ(combo->Text(), "CA");
    EXPECT_EQ(DEFocus.ComboChangePending, InputFields.Bevels[1].SpecialNdx);
}

TEST_F(FieldPassTest, AMovedFieldIsRebuiltAndAComboWithoutItsLabelBecomesAnEdit)
{
    DropDown("State:", "Left", "NY;New York\r\n");
    SetScreenText({"", "State: NY", "Name:  Anna"});
    Field(1, 2, 8, 2);
    Field(2, 3, 8, 5);
    MapCells();
    Pass();
    ASSERT_EQ(InputFields.Bevels[1].Kind, 2);
    TIncCombo* combo = Combo(1);
    // These are filled with values a click into field 2 might leave, so that the clearing at the
    // end can be seen.
    InputFields.ActiveFieldNdx = 2;
    SessionTimers.TargetEditField = 2;
    DEFieldFocus.EditFieldWhenClicked = 2;
    DEFieldFocus.InEditRegion = true;
    OpenLogFile();

    // The label is gone from the row and the name field moved one column.
    SetScreenText({"", "Staat: NY", "Name:   Anna"});
    // The name moved from column 8 to 9. The bevel is changed by hand, as recognising the fields
    // is no part of the pass, and the maps must be marked again to agree with it.
    InputFields.Bevels[2].Col = 9;
    MapCells();
    Pass();
    // The first field kept its place and length. It counts as changed because the label that made
    // it a combo is no longer on the row.
    EXPECT_EQ(InputFields.Bevels[1].Changed, 1);
    EXPECT_EQ(InputFields.Bevels[1].Kind, 0);
    EXPECT_FALSE(Shown(combo));
    EXPECT_TRUE(Shown(Edit(1)));
    EXPECT_EQ(InputFields.Bevels[2].Changed, 1);
    EXPECT_EQ(Edit(2)->pos(), MainPanelSpot(3, 9));
    EXPECT_EQ(Text(Edit(2)), "Anna");
    // A change of fields clears the focus and navigation state.
    EXPECT_TRUE(Logged("ReActivateFieldPending:=False2"));
    EXPECT_EQ(InputFields.ActiveFieldNdx, 0);
    EXPECT_EQ(SessionTimers.TargetEditField, 0);
    EXPECT_EQ(DEFieldFocus.EditFieldWhenClicked, 0);
    EXPECT_FALSE(DEFieldFocus.InEditRegion);
}

TEST_F(FieldPassTest, TheFullRebuildMarkHidesEverySlotAndRebuildsEveryField)
{
    SetScreenText({"", "A: 11", "B: 22", "C: 33"});
    Field(1, 2, 4, 2);
    Field(2, 3, 4, 2);
    Field(3, 4, 4, 2);
    MapCells();
    Pass();
    ASSERT_TRUE(Shown(Edit(3)));
    // The slot is far above the three fields in use, so its reset shows that the full rebuild goes
    // through slots that neither the old nor the new count reaches.
    InputFields.Bevels[150].SpecialNdx = 7;  // whatever a far slot held
    InputFields.Bevels[150].Kind = 2;
    DEFocus.LastActivatedField = 3;
    Pending.ReActivateFieldPending = true;
    Pending.ReActivateFieldIndex = 2;
    OpenLogFile();

    InputFields.BevelCount = 2;
    // Both the lowered count and the mark are set, yet the mark decides: the log names the full
    // rebuild, and the two remaining fields are built anew.
    DEFormState.BevelCountPrev = -1;
    Pass();
    EXPECT_TRUE(Logged("Hide-BevelCountPrev=-1"));
    // The digit at the end tells the paths apart in these tests: 4 for the full rebuild, 3 for a
    // smaller number of fields, 2 for a changed field.
    EXPECT_TRUE(Logged("ReActivateFieldPending:=False4"));
    EXPECT_FALSE(Pending.ReActivateFieldPending);
    EXPECT_EQ(Pending.ReActivateFieldIndex, 0);
    EXPECT_FALSE(Shown(Edit(3)));
    EXPECT_EQ(InputFields.Bevels[150].SpecialNdx, -1);
    EXPECT_EQ(InputFields.Bevels[150].Kind, 0);
    // placeholder
    EXPECT_EQ(DEFocus.LastActivatedField, 0);
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(InputFields.Bevels[n].Changed, 1) << n;
        EXPECT_TRUE(Shown(Edit(n))) << n;
    }
    EXPECT_EQ(DEFormState.BevelCountPrev, 2);
}

TEST_F(FieldPassTest, FewerFieldsHideTheRestAndClearTheNavigation)
{
    SetScreenText({"", "A: 11", "B: 22", "C: 33"});
    Field(1, 2, 4, 2);
    Field(2, 3, 4, 2);
    Field(3, 4, 4, 2);
    MapCells();
    Pass();
    InputFields.ActiveFieldNdx = 3;
    SessionTimers.TargetEditField = 3;
    // Any value other than zero serves here; it stands for a combo choice that was waiting when
    // the fields changed.
    DEFocus.ComboChangePending = 12;
    DEFieldFocus.EditFieldWhenClicked = 3;
    DEFieldFocus.InEditRegion = true;
    OpenLogFile();

    // Only the count is lowered and the previous count stays 3, so the pass takes the path for
    // fewer fields and not the full rebuild.
    InputFields.BevelCount = 2;
    Pass();
    EXPECT_TRUE(Logged("ReActivateFieldPending:=False3"));
    EXPECT_TRUE(Logged("-EditField:=0;"));
    EXPECT_FALSE(Shown(Edit(3)));
    EXPECT_EQ(InputFields.ActiveFieldNdx, 0);
    EXPECT_EQ(SessionTimers.TargetEditField, 0);
    EXPECT_EQ(DEFocus.ComboChangePending, 0);
    EXPECT_EQ(DEFieldFocus.EditFieldWhenClicked, 0);
    EXPECT_FALSE(DEFieldFocus.InEditRegion);
    // The two left are unchanged and keep their controls and texts.
    for (int n = 1; n <= 2; ++n) {
        EXPECT_EQ(InputFields.Bevels[n].Changed, 0) << n;
        EXPECT_TRUE(Shown(Edit(n))) << n;
    }
    EXPECT_EQ(Text(Edit(2)), "22");
    // Losing a field clears the navigation by its own path; the two unchanged fields must not
    // trigger the one for changed fields as well.
    EXPECT_FALSE(Logged("ReActivateFieldPending:=False2"));
}

TEST_F(FieldPassTest, WhatMakesEveryFieldChange)
{
    struct TCase
    {
        const char* Name;
        std::function<void()> Arrange;
    };
    const TCase cases[] = {
        {"block mode", [] { Families.BlockMode = true; }},
        {"the host re-initialised its pop-ups", [] { HostMessages.mqPopupsChanged = true; }},
        {"a Unibol field list arrived",
         [] {
             Families.AppTypeCode = 2;
             FinderSettings.UnibolFieldListChanged = true;
         }},
        {"the control was hidden meanwhile", [this] { Edit(1)->hide(); }},
    };
    for (const TCase& c : cases) {
        ResetFamiliesForTests();
        FinderSettings.UnibolFieldListChanged = false;
        SetScreenText({"", "A: 11"});
        InputFields.BevelCount = 0;
        Field(1, 2, 4, 2);
        MapCells();
        DEFormState.BevelCountPrev = -1;
        // The first pass builds the field and the second must find it unchanged. Only then can the
        // change seen after Arrange be put down to the case.
        Pass();
        Pass();
        ASSERT_EQ(InputFields.Bevels[1].Changed, 0) << c.Name;
        c.Arrange();
        Pass();
        EXPECT_EQ(InputFields.Bevels[1].Changed, 1) << c.Name;
        EXPECT_TRUE(Shown(Edit(1))) << c.Name;
        // The host's notice holds for one pass only. Were it not cleared, each following pass
        // would rebuild every field.
        EXPECT_FALSE(HostMessages.mqPopupsChanged) << c.Name;
    }
}

TEST_F(FieldPassTest, TheRawTerminalInThePanelTakesEveryFieldAway)
{
    SetScreenText({"", "A: 11"});
    Field(1, 2, 4, 2);
    MapCells();
    Pass();
    ASSERT_TRUE(Shown(Edit(1)));
    DEFieldFocus.InEditRegion = true;
    // In this mode the pass hides the controls, sets the field count to zero and leaves. The saved
    // count of 1 stays as it was.
    FinderSettings.RawTermPanelMode = true;
    Pass();
    EXPECT_FALSE(Shown(Edit(1)));
    EXPECT_EQ(InputFields.BevelCount, 0);
    EXPECT_FALSE(DEFieldFocus.InEditRegion);
    EXPECT_EQ(DEFormState.BevelCountPrev, 1);  // nothing else of the pass ran
}

// ---- passwords in the logs -----------------------------------------------------------------------------

TEST_F(FieldPassTest, APasswordNeverReachesTheLog)
{
    LogState.RealTimeLogging = true;  // hints on, every line in the text log
    SetScreenText({"", "User: anna", "Pass: s3cret"});
    Field(1, 2, 7, 6);
    Field(2, 3, 7, 6);
    InputFields.Bevels[2].PasswordChar = '*';
    MapCells();
    Pass();
    // With hints on, the tooltip names the control, its pop-up and its bevel but not the text of
    // the field.
    EXPECT_EQ(pf::ToCp437(Edit(2)->toolTip()), "TEdit-Popup#-0_Bevel#-2");
    // The previous screen had a special control in both slots that went meanwhile: the kept edits take
    // the host's text and log the change.
    DEFormState.PrevBevels[1].Kind = 3;
    DEFormState.PrevBevels[2].Kind = 3;
    Edit(1)->setText("old");
    // The masks in the log have the length of the text: five stars for "typed", six for "n3wpwd".
    // The plain field beside it logs its texts openly, which proves that the same lines are
    // written for both.
    Edit(2)->setText("typed");
    SetScreenText({"", "User: bert", "Pass: n3wpwd"});
    Pass();
    EXPECT_EQ(Text(Edit(1)), "bert");
    EXPECT_EQ(Text(Edit(2)), "n3wpwd");
    EXPECT_TRUE(Logged("TEdit.1=old"));
    EXPECT_TRUE(Logged("TEdit.1=bert"));
    EXPECT_TRUE(Logged("2Update-old-to-bert"));
    EXPECT_TRUE(Logged("TEdit.2=*****"));
    EXPECT_TRUE(Logged("TEdit.2=******"));
    EXPECT_TRUE(Logged("2Update-*****-to-******"));
    const std::string log = Log();
    for (const char* secret : {"s3cret", "typed", "n3wpwd"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    // This is a global, and the SetUp of this class does not set it, so it is switched off here
    // for the tests that follow.
    LogState.RealTimeLogging = false;
}

TEST_F(FieldPassTest, AKeyTypedAheadIntoTheActiveFieldIsNotOverwritten)
{
    SetScreenText({"", "User: anna"});
    Field(1, 2, 7, 6);
    MapCells();
    Pass();
    // Makes the kept edit take the path that copies the screen text into it. Otherwise the text
    // would survive without the protection being tried.
    DEFormState.PrevBevels[1].Kind = 3;
    Edit(1)->setText("annaX");
    InputFields.ActiveFieldNdx = 1;
    // The field is active and its last key is recorded as well; with these set, the X not yet on
    // the screen must survive and no update may be logged.
    DEFieldFocus.LastKeySource = 1;
    Pass();
    EXPECT_EQ(Text(Edit(1)), "annaX");
    EXPECT_FALSE(Logged("2Update-"));
}

// ---- the Wynd family's fields painted cell by cell -----------------------------------------------------

TEST_F(FieldPassTest, AWyndCompoundFieldIsPaintedCellByCellAndKept)
{
    Families.WyndSwitch = true;
    // Called after the family switch is set, and before the pass, which needs the compound fields
    // to recognise the number.
    SetUpCompoundFields();
    SetScreenText({"", "Name: Anna", "SSN: 123-45-6789"});
    Field(1, 2, 7, 4);
    // The number covers columns 6 to 16. The checks below expect exactly these cells to be marked,
    // and column 17 not.
    Field(2, 3, 6, 11);
    MapCells();
    DEPaint.BevelFieldCells(2, 7) = true;  // left from an earlier screen
    Pass();
    // A shown field's cells are no longer painted; the change is noted once in the pass.
    EXPECT_TRUE(Shown(Edit(1)));
    EXPECT_FALSE(DEPaint.BevelFieldCells(2, 7));
    EXPECT_EQ(CountLogged("CharByCharRegionChanged:=T"), 1);
    // The tag tells which kind of compound field was recognised, 1 being the social security
    // number; 0 means an ordinary field, whose edit is shown.
    EXPECT_EQ(Edit(2)->property("Tag").toInt(), 1);
    EXPECT_FALSE(Shown(Edit(2)));
    EXPECT_TRUE(Logged("XXXEdit_2.tag=1"));
    EXPECT_TRUE(Logged("XXXBevelIndex=2"));
    EXPECT_TRUE(Logged("XXXShowBevel=2"));
    for (int c = 6; c <= 16; ++c)
        EXPECT_TRUE(DEPaint.BevelFieldCells(3, c)) << c;
    EXPECT_FALSE(DEPaint.BevelFieldCells(3, 17));
    EXPECT_TRUE(UpdateDisplayState.CharByCharRegionChanged);

    // Hidden but marked cell by cell, the field keeps its place on the next pass.
    UpdateDisplayState.CharByCharRegionChanged = false;
    OpenLogFile();
    Pass();
    // A hidden control normally makes its field count as changed. The tag and the marked cells are
    // what exempt this one, so it is not rebuilt on each pass.
    EXPECT_EQ(InputFields.Bevels[2].Changed, 0);
    EXPECT_FALSE(Shown(Edit(2)));
    EXPECT_TRUE(Logged("XXXTagToBeCleared=1"));
    EXPECT_EQ(Edit(2)->property("Tag").toInt(), 1);
}

TEST_F(FieldPassTest, CompoundFieldsNeedTheirLengthAndSeparators)
{
    struct TCase
    {
        const char* Name;
        std::string Text;
        int Tag;
    };
    // The first three texts are all 11 characters long, so length alone cannot decide. Dots
    // instead of dashes give no match, and dashes after the third and seventh characters instead
    // of the third and sixth give kind 2.
    const TCase cases[] = {
        {"social security number", "123-45-6789", 1},
        {"a number with other separators", "123.45.6789", 0},
        {"three parts of three", "123-456-789", 2},
        {"telephone", "(555) 123-4567", 3},
        {"date", "01/02/2024", 4},
        {"month and year", "01/2024", 5},
    };
    Families.WyndSwitch = true;
    SetUpCompoundFields();
    for (const TCase& c : cases) {
        SetScreenText({"", "No: " + c.Text});
        DEFormState.BevelCountPrev = -1;
        // The length of the field is taken from the text, so each case meets the length its kind
        // asks for.
        Field(1, 2, 5, static_cast<int>(c.Text.size()));
        MapCells();
        Pass();
        EXPECT_EQ(Edit(1)->property("Tag").toInt(), c.Tag) << c.Name;
        EXPECT_EQ(Shown(Edit(1)), c.Tag == 0) << c.Name;
    }
}

// ---- in the screen-to-form pass -------------------------------------------------------------------------

TEST_F(FieldPassTest, TheScreenToFormPassPlacesTheFields)
{
    SetScreenText({"", "Customer: ACME"});
    Field(1, 2, 11, 4);
    MapCells();
    // Makes the record of the last built screen differ in one cell from the present screen before
    // the update is asked for.
    Screen.LastBuiltScreenXAttribs(1, 1) = 255;
    // Goes in by the screen update instead of calling the pass directly. The saved count of 1 at
    // the end shows that the field pass ran as part of it.
    DEUpdateDisplay();
    EXPECT_TRUE(Shown(Edit(1)));
    EXPECT_EQ(Text(Edit(1)), "ACME");
    EXPECT_EQ(Edit(1)->pos(), MainPanelSpot(2, 11));
    EXPECT_EQ(DEFormState.BevelCountPrev, 1);
}

}  // namespace
