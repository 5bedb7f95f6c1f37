// The host prompt recognisers: screens per family, the dialog each one shows (through the dialogs
// responder) or the prompt bar request, and the bytes each answer sends to the host (the port double).
#include "screen/host_prompts.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "hostcmd/dynamic_msg_form.h"
#include "hostcmd/prompt_bar_forms.h"
#include "platform/app/application.h"
#include "platform/text/qt_text.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/input_blocking.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/controls/colours.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "session/data_arrival.h"
#include "session/session_terminal.h"
#include "session/terminal_buffer.h"
#include "session/trigger_settings.h"
#include "support/dialog_recorder.h"
#include "support/form_answerer.h"
#include "support/screen_fixture.h"

#include "lookup_form_fixture.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using pf::TMsgDlgType;

// ---- the pure pieces -----------------------------------------------------------------------------------

TEST(HostPromptsPure, WyndTokensGetTheirHotCharacterAndCaption)
{
    // The expected button reads as a flag, a caption and a key. The flag is false for Y, Yes and
    // NO, which the bar offers through its own Yes and No buttons.
    struct Case
    {
        std::string Token;
        WyndbtnType Button;
    };
    // The first capital is the hot character, and the ampersand goes before each place it occurs:
    // PAPER gives P and "&PA&PER". A leading digit serves when there is no capital, as in 3rd, but
    // a capital wins over it, so 1A gives A.
    const Case cases[] = {
        {"PAPER", {true, "&PA&PER", "P"}},
        {"A", {true, "&A", "A"}},
        {"eXit", {true, "e&Xit", "X"}},
        {"3rd", {true, "&3rd", "3"}},
        {"1A", {true, "1&A", "A"}},
        {"Y", {false, "&Y", "Y"}},
        {"Yes", {false, "&Yes", "Y"}},
        {"NO", {false, "&NO", "N"}},
        // No capital and no leading digit: no hot character.
        {"print", {true, "print", ""}},
        {"", {true, "", ""}},
        // The host's own ampersand is shown as itself.
        {"R&D", {true, "&R&&D", "R"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WyndButtonFor(c.Token), c.Button) << c.Token;
}

TEST(HostPromptsPure, QuestionMarkBlanksAndYesOrNo)
{
    // The number is the column, counted from 1, of the question mark that has blanks and then a
    // final capital Y or N after it. "a? b?     Y" gives 5, the second mark, since the first has
    // more text behind it. Without a blank, with a lower-case y or with another letter the result
    // is 0.
    const std::pair<std::string, int> cases[] = {
        {"Delete?  Y", 7}, {"Ok? N", 3}, {"a? b?     Y", 5}, {"Ok?Y", 0}, {"Ok? y", 0}, {"Ok?  X", 0}, {"", 0},
    };
    for (const auto& [row, at] : cases)
        EXPECT_EQ(YesNoQuestionMark(row), at) << row;
    // The text looked for comes first and the row second. "press" starts in column 5 of "Now press
    // Return", and 0 means not found.
    EXPECT_EQ(PosAnyCase("PRESS RETURN", "Now press Return"), 5);
    EXPECT_EQ(PosAnyCase("PRESS ENTER", "Press Return"), 0);
}

// ---- the recognisers on a main window with a port double ---------------------------------------------

class HostPromptsTest : public lookup_test::LookupFormFixture
{
protected:
    void SetUp() override
    {
        // The base set-up and the reset come first, and the hooks go in afterwards. Tests that
        // reset again in a loop have to install ShowPromptBar again too.
        LookupFormFixture::SetUp();
        ResetHostPromptsForTests();
        HostPromptNeighbours.ShowPromptBar = [this](const TPromptBarRequest& r) { bars.push_back(r); };
        selvane::SetNotYetBuiltObserver([this](const char* routine) { reached.emplace_back(routine); });
        SetScreenText({});
    }
    void TearDown() override
    {
        // The observer holds a pointer to this fixture, so it has to go before the fixture does.
        selvane::SetNotYetBuiltObserver({});
        ResetHostPromptsForTests();
        LookupFormFixture::TearDown();
    }
    static bool Row24Hidden(int row = 24)
    {
        // One cell that is not hidden is enough to fail, so a recogniser that hides just the
        // length of its text does not pass. The report menu test asks for row 23 instead.
        for (int c = 1; c <= 80; ++c)
            if (Screen.CurrScreenXAttribs(row, c) != XAttrHidden) return false;
        return true;
    }
    int Reached(const std::string& routine) const
    {
        return static_cast<int>(std::count(reached.begin(), reached.end(), routine));
    }

    // Filled by the ShowPromptBar hook in place of a real bar. A test reads from its size how
    // often a prompt was shown.
    std::vector<TPromptBarRequest> bars;
    std::vector<std::string> reached;
    DialogRecorder dialogs;
};

// ---- Wynd ----------------------------------------------------------------------------------------------

class HostPromptsWyndTest : public HostPromptsTest
{
protected:
    void SetUp() override
    {
        HostPromptsTest::SetUp();
        Families.WyndSwitch = true;
        // The shape of an option list inside the row: in "Print (Y/N/A/Q)" the pattern covers the
        // part from the opening to the closing bracket.
        FamilySettings.WyndChoicePattern = "(*/*)";
        FamilySettings.WyndDialog1 = FamilySettings.WyndDialog4 = FamilySettings.WyndDialog5 = true;
        FamilySettings.WyndDialog6 = FamilySettings.WyndDialog7 = true;
        // The same colour HostRow24 gives its field. If the two differ, the answer's field is not
        // found and the option and continue prompts fail.
        TrigSettings.inputFieldColor = 0x70;
        // HostRow24 writes through Terminal1.Buffer, so the terminal has to exist before a test
        // draws its first row.
        ASSERT_TRUE(CreateTerminal1(pf::etANSI, 25, 80));
    }
    void TearDown() override
    {
        ResetSessionTerminalForTests();
        HostPromptsTest::TearDown();
    }
    // Row 24 as the host drew it, an input field (colour 0x70) over columns [fieldCol, fieldCol + len),
    // and new host data.
    static void HostRow24(const std::string& text, int fieldCol = 0, int fieldLen = 0)
    {
        // Blanks the whole screen first, so a test that wants fields on other rows has to draw
        // them after this call. A fieldCol of 0 means no input field.
        SetScreenText({});
        SetScreenRow(24, text);
        if (fieldCol > 0) SetAttribs(24, fieldCol, fieldLen, 0x70);
        // Brings the terminal buffer in line with the screen just drawn, so that both hold the
        // same row 24.
        Terminal1.Buffer->RestoreFromCurrScreen();
        // Marks the row as new host data. Without this step DECheckWyndMsg leaves early and logs
        // noNewData-exit.
        ++DataArrival.TriggerAvailCount;
    }
};

TEST_F(HostPromptsWyndTest, FixedPromptShowsTheBarOnceUntilAButtonClearsIt)
{
    // After the message and the default come three flags. The last two ask for Yes and No; the one
    // before them is set for a prompt that is merely acknowledged, as the continue prompt further
    // down shows.
    const TPromptBarRequest update{"Click Yes to Update, No to Reenter Data", TPromptBarDefault::Yes, false, true,
                                   true};
    // The Y two columns after the text.
    HostRow24("Enter Y to Update, N to Reenter Y");
    // The text fills columns 1 to 31 and the Y stands in column 33, which is 32 past the start, so
    // the default becomes Yes.
    DECheckWyndMsg();
    ASSERT_EQ(bars, std::vector<TPromptBarRequest>{update});
    EXPECT_TRUE(Row24Hidden());
    EXPECT_TRUE(Logged("WyndMsgFound"));

    // The same screen again: no new host data, nothing done.
    DECheckWyndMsg();
    EXPECT_TRUE(Logged("noNewData-exit"));
    // New data with the same prompt: not shown again ...
    HostRow24("Enter Y to Update, N to Reenter  Y");
    DECheckWyndMsg();
    // This row has one more blank than the first and is still held back, so it is the prompt that
    // is compared and not the row as drawn.
    EXPECT_EQ(bars.size(), 1u);
    // ... until a button of the bar cleared the last prompt.
    HostPrompts.WyndLastPrompt.clear();
    HostRow24("Enter Y to Update, N to Reenter  Y");
    DECheckWyndMsg();
    EXPECT_EQ(bars.size(), 2u);
    // Recognising a prompt sends nothing to the host. The answer is left to the buttons of the
    // bar.
    EXPECT_EQ(port->Sent, "");
}

TEST_F(HostPromptsWyndTest, FixedPromptsAndTheirDefaults)
{
    struct Case
    {
        std::string Row;
        bool TFamilySettings::* Off;  // a switch turned off, or null
        const char* Message;          // null: not recognised
        TPromptBarDefault Default;
    };
    // The lower-case n of the Add prompt, in column 32, counts as No. The Delete prompt starts in
    // column 3 and is found all the same. In the third row the Y stands in column 32, one short of
    // the place for the answer, so there is no default.
    const Case cases[] = {
        {"Enter Y to Add, N to Reenter   n", nullptr, "Click Yes to Add, No to Reenter Data", TPromptBarDefault::No},
        {"  Enter Y to Delete, N to Save", nullptr, "Click Yes to Delete, No to Save", TPromptBarDefault::None},
        // The update prompt's answer stands 32 columns after its start: a Y right after the text is not it.
        {"Enter Y to Update, N to ReenterY", nullptr, "Click Yes to Update, No to Reenter Data",
         TPromptBarDefault::None},
        {"Enter Y to Delete, N to Save", &TFamilySettings::WyndDialog5, nullptr, TPromptBarDefault::None},
    };
    for (const Case& c : cases) {
        // Clears the last prompt of the previous row, which could otherwise hold back the next
        // one. The hook is set again after the reset and not before it.
        ResetHostPromptsForTests();
        HostPromptNeighbours.ShowPromptBar = [this](const TPromptBarRequest& r) { bars.push_back(r); };
        bars.clear();
        // Turned on again for each row, because a row may have turned it off and the settings
        // outlive the loop pass.
        FamilySettings.WyndDialog5 = true;
        // Off is a pointer to a member, so a row can name the switch it wants cleared. Null leaves
        // the settings as they are.
        if (c.Off) FamilySettings.*c.Off = false;
        HostRow24(c.Row);
        DECheckWyndMsg();
        if (!c.Message) {
            EXPECT_TRUE(bars.empty()) << c.Row;
            continue;
        }
        ASSERT_EQ(bars.size(), 1u) << c.Row;
        EXPECT_EQ(bars[0], (TPromptBarRequest{c.Message, c.Default, false, true, true})) << c.Row;
    }
}

TEST_F(HostPromptsWyndTest, WyndNTPaintsRow24InTheColourOfItsSecondCell)
{
    Families.WyndNT = true;
    HostRow24("Enter Y to Update, N to Reenter");
    // Coloured after HostRow24, which blanks the screen. The colour is set on the second cell
    // alone, so finding it further along proves that it was spread from there.
    SetAttribs(24, 2, 1, 0x1F);
    DECheckWyndMsg();
    // The fill covers 80 cells counted from column 2, so it ends in column 81 and column 82 keeps
    // its 0.
    for (int c = 2; c <= 81; ++c)
        EXPECT_EQ(Screen.CurrScreenAttribs(24, c), 0x1F) << c;
    EXPECT_EQ(Screen.CurrScreenAttribs(24, 82), 0);
}

TEST_F(HostPromptsWyndTest, OptionPromptGivesOptionButtonsAndTheDefault)
{
    //        1234567890123456789
    HostRow24("  Print (Y/N/A/Q)  A", 20, 1);
    // The list stands in columns 9 to 17 and the field in column 20, behind it. Y and N turn into
    // the two flags of the request, while A and Q become buttons of their own.
    DECheckWyndMsg();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0], (TPromptBarRequest{"Print", TPromptBarDefault::Option, false, true, true}));
    // The button table counts from 1. The A in the field is the key of the first button, so the
    // default index is 1 and the request says Option.
    ASSERT_EQ(HostPrompts.WyndBtnCount, 2);
    EXPECT_EQ(HostPrompts.WyndBtns[1], (WyndbtnType{true, "&A", "A"}));
    EXPECT_EQ(HostPrompts.WyndBtns[2], (WyndbtnType{true, "&Q", "Q"}));
    EXPECT_EQ(HostPrompts.WyndDefaultBtnNdx, 1);
    EXPECT_EQ(HostPrompts.WyndLastPrompt, "Print");
    EXPECT_TRUE(Logged("DefaultBtnNdx:=1"));
    EXPECT_TRUE(Row24Hidden());
    EXPECT_NE(pf::Application().FindForm<TYNXDialogForm>(), nullptr);
    // The recogniser made this form for the option buttons even though the hook stands in for
    // showing the bar. The test deletes it so that later tests do not find it.
    delete pf::Application().FindForm<TYNXDialogForm>();
}

TEST_F(HostPromptsWyndTest, OptionPromptCases)
{
    struct Case
    {
        std::string Row;
        int FieldCol, FieldLen;
        const char* Message;  // null: not recognised
        TPromptBarDefault Default;
        bool Yes, No;
        std::vector<std::string> Captions;
        const char* Log;
    };
    // 26 tokens, none of them Yes or No: the letters but N and Y, then two digits.
    std::vector<std::string> first24;
    // Builds the row and the expected captions side by side, so the two cannot drift apart. N and
    // Y are left out because they would become flags instead of buttons.
    std::string many = "Pick (";
    for (char ch = 'A'; ch <= 'Z'; ++ch)
        if (ch != 'N' && ch != 'Y') {
            many += std::string(first24.empty() ? "" : "/") + ch;
            first24.push_back(std::string("&") + ch);
        }
    // The digits bring the list to 26 tokens, yet the expected captions stop at 24, the most
    // buttons a prompt gets. The list ends in column 58, so the empty field in column 60 still
    // stands behind it.
    many += "/1/2)";
    // The field's content picks the default: y gives Yes in spite of its case, and Z matches
    // neither F nor S, so the bar is shown without a default and the key is logged. A token left
    // out for want of a hot character is logged too, and the tokens after it still get their
    // buttons.
    const Case cases[] = {
        // The field holds a key no button has.
        {"Mode (Fast/Slow) Z", 18, 1, "Mode", TPromptBarDefault::None, false, false, {"&Fast", "&Slow"},
         "DefaultBtnKeyNotFound-Z"},
        // Without Yes or No the option list is kept whole; an empty field gives no default.
        {"Mode (PAPER/Screen)  ", 21, 1, "Mode", TPromptBarDefault::None, false, false, {"&PA&PER", "&Screen"}, ""},
        {"Sure (Y/N)  y", 13, 1, "Sure", TPromptBarDefault::Yes, true, true, {}, ""},
        // A token without a hot character is left out.
        {"Out (Y/N/print/Fax) N", 21, 1, "Out", TPromptBarDefault::No, true, true, {"&Fax"}, "WyndOptionWithoutKey-print"},
        {many + " ", 60, 1, "Pick", TPromptBarDefault::None, false, false, first24, ""},
        // The field must stand after the list.
        {"Print (Y/N/A/Q)", 1, 5, nullptr, TPromptBarDefault::None, false, false, {}, ""},
    };
    for (const Case& c : cases) {
        ResetHostPromptsForTests();
        HostPromptNeighbours.ShowPromptBar = [this](const TPromptBarRequest& r) { bars.push_back(r); };
        bars.clear();
        HostRow24(c.Row, c.FieldCol, c.FieldLen);
        // A bar left from an earlier prompt goes when the row holds none.
        if (!c.Message) YNXShowPromptBar({"Earlier", TPromptBarDefault::Yes, false, true, true});
        DECheckWyndMsg();
        if (!c.Message) {
            EXPECT_TRUE(bars.empty()) << c.Row;
            EXPECT_TRUE(Logged("WyndMsgNotFound")) << c.Row;
            // The old bar is hidden and not destroyed, so the form can still be asked about its
            // state here. The test deletes it afterwards so that it does not reach the next row.
            ASSERT_NE(ExistingYNXDialogForm(), nullptr);
            EXPECT_FALSE(ExistingYNXDialogForm()->isVisible()) << c.Row;
            EXPECT_FALSE(PromptBar.PromptBarShown) << c.Row;
            delete ExistingYNXDialogForm();
            continue;
        }
        ASSERT_EQ(bars.size(), 1u) << c.Row;
        EXPECT_EQ(bars[0], (TPromptBarRequest{c.Message, c.Default, false, c.Yes, c.No})) << c.Row;
        std::vector<std::string> captions;
        // Reads just the entries up to WyndBtnCount, counted from 1, as the count and not the
        // table says how many buttons belong to this prompt.
        for (int j = 1; j <= HostPrompts.WyndBtnCount; ++j)
            captions.push_back(HostPrompts.WyndBtns[j].Caption);
        EXPECT_EQ(captions, c.Captions) << c.Row;
        // An empty string means the row has no log line to look for.
        if (*c.Log) {
            EXPECT_TRUE(Logged(c.Log)) << c.Row;
        }
    }
}

TEST_F(HostPromptsWyndTest, ContinuePromptNeedsAFieldFifteenColumnsOn)
{
    // The prompt starts in column 1 and the field in column 16, exactly 15 columns on. The second
    // row puts the field in column 15, one too near, and is not taken for a prompt.
    HostRow24("press return", 16, 2);
    DECheckWyndMsg();
    ASSERT_EQ(bars.size(), 1u);
    // The message keeps the host's own letters, here in lower case, although the prompt is found
    // in either case.
    EXPECT_EQ(bars[0], (TPromptBarRequest{"press return", TPromptBarDefault::No, true, false, false}));
    EXPECT_EQ(HostPrompts.WyndBtnCount, 0);
    EXPECT_TRUE(Row24Hidden());

    bars.clear();
    HostRow24("Press Enter", 15, 2);
    DECheckWyndMsg();
    EXPECT_TRUE(bars.empty());
    EXPECT_TRUE(Logged("WyndMsgNotFound"));
    // A row without a prompt also empties the last prompt, so the same question can be shown again
    // when the host next asks it.
    EXPECT_EQ(HostPrompts.WyndLastPrompt, "");
}

// While a question stands as the prompt bar, the colour finder leaves row 24 to it; the recogniser still
// finds the answer's field there when the host asks again, and a row without a question gives the row back.
TEST_F(HostPromptsWyndTest, AStandingQuestionKeepsItsRowFromTheFieldFinder)
{
    // Lets the field finder search down to row 24. With a smaller last row it would skip row 24
    // anyway and the test would prove nothing.
    FinderSettings.DELastRow = 24;
    // Runs the colour finder and gives the row of the last field it found, or 0 for none. The
    // table counts from 1, so BevelCount is itself the last index.
    auto lastFieldRow = [] {
        FindAttribRegions(0x70);
        return InputFields.BevelCount > 0 ? InputFields.Bevels[InputFields.BevelCount].Row : 0;
    };
    for (int asked = 1; asked <= 2; ++asked) {
        HostRow24("  Print (Y/N/A/Q)  A", 20, 1);
        // A second field higher up, drawn after HostRow24 has blanked the screen. It gives the
        // finder something to report while row 24 is withheld, so 6 differs from finding nothing.
        SetAttribs(6, 10, 5, 0x70);
        DECheckWyndMsg();
        // The second round raises the count to 2 although the test does not clear WyndLastPrompt
        // in between. New host data is enough for an option prompt, unlike the fixed prompts
        // above.
        ASSERT_EQ(bars.size(), static_cast<std::size_t>(asked));
        EXPECT_TRUE(FinderSettings.WyndPromptShowing);
        EXPECT_EQ(lastFieldRow(), 6);
    }
    // An input field without an option list is ordinary data entry. The flag drops and the finder
    // reports row 24 again.
    HostRow24("  Customer", 12, 6);
    SetAttribs(6, 10, 5, 0x70);
    DECheckWyndMsg();
    EXPECT_FALSE(FinderSettings.WyndPromptShowing);
    EXPECT_EQ(lastFieldRow(), 24);
}

// ---- Trimbel -------------------------------------------------------------------------------------------

TEST_F(HostPromptsTest, TrimbelRowsGiveTheirBoxAndTheirKeys)
{
    struct Case
    {
        std::string Row23, Row24;
        int Answer;
        TMsgDlgType Type;
        const char* Caption;  // null: nothing shown
        std::string Text;
        pf::TMsgDlgButtons Buttons;
        std::string Sent;
    };
    const auto info = TMsgDlgType::Information;
    const auto conf = TMsgDlgType::Confirmation;
    const pf::TMsgDlgButtons yn = pf::mbYes | pf::mbNo;
    // These 8 characters and 72 blanks make up the 80 columns of row 23. The expected text
    // therefore has row 24 joined on behind the full row, not behind the trimmed one.
    const std::string row23 = "Line one";
    // The bytes depend on the row and on the form of the question. An <Esc> for No goes out once
    // from row 23 and twice from row 24, and a Y or N answer is a capital from row 23 but a small
    // letter from row 24. The words about the key to press are cut from the text, and an ampersand
    // becomes "and". A row 24 that holds nothing but those words shows no box.
    const Case cases[] = {
        {"  Record saved.  Press <Enter>", "", pf::mrOk, info, "Information", "Record saved.", pf::mbOK, "\r"},
        {"Done Press ENTER", "Press <Enter>", pf::mrOk, info, "Information", "Done", pf::mbOK, "\r"},
        {"Delete it? <Enter> for Yes, <Esc> for No", "", pf::mrNo, conf, "Confirmation", "Delete it?", yn, "\x1b"},
        {"Delete it? <Enter> for Yes, <Esc> for No", "", pf::mrYes, conf, "Confirmation", "Delete it?", yn, "\r"},
        {"Save A & B?  Y", "", pf::mrYes, conf, "Confirmation", "Save A and B?", yn, "Y\r"},
        {"Save A & B? N", "", pf::mrNo, conf, "Confirmation", "Save A and B?", yn, "N\r"},
        {row23, "Line two Press <Enter>", pf::mrOk, info, "Information", row23 + std::string(72, ' ') + "Line two",
         pf::mbOK, "\r"},
        {"", "Post it? <Enter> for Yes, <Esc> for No", pf::mrNo, conf, "Confirmation", "Post it?", yn, "\x1b\x1b"},
        {"", "Post A & B?  Y", pf::mrYes, conf, "Confirmation", "Post A and B?", yn, "y\r"},
        {"", "Post A & B?  Y", pf::mrNo, conf, "Confirmation", "Post A and B?", yn, "n\r"},
        {"", "Not processed.  Press ENTER to continue", pf::mrOk, info, "Information", "Not processed.", pf::mbOK,
         "\r"},
        {"", "Press ENTER to continue", pf::mrOk, info, nullptr, "", 0, ""},
        {"Nothing here", "Nor here?", pf::mrOk, info, nullptr, "", 0, ""},
    };
    for (const Case& c : cases) {
        SetScreenText({});
        SetScreenRow(23, c.Row23);
        SetScreenRow(24, c.Row24);
        const int before = dialogs.Count();
        // An answer is queued just when a box is expected. One left over would be taken by the
        // next row's box.
        if (c.Caption) dialogs.QueueAnswer(c.Answer);
        // Cleared for each row so that the comparison sees this answer alone and not the bytes
        // sent before it.
        port->Sent.clear();
        DECheckTrimbelMessages();
        EXPECT_EQ(port->Sent, c.Sent) << c.Row23 << "|" << c.Row24;
        if (!c.Caption) {
            EXPECT_EQ(dialogs.Count(), before) << c.Row24;
            continue;
        }
        ASSERT_EQ(dialogs.Count(), before + 1) << c.Row23 << "|" << c.Row24;
        const pf::TDialogRequest& r = dialogs.Last();
        EXPECT_EQ(r.type, c.Type);
        EXPECT_EQ(r.caption, QString::fromLatin1(c.Caption));
        EXPECT_EQ(r.text, pf::FromCp1252(c.Text)) << c.Row23 << "|" << c.Row24;
        EXPECT_EQ(r.buttons, c.Buttons);
    }
    EXPECT_TRUE(Logged("TKmsg7=Not processed."));
}

// ---- Tolva ---------------------------------------------------------------------------------------------

class HostPromptsTolvaTest : public HostPromptsTest
{
protected:
    void SetUp() override
    {
        HostPromptsTest::SetUp();
        Families.TolvaSwitch = true;
        // The host cell, row 16 and column 65, from which the position test works out where the
        // box has to stand.
        AppSwitches.DialogMsgBottom = 16;
        AppSwitches.DialogMsgRight = 65;
        ShowForm();
    }
    static void Row24(const std::string& text, bool inverseAt40 = true)
    {
        SetScreenText({});
        SetScreenRow(24, text);
        // One inverse cell in column 40 is enough to make the row count as a prompt. Without it
        // the same kind of question is passed over, as the "Post it?" row shows.
        if (inverseAt40) SetXAttribs(24, 40, 1, XAttrInverse);
    }
};

TEST_F(HostPromptsTolvaTest, QuestionsOnAnInverseRow24)
{
    struct Case
    {
        std::string Row;
        bool Inverse;
        int Answer;
        const char* Text;  // null: nothing shown
        pf::TMsgDlgButtons Buttons;
        std::string Sent;
    };
    const pf::TMsgDlgButtons yn = pf::mbYes | pf::mbNo;
    // The text is cut where "(Y/N" or the arrow begins and keeps the blank before it, while
    // leading blanks go. The answer is a single letter without a return, and an arrow prompt sends
    // the return alone. An x behind the colon means something already stands in the answer, so no
    // box opens.
    const Case cases[] = {
        {"   Delete record? (Y/N):  ", true, pf::mrYes, "Delete record? ", yn, "Y"},
        {"Delete this record? (Y/N):", true, pf::mrNo, "Delete this record? ", yn, "N"},
        {"Post batch (Y/N/A):", true, pf::mrAbort, "Post batch ", yn | pf::mbAbort, "A"},
        {"Next page -->", true, pf::mrOk, "Next page ", pf::mbOK, "\r"},
        {"Delete record? (Y/N): x", true, pf::mrYes, nullptr, 0, ""},
        {"Post it? (Y/N):", false, pf::mrYes, nullptr, 0, ""},
        {"Nothing to answer", true, pf::mrYes, nullptr, 0, ""},
    };
    for (const Case& c : cases) {
        // A row equal to the last message is not asked again, so each row starts with none.
        HostPrompts.TolvaLastMsg.clear();
        Row24(c.Row, c.Inverse);
        const int before = dialogs.Count();
        if (c.Text) dialogs.QueueAnswer(c.Answer);
        port->Sent.clear();
        main->CheckTolvamsg();
        EXPECT_EQ(port->Sent, c.Sent) << c.Row;
        // The flag has to come out false for the rows that show nothing, even when the row before
        // them set it to true.
        EXPECT_EQ(HostPrompts.TolvaPromptHandled, c.Text != nullptr) << c.Row;
        if (!c.Text) {
            EXPECT_EQ(dialogs.Count(), before) << c.Row;
            continue;
        }
        ASSERT_EQ(dialogs.Count(), before + 1) << c.Row;
        const pf::TDialogRequest& r = dialogs.Last();
        EXPECT_EQ(r.text, QString::fromLatin1(c.Text));
        EXPECT_EQ(r.type, TMsgDlgType::Confirmation);
        EXPECT_EQ(r.caption, QStringLiteral("Confirmation"));
        EXPECT_EQ(r.buttons, c.Buttons);
        EXPECT_TRUE(r.stayOnTop);
        EXPECT_TRUE(Row24Hidden()) << c.Row;
        EXPECT_TRUE(Logged(std::string("MessageDlgPos2-") + c.Text));
    }
}

TEST_F(HostPromptsTolvaTest, BoxStandsAtTheConfiguredHostCellAndOpensOnce)
{
    form->setGeometry(100, 50, 790, 480);
    // Cells are spread over the form from the first to the last: column 65 is 64 steps of 79
    // across and row 16 is 15 steps of 24 down. With a height of 480 that is 300 below the top of
    // the form.
    const int x = form->x() + static_cast<int>(64 / 79.0 * form->width());
    const int y = form->y() + static_cast<int>(15 / 24.0 * form->height());
    Row24("Delete record? (Y/N):");
    int nested = 0;
    // Answers from inside the open box, which lets the test call the recogniser a second time
    // before the first call has returned.
    pf::SetDialogResponder([&](const pf::TDialogRequest& r, QString*) {
        ++nested;
        EXPECT_EQ(r.right, x);
        EXPECT_EQ(r.bottom, y);
        // The idle machine runs while the box is open: a new question must wait.
        Row24("Another one? (Y/N):");
        main->CheckTolvamsg();
        return static_cast<int>(pf::mrYes);
    });
    main->CheckTolvamsg();
    // The responder refers to local variables of this test, so it is taken out before they end.
    pf::SetDialogResponder({});
    // The nested call found a different question and still opened no second box. Had it done so,
    // the count would be 2 and a further Y would have gone out.
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(port->Sent, "Y");
    // The same row again is not a new question.
    Row24("Delete record? (Y/N):");
    // Set by hand to the row as drawn, with its "(Y/N):", since the comparison is made with the
    // row and not with the shortened box text.
    HostPrompts.TolvaLastMsg = "Delete record? (Y/N):";
    main->CheckTolvamsg();
    EXPECT_EQ(port->Sent, "Y");
}

TEST_F(HostPromptsTolvaTest, HomeMenuAndHelpPrompt)
{
    // This row ends in an arrow like "Next page -->", but it gets a fixed text and an Information
    // box in place of its own words. The answer is still a return.
    Row24("This Is Your Home Menu -->");
    main->CheckTolvamsg();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, QStringLiteral("This is your home menu.  There are no previous menus."));
    EXPECT_EQ(dialogs.Last().type, TMsgDlgType::Information);
    EXPECT_EQ(dialogs.Last().buttons, pf::mbOK);
    EXPECT_EQ(port->Sent, "\r");

    Row24("Select [?] for help");
    main->CheckTolvamsg();
    // The help prompt is noted and hidden without a box, so it does not count as handled and the
    // dialog count stays at 1.
    EXPECT_TRUE(HostPrompts.TolvaHelpPromptSeen);
    EXPECT_FALSE(HostPrompts.TolvaPromptHandled);
    EXPECT_TRUE(Row24Hidden());
    EXPECT_EQ(dialogs.Count(), 1);
}

// ---- Brenik --------------------------------------------------------------------------------------------

TEST_F(HostPromptsTest, BrenikRow24ArrowsGiveAnOKBoxOnce)
{
    SetScreenRow(24, "  Job posted ->->  ");
    main->checkBrenikmsg();
    ASSERT_EQ(dialogs.Count(), 1);
    // The blanks around the text go but the arrows stay, unlike Tolva, where the arrow is cut off.
    EXPECT_EQ(dialogs.Last().text, QStringLiteral("Job posted ->->"));
    EXPECT_EQ(dialogs.Last().type, TMsgDlgType::Confirmation);
    EXPECT_EQ(dialogs.Last().buttons, pf::mbOK);
    EXPECT_TRUE(Row24Hidden());
    EXPECT_EQ(port->Sent, "\r");
    // The second call meets the same message and opens nothing. The open flag is down again by
    // then, so it is the message and not the flag that holds the box back.
    main->checkBrenikmsg();
    EXPECT_EQ(dialogs.Count(), 1);
    EXPECT_FALSE(HostPrompts.BrenikMsgBoxOpen);
}

TEST_F(HostPromptsTest, BrenikReportMenuLaysOutItsButtons)
{
    struct Case
    {
        std::string Row23;
        const char* Caption;
        std::vector<int> Lefts;  // Button1..4, -1 hidden
        int Width;
    };
    // The caption is "Prepare " and the row up to the first bracket. Buttons stand 85 apart from
    // 10 on. Without [B]ackground the second button is hidden and the later ones move up one
    // place, so Debug goes from 180 to 95 and Cancel from 265 to 180.
    const Case cases[] = {
        {"REPORT #: AR100 [F]oreground, [B]ackground, [D]ebug, or [C]ancel? x", "Prepare REPORT #: AR100 ",
         {10, 95, 180, 265}, 350},
        {"REPORT #: GL7 [F]oreground, [D]ebug, or [C]ancel?", "Prepare REPORT #: GL7 ", {10, -1, 95, 180}, 340},
    };
    FormAnswerer answerer;
    for (const Case& c : cases) {
        SetScreenText({});
        SetScreenRow(23, c.Row23);
        std::vector<int> lefts;
        int width = 0;
        // Runs while the form is open, because the visibility and places of the buttons have to be
        // read before it closes. Hiding the form at the end lets the recogniser return.
        answerer.Queue([&](QDialog& form) {
            auto& d = static_cast<TdynamicMsgForm&>(form);
            for (int n = 1; n <= 4; ++n)
                lefts.push_back(d.Button(n)->isVisible() ? d.Button(n)->x() : -1);
            width = d.width();
            EXPECT_EQ(d.Button(1)->text(), QStringLiteral("Foreground"));
            EXPECT_EQ(d.Button(4)->text(), QStringLiteral("Cancel"));
            EXPECT_EQ(d.Button(3)->y(), d.height() - 40);
            d.hide();
        });
        main->checkBrenikmsgOnRptMenu();
        // The distance of c from the start of the table is its index, so one form is expected
        // after the first row and two after the second. This needs c to stay a reference into the
        // table.
        ASSERT_EQ(answerer.Captions().size(), static_cast<std::size_t>(&c - cases + 1)) << c.Row23;
        EXPECT_EQ(answerer.Captions().back(), QString::fromLatin1(c.Caption));
        EXPECT_EQ(lefts, c.Lefts) << c.Row23;
        EXPECT_EQ(width, c.Width) << c.Row23;
        EXPECT_TRUE(Row24Hidden(23));
    }
    // Unchanged, and a row that is no report menu: nothing.
    main->checkBrenikmsgOnRptMenu();
    SetScreenText({});
    // Has the choices but not "REPORT #:", so the brackets alone do not open the form.
    SetScreenRow(23, "[F]oreground, [D]ebug, or [C]ancel?");
    main->checkBrenikmsgOnRptMenu();
    EXPECT_EQ(answerer.Count(), 2);
}

// ---- Halbek --------------------------------------------------------------------------------------------

TEST_F(HostPromptsTest, HalbekAbortOnlyWithNoWindowShowing)
{
    ShowForm();
    // Both are set so the test can see that the blocking ends even when the abort itself is
    // ignored because the form is showing.
    InputBlocking.ScreenDisabled = true;
    InputBlocking.InputDisabled = true;
    main->handleHalbekAbort();
    EXPECT_EQ(dialogs.Count(), 0);
    EXPECT_TRUE(Logged("Ignore-HalbekAbort"));
    EXPECT_FALSE(InputBlocking.ScreenDisabled);  // the blocking ended

    // With the form hidden the abort is no longer ignored and the question appears. No leaves
    // things as they are, while Yes below starts the raw terminal.
    form->hide();
    dialogs.QueueAnswer(pf::mrNo);
    main->handleHalbekAbort();
    ASSERT_EQ(dialogs.Count(), 1);
    EXPECT_EQ(dialogs.Last().text, QStringLiteral("Program Aborted!\rPlease press [Yes] to go to terminal view."));
    EXPECT_EQ(dialogs.Last().type, TMsgDlgType::Error);
    EXPECT_EQ(dialogs.Last().caption, QStringLiteral("Error"));
    EXPECT_EQ(dialogs.Last().buttons, pf::mbYes | pf::mbNo);
    EXPECT_TRUE(Logged("DoNothing"));

    // The configured text replaces the built-in one on the next call, and its <CR> comes out as a
    // line break in the box.
    WriteConfig("[Messages]\r\nHalbek-AbortMsg=Stopped.<CR>Open the terminal?\r\n");
    dialogs.QueueAnswer(pf::mrYes);
    main->handleHalbekAbort();
    EXPECT_EQ(dialogs.Last().text, QStringLiteral("Stopped.\rOpen the terminal?"));
    EXPECT_TRUE(Logged("RawTermStart"));
}

// ---- status rows ---------------------------------------------------------------------------------------

class HostPromptsStatusRowsTest : public HostPromptsTest
{
protected:
    void SetUp() override
    {
        HostPromptsTest::SetUp();
        Families.AppTypeCode = 3;
        ShowForm();
        // Row 22 as the last row, 20 pixels to a row and a panel of 500 are the normal state.
        // Giving the panel rows 23 and 24 adds 2 x 20 and makes it 540.
        FinderSettings.DELastRow = 22;
        DELayout.DERowHeight = 20;
        panel = DEForm.DEPanels[1];
        ASSERT_NE(panel, nullptr);
        panel->resize(panel->width(), 500);
    }
    // A status text in row `row`, lit by inverse video or, with ProgressNT, by colour 0x1B.
    static void Status(int row, bool byColour = false)
    {
        // The text takes columns 1 to 3, and the lit cells cover exactly those. Which kind of
        // lighting counts depends on ProgressNT.
        SetScreenRow(row, "Msg");
        if (byColour)
            SetAttribs(row, 1, 3, 0x1B);
        else
            SetXAttribs(row, 1, 3, XAttrInverse);
    }
    TmyPanel* panel = nullptr;
};

TEST_F(HostPromptsStatusRowsTest, PanelGrowsForALitStatusRowAndComesBack)
{
    DEForm.DELayoutRowHeight = 20;
    Status(24);
    DEAdjustStatusRows();
    EXPECT_EQ(FinderSettings.DELastRow, 24);
    EXPECT_EQ(panel->height(), 540);
    // The status row is still lit, but the two rows were already given. A second growth would make
    // the panel 580.
    DEAdjustStatusRows();
    EXPECT_EQ(panel->height(), 540);

    // A colour the screen does not use, so that the area blanked by the next call stands out from
    // what was left alone.
    panel->Canvas().fill(Qt::magenta);
    SetScreenText({});
    DEAdjustStatusRows();
    EXPECT_EQ(FinderSettings.DELastRow, 22);
    EXPECT_EQ(panel->height(), 500);
    EXPECT_TRUE(Logged("ClearRow23inDEPanel1"));
    // Row 23 on the painter's rows (21 row heights down, the screen coloured by attributes) is blank.
    const int x = DEForm.DEScreenLeftOffset + 3, y = DEForm.DEScreenTopOffset + 21 * 20 + 2;
    EXPECT_EQ(panel->Canvas().pixelColor(x, y), TColorToQColor(DEAppearance.AttribColors[0]));
    // One row height further up is still magenta, so the blanking did not spill into the row
    // above.
    EXPECT_EQ(panel->Canvas().pixelColor(x, y - 20), QColor(Qt::magenta));

    // Once given back, a screen without status text changes nothing.
    panel->resize(panel->width(), 510);
    DEAdjustStatusRows();
    EXPECT_EQ(panel->height(), 510);
}

TEST_F(HostPromptsStatusRowsTest, WhoGetsTheStatusRows)
{
    struct Case
    {
        const char* Name;
        std::function<void()> Set;
        int LastRow, Height;
    };
    // One lit row is enough as a rule, but Kelmar needs both. With ProgressNT the colour counts
    // and inverse video does not. The arrow-key hint in row 23 keeps the rows from being given
    // although row 24 is lit. With a background image the last row moves to 24 while the panel
    // keeps its height.
    const Case cases[] = {
        {"row 23 lit", [] { Status(23); }, 24, 540},
        {"independent rows", [] { Families.row23and24msgsIndependent = true; Status(24); }, 22, 500},
        {"Kelmar one row", [] { Families.KelmarSwitch = true; Status(24); }, 22, 500},
        {"Kelmar both rows", [] { Families.KelmarSwitch = true; Status(23); Status(24); }, 24, 540},
        {"NT colour", [] { Families.ProgressNT = true; Status(24, true); }, 24, 540},
        {"NT inverse only", [] { Families.ProgressNT = true; Status(24); }, 22, 500},
        {"arrow keys", [] { Status(24); SetScreenRow(23, "Use arrow-keys to move"); }, 22, 500},
        {"background image", [] { FinderSettings.UseBackGroundImage = true; Status(24); }, 24, 500},
    };
    for (const Case& c : cases) {
        ResetHostPromptsForTests();
        // These switches are global and are set by the rows themselves, so they are put back
        // before each one. Otherwise Kelmar's need for both rows would carry over into the NT
        // rows.
        Families.row23and24msgsIndependent = Families.KelmarSwitch = Families.ProgressNT = false;
        FinderSettings.UseBackGroundImage = false;
        FinderSettings.DELastRow = 22;
        panel->resize(panel->width(), 500);
        SetScreenText({});
        // Called after the screen is blanked and the switches are reset, since it both draws the
        // status text and turns on its own switch.
        c.Set();
        DEAdjustStatusRows();
        EXPECT_EQ(FinderSettings.DELastRow, c.LastRow) << c.Name;
        EXPECT_EQ(panel->height(), c.Height) << c.Name;
        // The status text gone: the normal rows and size again.
        SetScreenText({});
        // The switch of the row is still on here, so the way back is tested under the same
        // conditions as the growth. Rows that gained nothing have to stay at 22 and 500.
        DEAdjustStatusRows();
        EXPECT_EQ(FinderSettings.DELastRow, 22) << c.Name;
        EXPECT_EQ(panel->height(), 500) << c.Name;
    }
}

}  // namespace
