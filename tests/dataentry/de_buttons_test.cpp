/*
 * Checks how the button definitions of the data-entry form are loaded, how they fill the button
 * bar, and what a click sends. The loading tests write definitions to the ini file or to a
 * companion file, run InitDEbtnsInfo and read the result from the global DEButtonDefs. The bar
 * tests fill DEButtonDefs by hand, call DEInitDEbtnComponentIndexes, then enable definitions one
 * by one and lay the bar out. A slot's Tag holds the index of its definition, which ties a click
 * back to that definition's SendText. The records are globals, so tests that turn on a family
 * switch turn it off again at their end.
 */
#include "dataentry/input/de_buttons.h"

#include "de_keys_test_support.h"

#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_panel.h"
#include "dataentry/build/de_screen_services.h"
#include "screen/finder_settings.h"
#include "screen/lookup_panel.h"
#include "services/config_files.h"
#include "services/controls/grad_btn.h"
#include "services/records/de_button_defs.h"
#include "services/records/families.h"
#include "services/records/startup_values.h"
#include "session/idle_step.h"
#include "support/dialog_recorder.h"

#include "platform/app/choose_dialogs.h"
#include "platform/ini/ini_file.h"

#include <QPushButton>
#include <QToolButton>

namespace {

// Adds a small key map and a 24-row screen to the shared key fixture, plus helpers for both ways
// of getting definitions: through the ini file (Define, then Load) or straight into the record
// (FillSlots).
class ButtonsTest : public KeysFixture
{
protected:
    void SetUp() override
    {
        KeysFixture::SetUp();
        // The escape sequences here are the ones the tests expect to see sent. F5 is left out, and
        // the test for a key without mapping depends on that gap.
        SetKeyMap({"Left=37,14,<ESC>[D", "Right=39,14,<ESC>[C", "PgUp=33,14,<ESC>[I", "PgDn=34,14,<ESC>[G",
                   "F1=112,14,<ESC>OP", "F2=113,14,<ESC>OQ", "F4=115,14,<ESC>OS", "F12=123,14,<ESC>[24~"});
        // Runs after SetKeyMap, because the table has to reflect the map set just above.
        BuildFunctionKeyTable();
        // Both row counts are 24: the Tolva test puts its key row on row 24, and the two-row
        // layout expected for seven buttons holds for a last row of 24.
        Screen.ScreenRows = 24;
        FinderSettings.DELastRow = 24;
    }

    // The key form of definition i.
    static void Define(int i, const std::string& keys, const std::string& label, const std::string& always = "Yes",
                       const std::string& id = "", int row = 0)
    {
        // Writes the five ini keys of one definition, with i as the suffix, so i = 2 gives
        // FKeyBtn2, FKeyBtnLabel2 and so on. DEButtonDefs does not change until Load() runs. The
        // defaults describe an always-enabled definition, which may leave the row and the
        // identifying string out.
        pf::TIniFile& ini = ConfigIni();
        const std::string n = std::to_string(i);
        ini.WriteString("Keys", "FKeyBtn" + n, keys);
        ini.WriteString("Keys", "FKeyBtnLabel" + n, label);
        ini.WriteString("Keys", "FKeyBtnAlways" + n, always);
        ini.WriteString("Keys", "FKeyBtnIDstring" + n, id);
        ini.WriteInteger("Keys", "FKeyBtnRow" + n, row);
    }
    void Load()
    {
        // Twenty is the upper limit for definition numbers in the loading tests. Numbers without
        // ini keys are allowed and stay invalid.
        ConfigIni().WriteInteger("Keys", "NumDEbtns", 20);
        main->InitDEbtnsInfo();
    }
    // Definitions count from 1, and at() throws on an index past the end instead of reading
    // outside the array. The reference is into the live record, so it must not be kept across a
    // Load() or a resize.
    static const TDEbtnInfoType& Def(int i) { return DEButtonDefs.DEbtns.at(static_cast<size_t>(i)); }
    // Gives null when the slot holds another kind of button, which is why the bitmap test casts to
    // QPushButton itself.
    TGradBtn* Slot(int n) const { return qobject_cast<TGradBtn*>(DEbtnSlotButton(n)); }
    // Slots filled from definitions 1..count (valid, always shown).
    void FillSlots(int count)
    {
        // Bypasses the ini load. The array is sized and the slots are initialised before the loop,
        // since EnableNextDEbtn takes the next free slot. Starting from an empty bar, definition i
        // therefore lands in slot i, and tests may use the two numbers interchangeably.
        DEButtonDefs.DEbtns.resize(100);
        DEInitDEbtnComponentIndexes();
        for (int i = 1; i <= count; ++i) {
            TDEbtnInfoType& d = DEButtonDefs.DEbtns[static_cast<size_t>(i)];
            d.Valid = true;
            d.Label = "B" + std::to_string(i);
            EnableNextDEbtn(i);
        }
    }

    // Collects the message dialogs, so a test can count them and read the text of the last one.
    DialogRecorder dialogs;
};

// ---- loading --------------------------------------------------------------------------------------------

TEST_F(ButtonsTest, KeyTextsBecomeTheirSendTexts)
{
    // The same token twice: both are replaced. The next definition mixes two tokens, and there the
    // second stays as plain text.
    Define(1, "<F1>x<F1>", "One");
    Define(2, "<F1><F2>", "Two");
    Define(3, "<F12>", "Twelve");
    Define(4, "<help>", "Help");
    Define(5, "<HELP>more", "Help too");
    Define(6, "a<CR>", "Plain");
    Define(7, "<f2>", "Lower case token");
    Load();
    // 20 definitions + 51: entry 0, which no definition uses, and 50 reserved entries after the
    // last definition.
    EXPECT_EQ(DEButtonDefs.DEbtns.size(), 71u);
    EXPECT_EQ(Def(1).SendText, "\x1bOPx\x1bOP");
    EXPECT_EQ(Def(1).FKeyNumber, 1);
    EXPECT_EQ(Def(2).SendText, "\x1bOP<F2>");  // only the first kind of token is replaced
    EXPECT_EQ(Def(3).SendText, "\x1b[24~");
    // F12 gets its mapped text, yet its FKeyNumber stays 0, unlike F1 above.
    EXPECT_EQ(Def(3).FKeyNumber, 0);
    EXPECT_EQ(Def(4).SendText, "help");
    // A help token, in either case, replaces the whole text: the "more" behind it is dropped. The
    // click handler is later tested with exactly this word.
    EXPECT_EQ(Def(5).SendText, "help");
    EXPECT_EQ(Def(6).SendText, "a\r");
    EXPECT_EQ(Def(7).SendText, "\x1bOQ");
    for (int i = 1; i <= 7; ++i) {
        EXPECT_TRUE(Def(i).Valid) << i;
        EXPECT_TRUE(Def(i).Always) << i;
    }
    EXPECT_EQ(Def(1).Label, "One");
    // Definition 8 has no ini keys. That makes it invalid without a dialog, as the count of 0
    // below confirms.
    EXPECT_FALSE(Def(8).Valid);
    EXPECT_EQ(dialogs.Count(), 0);
}

TEST_F(ButtonsTest, NoDefinitionsStillLeaveTheReservedEntries)
{
    // With no definitions the array is 0 + 51 long and the reserved entries begin at 1, directly
    // behind entry 0.
    ConfigIni().WriteInteger("Keys", "NumDEbtns", 0);
    main->InitDEbtnsInfo();
    EXPECT_EQ(DEButtonDefs.DEbtns.size(), 51u);
    EXPECT_EQ(DEButtonDefs.FirstReserved(), 1);
}

TEST_F(ButtonsTest, AnEraseValueThatIsNeitherYesNorNoIsStoredBackAsNo)
{
    Define(1, "x", "X");
    ConfigIni().WriteString("Keys", "FKeyEraseID1", "maybe");
    Load();
    // The default passed to ReadString is empty, so "No" can only come from the ini file itself,
    // where it has replaced "maybe".
    EXPECT_EQ(ConfigIni().ReadString("Keys", "FKeyEraseID1", ""), "No");
    EXPECT_FALSE(Def(1).EraseID);
    EXPECT_TRUE(Def(1).Valid);
    // Keys that are not there are not written.
    EXPECT_EQ(ConfigIni().ReadString("Keys", "FKeyEraseID2", "absent"), "absent");
}

TEST_F(ButtonsTest, AnAlwaysDefinitionNeedsNoRowOrIdentifyingString)
{
    // Row 99 is accepted and kept because the definition is always enabled. For one that is not,
    // the next test shows row 30 being refused.
    Define(1, "x", "X", "Yes", "", 99);
    Define(2, "y", "Y", "No", "MENU", 3);
    Load();
    EXPECT_TRUE(Def(1).Valid);
    EXPECT_EQ(Def(1).Row, 99);
    EXPECT_TRUE(Def(2).Valid);
    EXPECT_FALSE(Def(2).Always);
    EXPECT_EQ(Def(2).IDString, "MENU");
    // No case-sensitivity key was written, so true is the default of the ini form.
    EXPECT_TRUE(Def(2).CaseSensitive);
    EXPECT_EQ(dialogs.Count(), 0);
}

TEST_F(ButtonsTest, AnInvalidDefinitionStopsTheLoadWithItsMessage)
{
    // The first four members are handed to definition 2, and Text is the exact message expected.
    // Each case breaks one rule: the Always value, the row, the identifying string, the label. The
    // row and string cases use "No", since an always-enabled definition is not held to those two.
    struct Case
    {
        const char* Always;
        const char* Id;
        int Row;
        const char* Label;
        const char* Text;
    } cases[] = {
        {"Maybe", "", 0, "L",
         "The \"Always Enable?\" value for the 2nd Function Key must be either \"Yes\" or \"No\".\r\r"
         "Please restart this program and click on \"Application Configuration Table\", then click on the "
         "\"Function Buttons\" tab and correct the problem."},
        {"No", "ID", 30, "L",
         "The \"Terminal Row\" value for the 2nd Function Button is invalid.\r\rPlease click on \"Application "
         "Configuration Table\", then click on the \"Function Buttons\" tab and correct the problem."},
        {"No", "", 3, "L",
         "The \"Unique Identifying String\" value for the 2nd Function Button is blank.\r\rPlease click on "
         "\"Application Configuration Table\", then click on the \"Function Buttons\" tab and correct the problem."},
        {"Yes", "", 0, "",
         "The \"Button Label\" value for the 2nd Function Key is blank.\r\rPlease restart this program and click "
         "on \"Application Configuration Table\", then click on the \"Function Buttons\" tab and correct the "
         "problem."}};
    for (const Case& c : cases) {
        // Clears the result of the previous case, so that a Valid flag left from it cannot satisfy
        // the checks. The ini file is not cleared, but the three Define calls overwrite the same
        // fifteen keys.
        ResetDEButtonDefsForTests();
        // The recorder keeps counting through all cases, so each one is measured against the count
        // at its start.
        const int before = dialogs.Count();
        Define(1, "a", "A");
        Define(2, "b", c.Label, c.Always, c.Id, c.Row);
        Define(3, "c", "C");
        Load();
        // An ASSERT, because Last() below needs a dialog to have been recorded.
        ASSERT_EQ(dialogs.Count(), before + 1) << c.Text;
        EXPECT_EQ(dialogs.Last().text.toStdString(), c.Text);
        EXPECT_TRUE(Def(1).Valid);
        EXPECT_FALSE(Def(2).Valid);
        EXPECT_FALSE(Def(3).Valid) << "the load stopped";
    }
}

TEST_F(ButtonsTest, AFunctionKeyWithoutMappingLosesOnlyItsOwnDefinition)
{
    // F5 is not in the fixture's key map. Unlike the errors of the previous test, this one drops
    // definition 1 and lets the load go on to definition 2.
    Define(1, "<F5>", "Five");
    Define(2, "<F1>", "One");
    Load();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(),
              "The specified Function Key \"F5 does not \rhave a valid keyboard mapping.\r\rPlease restart this "
              "program and click on \"Application Configuration Table\", then click on the \"Function Keys and "
              "Buttons\" tab and then click on the \"Set Keyboard Mapping\" button and correct the problem.");
    EXPECT_FALSE(Def(1).Valid);
    EXPECT_TRUE(Def(2).Valid);
    EXPECT_EQ(Def(2).SendText, "\x1bOP");
}

TEST(OrdinalSuffixes, EnglishOrdinals)
{
    // 11, 12 and 13 take "th" although they end in 1, 2 and 3, and the same holds for 111 and 112.
    // 101 ends in 01 and so takes "st".
    const std::pair<int, const char*> cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},   {11, "th"},
                                                 {12, "th"}, {13, "th"}, {21, "st"}, {22, "nd"},  {23, "rd"},
                                                 {0, "th"},  {101, "st"}, {111, "th"}, {112, "th"}};
    for (const auto& [n, suffix] : cases)
        EXPECT_EQ(OrdinalSuffix(n), suffix) << n;
}

TEST_F(ButtonsTest, TheCompanionFileFormLoadsItsLines)
{
    ConfigIni().WriteString("Keys", "useFKeyFile", "True");
    // Columns are separated by tabs, with a tab in front: number, key text, label, always,
    // identifying string, case-sensitive, row, hint, erase. The number in the file is one more
    // than the definition's index, so the line with 2 fills definition 1 and the line with 4 fills
    // definition 3. With 20 definitions, 99 is out of range and ends the reading, so the valid
    // line behind it is not taken.
    WriteAppFile("3" + Startup.ConfigFileName,
                 "\t2\t<F2>\tSave\tYes\t\tYes\t\tSave it\tNo\t\r\n"
                 "\t3\t\tNothing\tYes\t\tYes\t\t\tNo\t\r\n"
                 "\t4\tq\tQuit\tNo\tQUIT\tNo\t5\tLeave\tNo\r\n"
                 "\t99\tz\tOut\tYes\t\tYes\t\t\tNo\t\r\n"
                 "\t5\ty\tAfter\tYes\t\tYes\t\t\tNo\t\r\n");
    Load();
    EXPECT_TRUE(Def(1).Valid);
    EXPECT_EQ(Def(1).SendText, "\x1bOQ");
    EXPECT_EQ(Def(1).Label, "Save");
    EXPECT_EQ(Def(1).Hint, "Save it");
    EXPECT_FALSE(Def(2).Valid);  // no key text, not erasing
    EXPECT_TRUE(Def(3).Valid);
    EXPECT_FALSE(Def(3).CaseSensitive);
    EXPECT_EQ(Def(3).Row, 5);
    EXPECT_EQ(Def(3).IDString, "QUIT");
    EXPECT_FALSE(Def(4).Valid) << "reading stopped at the number out of range";
    EXPECT_TRUE(Logged("2-Invalid DEBtns info = \t99"));
    EXPECT_TRUE(Logged("FastInitDEbtns-start"));
}

TEST_F(ButtonsTest, ACompanionLineWithoutANumberIsReported)
{
    ConfigIni().WriteString("Keys", "useFKeyFile", "True");
    // The first column holds "x" where a number belongs. The dialog shows the raw line with its
    // tabs, but without the line end.
    WriteAppFile("3" + Startup.ConfigFileName, "\tx\tq\tQuit\tYes\t\tYes\t\t\tNo\t\r\n");
    Load();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text.toStdString(), "1-Invalid DEBtns info = \tx\tq\tQuit\tYes\t\tYes\t\t\tNo\t");
    // Taking the file away while useFKeyFile is still set leads to the second message. Only its
    // tail is compared, because the text in front of it is not fixed here.
    std::remove(AppPath("3" + Startup.ConfigFileName).c_str());
    Load();
    ASSERT_EQ(dialogs.Count(), 2);
    EXPECT_NE(dialogs.Last().text.toStdString().find(" not found.  Please exit the application."), std::string::npos);
}

// ---- the bar --------------------------------------------------------------------------------------------

TEST_F(ButtonsTest, SlotsFillInOrderWithTheirCaptionsAndHints)
{
    // Any size above the highest index used will do. Nothing is loaded, and Valid is not set
    // either: EnableNextDEbtn takes the definition it is given.
    DEButtonDefs.DEbtns.resize(60);
    DEInitDEbtnComponentIndexes();
    for (int n = 1; n <= DEbtnSlotCount; ++n)
        ASSERT_NE(Slot(n), nullptr) << n;
    TDEbtnInfoType& a = DEButtonDefs.DEbtns[3];
    a.Label = "&Save";
    a.Hint = "Save the record";
    TDEbtnInfoType& b = DEButtonDefs.DEbtns[7];
    b.Label = "Quit";
    EnableNextDEbtn(3);
    EnableNextDEbtn(7);
    // A label with an ampersand gets a blank on both sides, while the plain "Quit" below stays as
    // it is.
    EXPECT_EQ(Slot(1)->Caption(), QString(" &Save "));
    EXPECT_EQ(Slot(1)->toolTip(), QString("Save the record"));
    // The slot number follows the order of the EnableNextDEbtn calls, and Tag keeps the definition
    // index: definition 3 is in slot 1, definition 7 in slot 2.
    EXPECT_EQ(Slot(1)->Tag, 3);
    EXPECT_EQ(Slot(2)->Caption(), QString("Quit"));
    EXPECT_EQ(Slot(2)->Tag, 7);
    EXPECT_EQ(DEButtons.DEbtnCount, 2);
    EXPECT_TRUE(DEButtons.DEbtnsComponents[2].InUse);
    EXPECT_FALSE(DEButtons.DEbtnsComponents[3].InUse);
    // Thirty slots at most.
    for (int k = 0; k < 40; ++k)
        EnableNextDEbtn(7);
    // Two slots were in use, so the loop asks for 42 in all. Requests past the thirtieth leave the
    // count alone.
    EXPECT_EQ(DEButtons.DEbtnCount, 30);
}

TEST_F(ButtonsTest, SevenButtonsLieInTwoRowsAndInOneForTheTolvaFamily)
{
    form->resize(800, 600);
    DEForm.DEbtnBarTop = 500;
    FillSlots(7);
    LayoutBtns(7);
    // Two rows: four buttons, then three; widths from the form's width.
    const int W = form->width();
    // For a form 800 wide: (800 - 4 - 10) / 4 = 196, capped at 122. The four buttons leave 312,
    // shared by five gaps of 62; the three in the second row leave 434, shared by four gaps of
    // 108. The left edges are then 62, 246, 430, 614 and 108, 338, 568.
    const int per = 4, width = std::min((W - 4 - 2 * (per + 1)) / per, 122);
    const int gap = (W - per * width) / (per + 1), lastgap = (W - 3 * width) / 4;
    for (int k = 1; k <= 7; ++k) {
        const QRect g = Slot(k)->geometry();
        EXPECT_EQ(g.width(), width) << k;
        EXPECT_EQ(g.height(), 18) << k;
        EXPECT_FALSE(Slot(k)->isHidden()) << k;
        if (k <= 4) {
            // DEbtnBarTop is 500, so the first row starts 9 below it and the second 19 below the
            // first.
            EXPECT_EQ(g.top(), 509) << k;
            EXPECT_EQ(g.left(), gap + (k - 1) * (width + gap)) << k;
        } else {
            EXPECT_EQ(g.top(), 528) << k;
            EXPECT_EQ(g.left(), lastgap + (k - 5) * (width + lastgap)) << k;
        }
    }
    Families.TolvaSwitch = true;
    LayoutBtns(7);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(Slot(k)->y(), 500 + 19 - 9) << k;
    Families.TolvaSwitch = false;
}

TEST_F(ButtonsTest, RowCountsFollowTheButtonCountAndTheLastRow)
{
    struct Case
    {
        // For a last row of 24 the steps lie between 6 and 7 and between 13 and 14 buttons; for 20
        // one lies between 8 and 9. At 25, twenty buttons still fit in two rows.
        int LastRow, N, Rows;
    } cases[] = {{24, 6, 1}, {24, 7, 2}, {24, 13, 2}, {24, 14, 3}, {25, 20, 2}, {20, 8, 2}, {20, 9, 3}};
    for (const Case& c : cases) {
        FinderSettings.DELastRow = c.LastRow;
        EXPECT_EQ(DEbtnRowCount(c.N), c.Rows) << c.LastRow << " " << c.N;
    }
}

TEST_F(ButtonsTest, TheRebuildShowsTheUsedSlotsAndHidesTheRest)
{
    // LayoutBtns shows the three slots first, so finding them hidden afterwards proves that the
    // rebuild did it.
    FillSlots(3);
    LayoutBtns(3);
    DESetupDEbtnsNow();  // no host-defined buttons and no family extras: an empty bar
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(Slot(n)->isHidden()) << n;
    EXPECT_EQ(DEButtons.DEbtnCount, 0);
    EXPECT_TRUE(Reached("mqInitDEbtns"));
    EXPECT_TRUE(Logged("SetupDEbtns"));
}

// The form's fixed buttons: "Ok", "Turn On Extended Features" and the "Start Search" strip, which the
// screen pass puts along the bottom of a display panel.
TEST_F(ButtonsTest, TheFixedButtonsSendTheirKeysAndTheSearchStripSitsOnItsPanel)
{
    ASSERT_NE(DEButtons.OKBtn, nullptr);
    DEButtons.OKBtn->Click();
    // Sent() returns what has gone out since it was last called, so each check sees just the bytes
    // of the click before it.
    EXPECT_EQ(Sent(), "\r");
    ASSERT_NE(DEButtons.DEextendedFeaturesBtn, nullptr);
    EXPECT_EQ(DEButtons.DEextendedFeaturesBtn->text(), QStringLiteral("Turn On Extended Features"));
    DEButtons.DEextendedFeaturesBtn->click();
    EXPECT_EQ(Sent(), "\x1b\x1b");
    InitDEbtns();
    EXPECT_FALSE(DEButtons.DEextendedFeaturesBtn->isEnabled());

    TmyPanel* panel = DEForm.DEPanels[1];
    ASSERT_NE(panel, nullptr);
    panel->resize(400, 300);
    panel->show();
    // Before the strip is placed, 0 stands for no panel and -1 for no width. Hiding the strip
    // brings the 0 back.
    EXPECT_EQ(DEIndexSearchBtnPanelParent(), 0);
    EXPECT_EQ(DEIndexSearchPanelWidth(), -1);
    DEShowIndexSearchBtnOnPanel(1);
    EXPECT_EQ(DEIndexSearchBtnPanelParent(), 1);
    EXPECT_EQ(DEButtons.IndexSearchBtnPanel->parentWidget(), panel);
    EXPECT_EQ(DEIndexSearchPanelWidth(), 400);
    // QRect::bottom() is top + height - 1, so height() - 1 means the strip is flush with the lower
    // edge of the panel.
    EXPECT_EQ(DEButtons.IndexSearchBtnPanel->geometry().bottom(), panel->height() - 1);
    // The button is 4 narrower than the 400 wide panel.
    EXPECT_EQ(DEIndexSearchButtonWidth(), 396);
    EXPECT_EQ(DEButtons.IndexSearchBtn->Caption(), QStringLiteral("Start Search"));
    DEButtons.IndexSearchBtn->Click();
    EXPECT_EQ(Sent(), "\r");
    DEHideIndexSearchBtnPanel();
    EXPECT_EQ(DEIndexSearchBtnPanelParent(), 0);
    EXPECT_FALSE(DEButtons.IndexSearchBtnPanel->isVisible());

    // Outside the Kelmar family the form has no Lookup button: the row-25 switch touches nothing.
    EXPECT_EQ(form->LookupBtn, nullptr);
    SetDELookupButtonEnabled(false);
}

TEST_F(ButtonsTest, AConfiguredButtonSendsItsOwnKeys)
{
    FillSlots(2);
    DEButtonDefs.DEbtns[2].SendText = "\x1bOQ";
    // Set so that the reset to 0 by the click can be seen. The click also moves the focus to
    // CursorRestingPlace.
    InputFields.ActiveFieldNdx = 1;
    Slot(2)->Click();
    EXPECT_EQ(Sent(), "\x1bOQ");
    EXPECT_EQ(InputFields.ActiveFieldNdx, 0);
    EXPECT_TRUE(Logged("BtnClick=B2;Tag=2"));
    EXPECT_FALSE(Reached("TMQmsgForm.mqBtnClick"));
    EXPECT_EQ(form->focusWidget(), form->CursorRestingPlace);

    // A host-defined one is the host's.
    DEButtonDefs.DEbtns[1].HostDefined = true;
    // From here the click takes the message path: both handlers are reached and no terminal bytes
    // go out.
    DEButtonDefs.DEbtns[1].HostButtonNumber = 4;
    Slot(1)->Click();
    EXPECT_TRUE(Reached("TMQmsgForm.mqKeyboardBtn"));
    EXPECT_TRUE(Reached("TMQmsgForm.mqBtnClick"));
    EXPECT_EQ(Sent(), "");
}

// The help token's button: in system mode 1 (the application type "Yarvel") the main window's manuals
// dialog, an open dialog on the manuals folder; in the other modes nothing. It never sends anything.
TEST_F(ButtonsTest, TheHelpTokenOpensTheManualsInSystemModeOneAndSendsNothing)
{
    struct TAsked
    {
        QString Title, Filter, Folder;
    };
    std::vector<TAsked> asked;
    // Stands in for the file dialog: it records the request and cancels, so no manual is opened.
    // It refers to the local vector, so it has to be removed before the test ends.
    pf::SetOpenFileResponder([&](const QString& title, const QString& filter, const QString& folder, QString&) {
        asked.push_back({title, filter, folder});
        return pf::TChooseResult::Cancel;
    });
    FillSlots(1);
    // The same text the loader stores for a help token.
    DEButtonDefs.DEbtns[1].SendText = "help";
    Slot(1)->Click();
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(asked.empty()) << "system mode 0: no dialog";

    // SetUpAppType derives the system mode from this configuration text, so the text must be
    // written first.
    WriteConfig("[Application]\r\nType=Yarvel\r\n");
    main->SetUpAppType();
    ASSERT_EQ(Families.SystemMode, 1);
    Slot(1)->Click();
    EXPECT_EQ(Sent(), "");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Title, QString("Select Manual"));
    EXPECT_EQ(asked[0].Filter, QString("*.html"));
    EXPECT_TRUE(asked[0].Folder.endsWith(QString("/manuals"))) << asked[0].Folder.toStdString();
    pf::SetOpenFileResponder({});
    Families.SystemMode = 0;
}

TEST(TolvaRow24, EachBracketedKeyBecomesAButton)
{
    // The letter in brackets becomes the accelerator and, in its own case, the tag: 'm' stays
    // lower case. The comma and the colon behind a word are dropped. The right arrow gives a
    // button of its own and also stays in the caption of the button before it.
    const std::vector<TRow24Btn> b = TolvaRow24Buttons("<<--  [A]dd, [C]hange:  Re[m]ove  -->>");
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0].Caption, "<<--");
    EXPECT_EQ(b[0].Tag, TolvaPrevTag);
    EXPECT_EQ(b[1].Caption, " &Add ");
    EXPECT_EQ(b[1].Tag, TolvaKeyTagBase + 'A');
    EXPECT_EQ(b[2].Caption, " &Change ");
    EXPECT_EQ(b[2].Tag, TolvaKeyTagBase + 'C');
    EXPECT_EQ(b[3].Caption, " Re&move  -->> ");
    EXPECT_EQ(b[3].Tag, TolvaKeyTagBase + 'm');
    EXPECT_EQ(b[4].Tag, TolvaNextTag);
    EXPECT_TRUE(TolvaRow24Buttons("no keys here").empty());
}

TEST_F(ButtonsTest, TolvaRowButtonsSendTheirKeys)
{
    Families.TolvaSwitch = true;
    DEButtonDefs.DEbtns.resize(60);
    DEInitDEbtnComponentIndexes();
    // The text is on row 24 and gives four buttons: slot 1 for the left arrow, 2 for Add, 3 for
    // Change, 4 for the right arrow. A letter button sends its letter; the arrows send the Left
    // and Right sequences of the key map.
    SetScreenText({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                   "<<-- [A]dd, [C]hange -->>"});
    DESetupDEbtnsNow();
    ASSERT_EQ(DEButtons.DEbtnCount, 4);
    EXPECT_EQ(Slot(2)->Caption(), QString(" &Add "));
    EXPECT_FALSE(Slot(2)->isHidden());
    Slot(2)->Click();
    EXPECT_EQ(Sent(), "A");
    Slot(1)->Click();
    EXPECT_EQ(Sent(), "\x1b[D");
    Slot(4)->Click();
    EXPECT_EQ(Sent(), "\x1b[C");
    Families.TolvaSwitch = false;
}

TEST_F(ButtonsTest, TheOptionRowSetsDefinitionsOneToFive)
{
    Families.PlavoSwitch = true;
    DEButtonDefs.DEbtns.resize(60);
    // String positions count from 0 and screen columns from 1, so the four words stand at columns
    // 65, 69, 73 and 77. "XYZ" is an unknown word: its definition is still valid but has an empty
    // label. Definition 5 becomes "Leave" although the row holds no fifth word.
    std::string row23(80, ' ');
    row23.replace(64, 3, "OPT");
    row23.replace(68, 3, "DOC");
    row23.replace(72, 3, "XYZ");
    row23.replace(76, 3, "EXT");
    SetScreenText({""});
    // CurrScreenChars is addressed from 1, hence the c - 1 for the string.
    for (int c = 1; c <= 80; ++c)
        Screen.CurrScreenChars(23, c) = static_cast<unsigned char>(row23[static_cast<size_t>(c - 1)]);
    DESetupDEbtnsNow();
    EXPECT_EQ(Def(1).Label, "Options");
    EXPECT_EQ(Def(1).SendText, "\x1bOQ");
    EXPECT_EQ(Def(2).Hint, "Edit document");
    EXPECT_TRUE(Def(3).Valid);
    EXPECT_EQ(Def(3).Label, "");
    EXPECT_EQ(Def(4).Label, "Ext. doc.");
    EXPECT_EQ(Def(5).Label, "Leave");
    EXPECT_EQ(Def(5).SendText, "\x1bOS");
    Families.PlavoSwitch = false;
}

TEST_F(ButtonsTest, InPlaceBrowseButtonsComeFromDefinitionsFoundOnTheLookupsBottomRow)
{
    DEButtonDefs.DEbtns.resize(60);
    const auto define = [](int i, const std::string& id, const std::string& label, const std::string& send) {
        TDEbtnInfoType& d = DEButtonDefs.DEbtns[static_cast<size_t>(i)];
        d.Valid = true, d.IDString = id, d.Label = label, d.SendText = send, d.Row = 0, d.CaseSensitive = true;
    };
    define(1, "F3=Find", "Find", "\x1bOR");
    define(2, "F3", "Same column", "x");  // starts where the first does: no second button
    define(3, "F8=Exit", "E&xit", "\x1b[19~");
    define(4, "F9=None", "Outside", "y");
    SetScreenText({"", "", "", "", "", "", "", "", "", "  | F3=Find  F8=Exit        |   F9=None"});
    // The lookup covers rows 5 to 10 and columns 3 to 30. Its bottom row is the tenth string
    // above, and "F9=None" begins right of column 30, so definition 4 gets no button.
    LookupModel.LookupTRow = 5, LookupModel.LookupBRow = 10, LookupModel.LookupLCol = 3, LookupModel.LookupRCol = 30;
    TLookupPanelControls* lookup = LookupControls();
    ASSERT_TRUE(lookup && lookup->LookupPanel);
    initProgressBrowseBtns();
    ASSERT_TRUE(DEButtons.mqBtnsPtr[0]);
    ASSERT_TRUE(DEButtons.mqBtnsPtr[1]);
    EXPECT_FALSE(DEButtons.mqBtnsPtr[2]);
    TGradBtn* find = DEButtons.mqBtnsPtr[0];
    TGradBtn* exit = DEButtons.mqBtnsPtr[1];
    EXPECT_EQ(find->Caption(), QString("Find"));
    EXPECT_EQ(exit->Caption(), QString(" E&xit "));
    // The tags point at reserved entries, not at definitions 1 and 3 which were matched. The click
    // below still sends the keys of definition 3.
    EXPECT_EQ(find->Tag, DEButtonDefs.FirstReserved());
    EXPECT_EQ(exit->Tag, DEButtonDefs.FirstReserved() + 1);
    EXPECT_EQ(find->parentWidget(), lookup->LookupPanel);
    EXPECT_EQ(find->x(), 0);
    // The buttons are placed side by side from the left edge, whatever the distance between the
    // texts on the screen.
    EXPECT_EQ(exit->x(), find->width());
    EXPECT_EQ(find->width(), 4 * DEForm.DELayoutCharWidth);
    // A click sends the matched definition's keys.
    exit->Click();
    EXPECT_EQ(Sent(), "\x1b[19~");
}

TEST_F(ButtonsTest, TheFixedButtonsSendTheirKeys)
{
    DEUpBtnClick();
    EXPECT_EQ(Sent(), "\x1b[I");
    DEDownBtnClick();
    EXPECT_EQ(Sent(), "\x1b[G");
    // Both calls send a carriage return, and one Sent() collects the two.
    DEEnterBtnClick();
    OKBtnClick();
    EXPECT_EQ(Sent(), "\r\r");
    DEextendedFeaturesBtnClick();
    EXPECT_EQ(Sent(), "\x1b\x1b");
    // Without a configured example screen the custom form button does nothing.
    ShowCDEBtnClick();
    EXPECT_FALSE(Reached("TCDEForm.ReadCustomScreenFile"));
}

}  // namespace

namespace {

TEST(StripMenus, TwoItemsSeparatedByBlanksMakeAStripMenu)
{
    int start = 0, end = 0;
    // start is a column counted from 1: three blanks come first, so "Add" begins at 4.
    ASSERT_TRUE(FindStripMenu("   Add Item   Change   Delete", start, end));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 76);  // the scan from column 79 stops at column 80 - start
    // Single blanks between words do not separate menu items.
    EXPECT_FALSE(FindStripMenu("Customer name: Smith", start, end));
    EXPECT_FALSE(FindStripMenu("", start, end));
}

}  // namespace

namespace {

// Adds nothing to the base fixture; it just gives the bitmap button test a suite name of its own.
class GraphicButtonsTest : public ButtonsTest
{
};

TEST_F(GraphicButtonsTest, BitmapButtonsShowTheirPictureOrTheirLabelAndShareTheFormsWidth)
{
    DEButtons.UseGraphicButtons = true;
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // QImage::save does not create folders, so this file is written first to have runfiles in
    // place.
    WriteAppFile("runfiles/readme.txt", "");
    ASSERT_TRUE(picture.save(QString::fromStdString(AppPath("runfiles/save.png"))));
    DEButtonDefs.DEbtns.resize(60);
    DEInitDEbtnComponentIndexes();
    TDEbtnInfoType& a = DEButtonDefs.DEbtns[1];
    a.Label = "save.png";
    a.Hint = "Save";
    TDEbtnInfoType& b = DEButtonDefs.DEbtns[2];
    b.Label = "missing.png";
    EnableNextDEbtn(1);
    EnableNextDEbtn(2);
    auto* first = qobject_cast<QPushButton*>(DEbtnSlotButton(1));
    auto* second = qobject_cast<QPushButton*>(DEbtnSlotButton(2));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->icon().isNull());
    EXPECT_EQ(first->text(), QString());
    EXPECT_EQ(first->toolTip(), QString("Save"));
    EXPECT_NE(DEButtons.DEbtnsComponents[1].GlyphFile.find("save.png"), std::string::npos);
    EXPECT_TRUE(second->icon().isNull());
    EXPECT_EQ(second->text(), QString("missing.png"));
    // The text "nil" marks a slot without a picture. Such a button shows the label, here the file
    // name, instead of an icon.
    EXPECT_EQ(DEButtons.DEbtnsComponents[2].GlyphFile, "nil");
    EXPECT_TRUE(Logged("TBitBtn-file not found:missing.png"));

    form->resize(800, 600);
    DEForm.DEPanel1Height = 500;
    LayoutBtns(2);
    // Two buttons share the width: at 800 a column is 400, and a button 64 wide is centred at (400
    // - 64) / 2 = 168, the second at 568. The top, 464, is 36 above DEPanel1Height.
    const int column = form->width() / 2;
    EXPECT_EQ(first->pos(), QPoint((column - 64) / 2, 464));
    EXPECT_EQ(second->pos(), QPoint((column - 64) / 2 + column, 464));
    EXPECT_FALSE(first->isHidden());
    DEButtonDefs.DEbtns[1].SendText = "s";
    first->click();
    EXPECT_EQ(Sent(), "s");
}

}  // namespace
