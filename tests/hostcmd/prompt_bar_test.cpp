// The prompt bar and the Yes/No dialog: the bar's layout for the host's options, its place under the
// data-entry form, and the keys each button, key and click sends to the host (the port double), on real
// widgets driven with QTest.
#include "hostcmd/prompt_bar.h"

#include "dataentry/input/de_type_ahead.h"
#include "hostcmd/host_dialogs.h"
#include "hostcmd/prompt_bar_forms.h"
#include "platform/app/modal_forms.h"
#include "platform/text/qt_text.h"
#include "screen/host_prompts.h"
#include "services/app_type.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/subsystem_calls.h"
#include "session/data_arrival.h"
#include "session/trigger_settings.h"

#include "screen/lookup_form_fixture.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Runs the bar and the Yes/No dialog against a shown data-entry form. The prompt, bar and
// type-ahead records are globals, so they are reset both before and after a test; nothing may leak
// into the next one through them.
class PromptBarTest : public lookup_test::LookupFormFixture
{
protected:
    void SetUp() override
    {
        LookupFormFixture::SetUp();
        ResetHostPromptsForTests();
        ResetPromptBarForTests();
        ResetTypeAheadForTests();
        // The last part of the value is what F2 sends: the F2 test expects exactly ESC [N from
        // this entry.
        KeyMap.KeyMapValues.Add("F2=113,14,\x1b[N");
        KeyMap.KeyMapNames.Add("F2");
        ShowForm();
        // The expected numbers rest on this rectangle: the 900-pixel bar is 0.9 of the width, and
        // the bar's place is worked out from the form's position and size.
        form->setGeometry(100, 50, 1000, 600);
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so a test that created only one of the windows, or
        // neither, needs no check here. Without the deletes the next test would get a window laid
        // out under this test's settings.
        delete ExistingYNXDialogForm();
        delete ExistingYNDialogForm();
        ResetPromptBarForTests();
        ResetHostPromptsForTests();
        ResetTypeAheadForTests();
        // Tests switch these on directly, so assigning a fresh value puts every member back to its
        // default.
        Families = TFamilySwitches{};
        FamilySettings = TFamilySettings{};
        MainWindowSettings = TMainWindowSettings{};
        DataArrival.ExpectedByteCount = 0;
        LookupFormFixture::TearDown();
    }
    // The recogniser's option table: one button per hot key.
    static void Options(int count)
    {
        HostPrompts.WyndBtnCount = count;
        for (int i = 1; i <= count; ++i) {
            // The table counts from 1, so entry 1 gets "A" and entry 13 gets "M". The label
            // carries the same letter behind an ampersand, which Qt shows as the button's
            // shortcut. Counts above 26 would run past the letters.
            const std::string key(1, static_cast<char>('A' + i - 1));
            HostPrompts.WyndBtns[i] = WyndbtnType{true, "&" + key, key};
        }
    }
    TYNXDialogForm& Bar()
    {
        // Creates the window on demand, so a test can set up the records first and call Bar() or
        // Show() when the window should read them.
        EnsureYNXDialogForm();
        return *ExistingYNXDialogForm();
    }
    TYNXDialogForm& Show(const TPromptBarRequest& request)
    {
        // An answer empties this text or keeps it, and several tests check which; it must hold the
        // question before the bar is shown.
        HostPrompts.WyndLastPrompt = request.Message;
        YNXShowPromptBar(request);
        TYNXDialogForm& bar = Bar();
        // Clicks, key presses and focus checks need a window that is really on the screen, so wait
        // for it here.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bar));
        // Drops anything sent while the bar was being shown; TakeSent() in a test then sees only
        // what the answer sent.
        port->Sent.clear();
        return bar;
    }
};

int TextWidth(const TYNXDialogForm& bar, const std::string& text)
{
    // Measured with the bar's own font, so the expected widths hold whatever font the machine has.
    return bar.fontMetrics().horizontalAdvance(pf::FromCp1252(text));
}

// ---- layout -------------------------------------------------------------------------------------------

TEST_F(PromptBarTest, ThirteenOptionsFillTheFirstRowAndStartTheSecond)
{
    Options(13);
    // The request's fields are the question, the default, OK only, Yes and No, in that order.
    TYNXDialogForm& bar = Show({"Pick one", TPromptBarDefault::None, false, true, true});
    // Two rows of buttons make the bar 84 high; a bar with one row is 60.
    EXPECT_EQ(bar.height(), 84);
    // Yes at 8, No at its right, the options at No's right.
    EXPECT_EQ(bar.NoBtn->x(), 88);
    // Each of Yes and No takes 80 pixels: 8 + 80 = 88 for No, 88 + 80 = 168 for the first option.
    const int first = 168;
    // 0.9 of the form's 1000 pixels is less than 12 buttons of 74.
    EXPECT_EQ(bar.width(), 900);
    // The 44 is 11 gaps of 4 between 12 buttons, and 5 stays free at the right: 900 - 168 - 5 - 44
    // = 683, and 683 / 12 = 56.9 rounds to 57. No button grows beyond 75.
    const int width = std::min(75, static_cast<int>(std::nearbyint((900 - first - 5 - 44) / 12.0)));
    EXPECT_EQ(width, 57);
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(bar.Buttons[i]->geometry(), QRect(first + (i - 1) * (width + 4), 4, width, 25)) << i;
        EXPECT_TRUE(bar.Buttons[i]->isVisible()) << i;
    }
    // The second row starts under the first button, 28 pixels lower, and keeps the width worked
    // out for a full row of 12.
    EXPECT_EQ(bar.Buttons[13]->geometry(), QRect(first, 32, width, 25));
    EXPECT_TRUE(bar.Buttons[13]->isVisible());
    EXPECT_EQ(bar.Buttons[13]->text(), QStringLiteral("&M"));
    EXPECT_FALSE(bar.Buttons[14]->isVisible());
    EXPECT_FALSE(bar.OkBtn->isVisible());
}

TEST_F(PromptBarTest, LayoutCases)
{
    struct Case
    {
        const char* Name;
        int Options;
        bool Yes, No;
        // A NoLeft of -1 means that No is not shown and its position is not checked.
        int FirstLeft, NoLeft, BarWidth, ButtonWidth;
    };
    // The bar is as wide as the first option's left plus 74 for each option plus 4; a button then
    // gets what is left after 5 at the right and 4 between neighbours. Three options after both
    // buttons: 168 + 222 + 4 = 394, then (394 - 168 - 5 - 8) / 3 = 71. Four options alone: 13 +
    // 296 + 4 = 313, then (313 - 13 - 5 - 12) / 4 = 70.75, so 71. Halves go to the even number, as
    // 71.5 to 72.
    const Case cases[] = {
        // Two options after Yes: as wide as the buttons need (88 + 2 x 74 + 4); (147 - 4) / 2 = 71.5 -> 72.
        {"yes only", 2, true, false, 88, -1, 240, 72},
        // No takes Yes's place.
        {"no only", 1, false, true, 88, 8, 166, 73},
        {"both, three options", 3, true, true, 168, 88, 394, 71},
        // Neither: the options start 5 pixels right of Yes's place; they are never wider than Yes.
        {"neither", 4, false, false, 13, -1, 313, 71},
    };
    for (const Case& c : cases) {
        Options(c.Options);
        // One window serves all the cases, so each Show() has to lay it out anew. The short
        // question keeps the text from deciding the width.
        TYNXDialogForm& bar = Show({"Go", TPromptBarDefault::None, false, c.Yes, c.No});
        EXPECT_EQ(bar.YesBtn->isVisible(), c.Yes) << c.Name;
        EXPECT_EQ(bar.NoBtn->isVisible(), c.No) << c.Name;
        if (c.NoLeft >= 0) {
            EXPECT_EQ(bar.NoBtn->x(), c.NoLeft) << c.Name;
        }
        EXPECT_EQ(bar.Buttons[1]->x(), c.FirstLeft) << c.Name;
        EXPECT_EQ(bar.width(), c.BarWidth) << c.Name;
        EXPECT_EQ(bar.height(), 60) << c.Name;
        EXPECT_EQ(bar.Buttons[1]->width(), c.ButtonWidth) << c.Name;
        // Buttons stand one width plus 4 apart: in the first case the second one is at 88 + 76 =
        // 164.
        EXPECT_EQ(bar.Buttons[c.Options]->x(), c.FirstLeft + (c.Options - 1) * (c.ButtonWidth + 4)) << c.Name;
        // Going from two options to one must hide the second button again, not just leave it
        // unused.
        EXPECT_FALSE(bar.Buttons[c.Options + 1]->isVisible()) << c.Name;
    }
}

TEST_F(PromptBarTest, ALongQuestionMakesTheBarAsWideAsItsText)
{
    const std::string question(160, 'W');
    Options(1);
    TYNXDialogForm& bar = Show({question, TPromptBarDefault::Yes, false, true, true});
    // The test proves something only if the text needs more than 900 pixels, the limit that the
    // thirteen options met. The assertion stops it where a narrow font makes the question too
    // short.
    ASSERT_GT(TextWidth(bar, question) + 10, 900);
    EXPECT_EQ(bar.width(), TextWidth(bar, question) + 10);
    EXPECT_EQ(PromptBar.MinBarWidth, TextWidth(bar, question) + 10);
    EXPECT_EQ(bar.windowTitle(), pf::FromCp1252(question));
}

TEST_F(PromptBarTest, TheBarSitsCentredAtTheBottomOfTheForm)
{
    Options(2);
    TYNXDialogForm& bar = Show({"Go", TPromptBarDefault::Yes, false, true, true});
    // Measured from the form's bottom edge: with the form at y 50, 600 high, and a bar of 60, the
    // bar is at 50 + 600 - 60 - 5 = 585.
    EXPECT_EQ(bar.y(), form->y() + form->height() - bar.height() - 5);
    // Half of the spare width goes to the left, so a bar of 320 under a form of 1000 starts 340
    // pixels in.
    EXPECT_EQ(bar.x(), form->x() + static_cast<int>(std::nearbyint((form->width() - bar.width()) / 2.0)));
    EXPECT_TRUE(PromptBar.PromptBarShown);
    EXPECT_TRUE(Logged("YesNoXDlg=Go"));
    EXPECT_TRUE(Logged("OKmsg=False"));
}

TEST_F(PromptBarTest, OKOnlyShowsTheOKButtonAloneCentredAndItSendsCR)
{
    TYNXDialogForm& bar = Show({"Press RETURN to go on", TPromptBarDefault::No, true, false, false});
    EXPECT_TRUE(bar.OkBtn->isVisible());
    EXPECT_FALSE(bar.YesBtn->isVisible());
    EXPECT_FALSE(bar.NoBtn->isVisible());
    EXPECT_FALSE(bar.Buttons[1]->isVisible());
    // With no row of options to fit, the text plus 10 pixels alone gives the width.
    EXPECT_EQ(bar.width(), TextWidth(bar, "Press RETURN to go on") + 10);
    EXPECT_EQ(bar.OkBtn->x(), static_cast<int>(std::nearbyint((bar.width() - bar.OkBtn->width()) / 2.0)));
    EXPECT_EQ(bar.OkBtn->y(), bar.YesBtn->y());
    EXPECT_TRUE(bar.OkBtn->hasFocus());
    EXPECT_TRUE(Logged("OKmsg=True"));
    QTest::keyClick(bar.OkBtn, Qt::Key_Return);
    // OK has no letter of its own, so the host gets a bare CR. Unlike Yes, it also takes the bar
    // away.
    EXPECT_EQ(TakeSent(), "\r");
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(PromptBar.PromptBarShown);
    EXPECT_EQ(HostPrompts.WyndLastPrompt, "");
}

TEST_F(PromptBarTest, ThePrintButtonStandsBeforeYes)
{
    // Both settings have to be in place before Bar(), since no prompt is shown afterwards to lay
    // the window out again.
    FamilySettings.WyndDialogPrintScreenBtn = true;
    MainWindowSettings.addPrintScreenToSystemMenu = false;
    TYNXDialogForm& bar = Bar();
    // The bar itself is not shown in this test, and Qt calls a child of a hidden window not
    // visible. isHidden() tells whether the button was hidden on its own account.
    EXPECT_FALSE(bar.PrtScrBtn->isHidden());
    EXPECT_EQ(bar.PrtScrBtn->pos(), QPoint(8, 6));
    EXPECT_EQ(bar.YesBtn->x(), 8 + bar.PrtScrBtn->width() + 5);
    EXPECT_EQ(bar.PrtScrBtn->toolTip(), QStringLiteral("Print Screen"));
    EXPECT_TRUE(bar.SystemMenu->actions().isEmpty());
}

TEST_F(PromptBarTest, TheSystemMenuGetsPrintScreenWhenConfigured)
{
    MainWindowSettings.addPrintScreenToSystemMenu = true;
    TYNXDialogForm& bar = Bar();
    ASSERT_EQ(bar.SystemMenu->actions().size(), 2);
    EXPECT_TRUE(bar.SystemMenu->actions()[0]->isSeparator());
    EXPECT_EQ(bar.SystemMenu->actions()[1]->text(), QStringLiteral("Print &Screen"));
    EXPECT_EQ(bar.SystemMenu->actions()[1]->data().toInt(), SC_BarPrintScreen);
    // A true result means that the bar took the command. The other id is not the bar's, so it must
    // come back false and be left to the system.
    EXPECT_TRUE(bar.WMSysCommand(SC_BarPrintScreen));
    EXPECT_FALSE(bar.WMSysCommand(0xF020));
    EXPECT_FALSE(bar.PrtScrBtn->isVisible());
}

// ---- answers ------------------------------------------------------------------------------------------

TEST_F(PromptBarTest, AnswersOfTheBar)
{
    enum class How { Click, Enter };
    struct Case
    {
        const char* Name;
        bool Tolva;
        TPromptBarDefault Default;
        bool Yes;  // else No
        How Way;
        const char* Sent;
        // Yes leaves the bar on the screen, while No takes it down.
        bool StaysVisible;
    };
    // Enter on the default button sends CR alone, since the host already knows its default. A
    // click sends the letter even on the default, and so does Enter on a button that is not the
    // default. The Tolva switch overrides all this: one small letter, without CR, even for Enter
    // on the default.
    const Case cases[] = {
        {"yes clicked", false, TPromptBarDefault::None, true, How::Click, "Y\r", true},
        {"yes clicked while default", false, TPromptBarDefault::Yes, true, How::Click, "Y\r", true},
        {"yes default, Enter", false, TPromptBarDefault::Yes, true, How::Enter, "\r", true},
        {"yes by Enter, not the default", false, TPromptBarDefault::No, true, How::Enter, "Y\r", true},
        {"no clicked", false, TPromptBarDefault::No, false, How::Click, "N\r", false},
        {"no default, Enter", false, TPromptBarDefault::No, false, How::Enter, "\r", false},
        {"tolva yes", true, TPromptBarDefault::Yes, true, How::Enter, "y", true},
        {"tolva no", true, TPromptBarDefault::None, false, How::Click, "n", false},
    };
    for (const Case& c : cases) {
        Families.TolvaSwitch = c.Tolva;
        // Cleared in each round, so that the 15 below must come from this answer and not from the
        // one before.
        DataArrival.ExpectedByteCount = 0;
        TYNXDialogForm& bar = Show({"Save it", c.Default, false, true, true});
        QPushButton* button = c.Yes ? bar.YesBtn : bar.NoBtn;
        if (c.Way == How::Click) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            // Some rows press Enter on a button other than the default, which Show() has not given
            // the focus.
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Return);
        }
        EXPECT_EQ(TakeSent(), c.Sent) << c.Name;
        EXPECT_EQ(bar.isVisible(), c.StaysVisible) << c.Name;
        EXPECT_EQ(DataArrival.ExpectedByteCount, 15) << c.Name;
        EXPECT_EQ(HostPrompts.WyndLastPrompt, "") << c.Name;
        // Yes left the bar up; hiding it lets the next case start from the same state as after No.
        bar.hide();
    }
}

TEST_F(PromptBarTest, AnOptionSendsItsHotKeyAndCR)
{
    Options(3);
    TYNXDialogForm& bar = Show({"Print", TPromptBarDefault::None, false, true, true});
    QTest::mouseClick(bar.Buttons[3], Qt::LeftButton);
    EXPECT_EQ(TakeSent(), "C\r");
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(HostPrompts.WyndLastPrompt, "");
    // Yes and No set this count to 15. An option leaves it alone.
    EXPECT_EQ(DataArrival.ExpectedByteCount, 0);
}

TEST_F(PromptBarTest, TheDefaultOptionHasTheFocusAndEnterAnswersWithIt)
{
    Options(3);
    // Counts from 1 like the table, so 2 is the button with "B". It is set before Show(), which
    // places the focus by it.
    HostPrompts.WyndDefaultBtnNdx = 2;
    TYNXDialogForm& bar = Show({"Print", TPromptBarDefault::Option, false, true, true});
    EXPECT_TRUE(bar.Buttons[2]->hasFocus());
    QTest::keyClick(bar.Buttons[2], Qt::Key_Return);
    // The default option still sends its letter; the bare CR for a default belongs to Yes and No.
    EXPECT_EQ(TakeSent(), "B\r");
}

TEST_F(PromptBarTest, FocusFollowsTheDefault)
{
    Options(1);
    // With no default the focus goes to a separate NoneButton, so none of the answers holds it.
    const std::pair<TPromptBarDefault, const char*> cases[] = {{TPromptBarDefault::Yes, "YesBtn"},
                                                               {TPromptBarDefault::No, "NoBtn"},
                                                               {TPromptBarDefault::None, "NoneButton"}};
    for (const auto& [def, name] : cases) {
        TYNXDialogForm& bar = Show({"Go", def, false, true, true});
        // Stops here on a null pointer, which the next line would follow.
        ASSERT_NE(bar.focusWidget(), nullptr) << name;
        EXPECT_EQ(bar.focusWidget()->objectName().toStdString(), name);
        EXPECT_EQ(PromptBar.YesIsDefault, def == TPromptBarDefault::Yes);
        EXPECT_EQ(PromptBar.NoIsDefault, def == TPromptBarDefault::No);
    }
}

TEST_F(PromptBarTest, YesOnChangeCommentsKeepsThePrompt)
{
    TYNXDialogForm& bar = Show({"Change Comments?", TPromptBarDefault::None, false, true, true});
    QTest::mouseClick(bar.YesBtn, Qt::LeftButton);
    EXPECT_EQ(TakeSent(), "Y\r");
    // After any other question in these tests Yes empties the prompt; this text is the exception
    // and stays for whatever comes next.
    EXPECT_EQ(HostPrompts.WyndLastPrompt, "Change Comments?");
}

// ---- keys ---------------------------------------------------------------------------------------------

TEST_F(PromptBarTest, TypedLettersSpaceAndEscapeAnswerNothing)
{
    TYNXDialogForm& bar = Show({"Go", TPromptBarDefault::Yes, false, true, true});
    ASSERT_TRUE(bar.YesBtn->hasFocus());
    // A focused push button is normally pressed by Space, and a dialog closed by Escape. The bar
    // has to swallow both, or a stray key would answer the host.
    QTest::keyClicks(bar.YesBtn, "yNq ");
    QTest::keyClick(bar.YesBtn, Qt::Key_Escape);
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(bar.isVisible());
}

TEST_F(PromptBarTest, F2GoesToTheHostForTheWyndFamily)
{
    TYNXDialogForm& bar = Show({"Go", TPromptBarDefault::Yes, false, true, true});
    QTest::keyClick(bar.YesBtn, Qt::Key_F2);
    // The same key is pressed with the switch off first, which shows that the switch and not the
    // key map alone lets it through.
    EXPECT_EQ(TakeSent(), "");
    Families.WyndSwitch = true;
    QTest::keyClick(bar.YesBtn, Qt::Key_F2);
    EXPECT_EQ(TakeSent(), "\x1b[N");
    EXPECT_TRUE(bar.isVisible());
}

TEST_F(PromptBarTest, TheRawTerminalKeyHidesTheBar)
{
    TYNXDialogForm& bar = Show({"Go", TPromptBarDefault::Yes, false, true, true});
    // Ctrl+B produces character 2, so the key pressed below matches only with this setting.
    ASSERT_EQ(TrigSettings.RawModeKey, 2);
    // The data-entry form's key handler takes it: the raw terminal asks for its access password first.
    std::vector<std::string> asked;
    // Answers the modal password form in place of a user, by refusing it, and notes which form
    // asked.
    pf::SetFormResponder([&asked](QDialog& d) {
        asked.push_back(d.objectName().toStdString());
        d.reject();
    });
    QTest::keyClick(bar.YesBtn, Qt::Key_B, Qt::ControlModifier);
    // The responder refers to a local vector, so it must be gone before the test returns.
    pf::SetFormResponder({});
    EXPECT_EQ(asked.size(), 1u);
    // The bar goes away although the password was refused.
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(PromptBar.PromptBarShown);
    EXPECT_EQ(TakeSent(), "");
}

TEST_F(PromptBarTest, ShowingTheBarEmptiesTheTypeAheadRing)
{
    TypeAhead.KeyStrokeQueuing = true;
    // The ring has to hold something first, or the checks for an empty one at the end would pass
    // without proving anything.
    ASSERT_TRUE(QueueKeys('A', 0));
    ASSERT_TRUE(QueueKeys('B', 0));
    ASSERT_EQ(TypeAheadCount(), 2);
    Show({"Go", TPromptBarDefault::Yes, false, true, true});
    EXPECT_EQ(TypeAheadCount(), 0);
    EXPECT_TRUE(TypeAheadEmpty());
}

// ---- the Yes/No dialog --------------------------------------------------------------------------------

TEST_F(PromptBarTest, TheBarHidesTheYesNoDialog)
{
    EnsureYNDialogForm();
    TYNDialogForm& yn = *ExistingYNDialogForm();
    yn.show();
    // show() was called directly, so the flag that goes with it is set by hand.
    PromptBar.YNDialogShown = true;
    Show({"Go", TPromptBarDefault::Yes, false, true, true});
    EXPECT_FALSE(yn.isVisible());
    EXPECT_FALSE(PromptBar.YNDialogShown);
    EXPECT_TRUE(Logged("YNDialogForm.hide1"));
}

TEST_F(PromptBarTest, AnswersOfTheYesNoDialog)
{
    struct Case
    {
        bool Tolva, Yes;
        const char* Message;
        const char* Sent;
        const char* PromptAfter;
    };
    // Only Yes keeps the "Change Comments?" prompt; No empties it. The dialog sends the same
    // letters as the bar, but it closes after Yes too.
    const Case cases[] = {
        {false, true, "Post it?", "Y\r", ""},
        {false, false, "Post it?", "N\r", ""},
        {true, true, "Post it?", "y", ""},
        {true, false, "Post it?", "n", ""},
        {false, true, "Change Comments?", "Y\r", "Change Comments?"},
        {false, false, "Change Comments?", "N\r", ""},
    };
    EnsureYNDialogForm();
    TYNDialogForm& yn = *ExistingYNDialogForm();
    for (const Case& c : cases) {
        Families.TolvaSwitch = c.Tolva;
        // The same dialog serves every case, so the count, the prompt, the flag and the port are
        // all put back before each click.
        DataArrival.ExpectedByteCount = 0;
        HostPrompts.WyndLastPrompt = c.Message;
        yn.TheMsgLabel->setText(QString::fromLatin1(c.Message));
        yn.show();
        PromptBar.YNDialogShown = true;
        port->Sent.clear();
        QTest::mouseClick(c.Yes ? yn.YesBtn : yn.NoBtn, Qt::LeftButton);
        EXPECT_EQ(TakeSent(), c.Sent) << c.Message << c.Yes;
        EXPECT_FALSE(yn.isVisible());
        EXPECT_FALSE(PromptBar.YNDialogShown);
        EXPECT_EQ(DataArrival.ExpectedByteCount, 15);
        EXPECT_EQ(HostPrompts.WyndLastPrompt, c.PromptAfter) << c.Message << c.Yes;
    }
    // Letters typed into it send nothing.
    yn.show();
    // The focused button would take the typed space as a press if the dialog let it through.
    yn.YesBtn->setFocus();
    QTest::keyClicks(yn.YesBtn, "yn ");
    EXPECT_EQ(TakeSent(), "");
    EXPECT_TRUE(yn.isVisible());
}

TEST_F(PromptBarTest, HideYNDialogsHidesBoth)
{
    EnsureYNDialogForm();
    TYNXDialogForm& bar = Show({"Go", TPromptBarDefault::Yes, false, true, true});
    // Showing the bar can hide this dialog, so the dialog comes second. Its shown flag is left
    // alone here.
    ExistingYNDialogForm()->show();
    HideYNDialogs();
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(ExistingYNDialogForm()->isVisible());
    EXPECT_FALSE(PromptBar.PromptBarShown);
}

// ---- the recogniser's road --------------------------------------------------------------------------

TEST_F(PromptBarTest, TheWyndFamilySetUpCreatesBothWindows)
{
    // The switch comes first, since the set-up acts on the family. No prompt is needed to bring
    // the windows into being.
    Families.WyndSwitch = true;
    SetUpWyndAndTolva();
    EXPECT_NE(ExistingYNXDialogForm(), nullptr);
    EXPECT_NE(ExistingYNDialogForm(), nullptr);
}

}  // namespace
