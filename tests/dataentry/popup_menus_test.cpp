// The configured pop-up menus: their items from [Keys], what each sends to the host (bytes at the port
// double), the function-key items and the host's mask, and the cursor button dialog.
#include "de_keys_test_support.h"

#include "dataentry/input/cursor_btn_properties.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/input/function_keys.h"
#include "dataentry/input/popup_menus.h"
#include "dataentry/input/user_menus.h"
#include "hostcmd/host_messages.h"
#include "services/config_files.h"
#include "services/controls/grad_btn.h"
#include "services/records/families.h"
#include "services/records/packet_table.h"
#include "support/dialog_recorder.h"

#include <QDialog>
#include <QPushButton>
#include <QMenu>

namespace {

// Each test writes a [Keys] section, builds the pop-ups from it, triggers their QActions and
// compares the bytes that reach the port. The menus, host function keys and message mode live in
// globals shared by the whole test program, so they are reset both before and after every test.
class PopupMenusTest : public KeysFixture
{
protected:
    void SetUp() override
    {
        KeysFixture::SetUp();
        ResetConfiguredPopupsForTests();
        ResetHostFKeysForTests();
        HostMessages.MQMsgRawMode = true;
        // Each entry gives virtual key, shift state and sequence: F3 and ShiftF3 share key 114 and
        // differ only in state, 14 against 6. F7 is left out, and the missing-mapping test depends
        // on that.
        SetKeyMap({"F1=112,14,<ESC>OP", "F3=114,14,<ESC>OR", "ShiftF3=114,6,<ESC>[sf3", "Tab=9,14,<TAB>"});
        // Cleared once the map is set, so that a function-key table built from an earlier map is
        // not taken for this one.
        KeyMap.FunctionKeyTableBuilt = false;
    }
    void TearDown() override
    {
        ResetConfiguredPopupsForTests();
        ResetHostFKeysForTests();
        HostMessages.MQMsgRawMode = true;
        KeysFixture::TearDown();
    }
    // The text lands directly under the [Keys] header, so a caller can end that section and open
    // another within the same string. A test may call this again to set the menus up anew over the
    // existing ones.
    void SetUpPopups(const std::string& keys)
    {
        WriteConfig("[Keys]\r\n" + keys);
        main->SetupPopupMenuObject();
        form->SetupPopupMenuObject();
    }
    // Compares the whole caption and gives null when there is none. Hidden items are found too,
    // since a QMenu keeps them among its actions.
    static QAction* ItemCaptioned(QMenu* menu, const QString& caption)
    {
        for (QAction* a : menu->actions())
            if (a->text() == caption) return a;
        return nullptr;
    }
    DialogRecorder boxes;
};

TEST_F(PopupMenusTest, AConfiguredFieldItemShowsWithItsCaptionAndSendsItsKeys)
{
    SetUpPopups("DEpopup9=True\r\nDEpopup9Item=Hello\r\nDEpopup9Send=ab<CR>\r\n"
                "DEpopup10=true\r\nDEpopup10Item=Lower\r\nDEpopup10Send=x\r\n"
                "DEpopup2=True\r\nDEpopup1=F\r\n");
    // The configuration counts items from 1, the arrays and the Tag from 0: DEpopup9 is
    // FieldItems[8] with Tag 8.
    QAction* item = ConfiguredPopups.FieldItems[8];
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Hello");
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->property("Tag").toInt(), 8);
    EXPECT_FALSE(ConfiguredPopups.FieldItems[9]->isVisible());  // "true" is not "True"
    // The first numbers belong to the designed edit items: DEpopup2=True shows Copy1, while
    // DEpopup1=F hides Cut1.
    EXPECT_TRUE(form->Copy1->isVisible());
    EXPECT_FALSE(form->Cut1->isVisible());
    // The menu browser's field pop-up gets the same items.
    EXPECT_TRUE(Reached("TBrowseForm field pop-up items"));

    item->trigger();
    // Sent() gives only the bytes since its previous call, so successive checks in one test do not
    // add up.
    EXPECT_EQ(Sent(), "ab\r");
}

// A function-key token in the item's key text is one in any letter case, replaced where it stands as
// spelled, every time it stands there.
TEST_F(PopupMenusTest, AFunctionKeyTokenInAnyCaseBecomesTheKeysSequence)
{
    SetUpPopups("DEpopup9=True\r\nDEpopup9Send=a<f3>b<f3>\r\n"
                "DEpopup10=True\r\nDEpopup10Send=<F1>c\r\n");
    // A token without a mapping would raise a dialog during set-up, before any item is triggered.
    EXPECT_EQ(boxes.Count(), 0) << "both tokens have a mapping";
    ConfiguredPopups.FieldItems[8]->trigger();
    EXPECT_EQ(Sent(), "a\x1bORb\x1bOR");
    ConfiguredPopups.FieldItems[9]->trigger();
    EXPECT_EQ(Sent(), "\x1bOPc");
}

TEST_F(PopupMenusTest, TypeAheadModeAlwaysHidesCut)
{
    // DEpopup1=True alone would show Cut; the [Application] switch has to win over it.
    SetUpPopups("DEpopup1=True\r\n[Application]\r\nTypeAheadMode=True\r\n");
    EXPECT_FALSE(form->Cut1->isVisible());
}

TEST_F(PopupMenusTest, InTheHostMessageModeEveryKeyOfTheItemsMacroIsQueued)
{
    SetUpPopups("DEpopup9=True\r\nDEpopup9Send=aB<TAB>\r\n");
    HostMessages.MQMsgRawMode = false;
    // Fields count from 1, so 0 stands for no active field.
    InputFields.ActiveFieldNdx = 0;
    ConfiguredPopups.FieldItems[8]->trigger();
    EXPECT_EQ(std::count(reached.begin(), reached.end(), "enQ"), 0);  // no active field: nothing
    InputFields.ActiveFieldNdx = 1;
    InputFields.BevelCount = 1;
    ConfiguredPopups.FieldItems[8]->trigger();
    // The macro aB<TAB> is three keys: a, B and the tab. The list of reached calls keeps growing,
    // but the count was 0 before this trigger, so all three come from it.
    EXPECT_EQ(std::count(reached.begin(), reached.end(), "enQ"), 3);
    // Queued keys must not also go out as raw bytes.
    EXPECT_EQ(Sent(), "");
    InputFields.ActiveFieldNdx = 0;
}

TEST_F(PopupMenusTest, FormItemsSendKeysOrRunAPacketCommand)
{
    SetUpPopups("DEFormPopup1=True\r\nDEFormPopup1Item=Keys\r\nDEFormPopup1Send=k<CR>\r\n"
                "DEFormPopup2=True\r\nDEFormPopup2Send=<(@CMD@)>\r\n"
                "DEFormPopup3=True\r\nDEFormPopup3Send=<(@@)>\r\n");
    QMenu* popup = form->DEFormPopup;
    ASSERT_EQ(popup->actions()[0], ConfiguredPopups.FormItems[0].data());
    EXPECT_EQ(popup->actions()[0]->text(), "Keys");
    // The configured items are placed ahead of the designed ones, so FontsandColors1 stands at
    // index 49 however few items are configured.
    EXPECT_EQ(popup->actions()[49], form->FontsandColors1);  // the font items stay last
    popup->actions()[0]->trigger();
    EXPECT_EQ(Sent(), "k\r");
    EXPECT_TRUE(Logged("PopupFormXClick"));

    // The packet is defined after the menus are built, so the item's text is matched against the
    // packets when it is triggered, not at set-up. With the delimiters (@ and @), <(@CMD@)> yields
    // the command CMD and no key is sent.
    DefinePacket(5, "(@", "@)", 1000, true, false, false, true);
    popup->actions()[1]->trigger();
    EXPECT_EQ(Sent(), "");
    EXPECT_TRUE(Logged("myPacket5"));
    EXPECT_TRUE(Logged("CMD"));
    // Six characters are no packet command: they are keys.
    popup->actions()[2]->trigger();
    EXPECT_EQ(Sent(), "<(@@)>");
}

TEST_F(PopupMenusTest, ALookupItemArmsTheLookupPacketsUnderPevra2)
{
    Families.Pevra2 = true;
    SetUpPopups("DEFormPopup1=True\r\nDEFormPopup1Item=Lookup\r\nDEFormPopup1Send=?\r\n");
    // Cleared after the set-up, so that only the trigger can have turned them on.
    MyPacket(30).pEnabled = MyPacket(31).pEnabled = false;
    ConfiguredPopups.FormItems[0]->trigger();
    EXPECT_EQ(Sent(), "?");
    EXPECT_TRUE(MyPacket(30).pEnabled);
    EXPECT_TRUE(MyPacket(31).pEnabled);
    // Neither SetUp nor TearDown of this class restores the family switch, so the test does it
    // itself.
    Families.Pevra2 = false;
}

TEST_F(PopupMenusTest, FunctionKeyItemsFollowTheMaskAndSendTheKeyMapsSequence)
{
    SetUpPopups("");
    main->ParseUnibolFkeyMask("27");
    // One mask governs both the menu screen's pop-up and the form's.
    for (QMenu* popup : {main->MenuPopupMenu, form->DEFormPopup}) {
        QAction* f3 = ItemCaptioned(popup, "F3");
        ASSERT_NE(f3, nullptr);
        EXPECT_TRUE(f3->isVisible());
        EXPECT_FALSE(ItemCaptioned(popup, "F4")->isVisible());
    }
    ItemCaptioned(form->DEFormPopup, "F3")->trigger();
    EXPECT_EQ(Sent(), "\x1bOR");
    ItemCaptioned(main->MenuPopupMenu, "SF3")->trigger();
    EXPECT_EQ(Sent(), "\x1b[sf3");  // virtual key 114 in state 6
    // A new mask replaces the old one instead of adding to it: F3, shown under "27", must now be
    // hidden along with the rest of the range, both ends included.
    main->ParseUnibolFkeyMask("1;24");
    for (int k = FKeyPopupFirst; k <= FKeyPopupLast; ++k)
        EXPECT_FALSE(ConfiguredPopups.FormItems[k]->isVisible()) << k;
}

TEST_F(PopupMenusTest, AMissingFunctionKeyMappingSkipsOnlyThatItem)
{
    SetUpPopups("DEFormPopup4=True\r\nDEFormPopup4Send=old4\r\nDEFormPopup5Send=old5\r\n");
    // Known earlier keys are needed here, or keys that were kept could not be told from keys that
    // were never set.
    ASSERT_EQ(ConfiguredPopups.FormKeys[3], "old4");
    ASSERT_EQ(boxes.Count(), 0);
    SetUpPopups("DEFormPopup4=True\r\nDEFormPopup4Item=Four\r\nDEFormPopup4Send=<F7>\r\n"
                "DEFormPopup5=True\r\nDEFormPopup5Send=new5 <F1>\r\n");
    // One box for the one unmapped token, <F7>; <F1> in the next item resolves.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Requests()[0].text.indexOf("Please restart this program and click on "), -1);
    EXPECT_EQ(ConfiguredPopups.FormItems[3]->text(), "Four");  // its caption and visibility are new
    EXPECT_TRUE(ConfiguredPopups.FormItems[3]->isVisible());
    EXPECT_EQ(ConfiguredPopups.FormKeys[3], "old4");          // its keys the previous ones
    EXPECT_EQ(ConfiguredPopups.FormKeys[4], "new5 \x1bOP");   // the later items still get theirs
}

TEST_F(PopupMenusTest, MenuScreenItemsSendTheirKeys)
{
    SetUpPopups("MenuPopup2=True\r\nMenuPopup2Item=Two\r\nMenuPopup2Send=2<CR>\r\n");
    QAction* two = ConfiguredPopups.MenuItems[1];
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->isVisible());
    // Only one item is configured, so this is not a count of configured items.
    EXPECT_EQ(main->PopupMenuItemCount(), 49);
    two->trigger();
    EXPECT_EQ(Sent(), "2\r");
    // This call counts from 1 like the configuration, so 2 means MenuItems[1].
    main->SetPopupMenuItemVisible(2, false);
    EXPECT_FALSE(two->isVisible());
}

TEST_F(PopupMenusTest, CopyAndPasteItemsAreEnabledOnlyWhenTheyCanAct)
{
    SetUpPopups("DEFormPopup1=True\r\nDEFormPopup1Send=<COPY>\r\nDEFormPopup2=True\r\nDEFormPopup2Send=<Paste>\r\n");
    DESelection.somethingIsSelected = 0;
    pf::Application().SetClipboardText("");
    // The enabled state is worked out when the menu opens, so the opening handler is run again
    // after each change of selection or clipboard. Copy depends on the selection, Paste on
    // clipboard text.
    DEFormPopupPopup();
    EXPECT_FALSE(ConfiguredPopups.FormItems[0]->isEnabled());
    EXPECT_FALSE(ConfiguredPopups.FormItems[1]->isEnabled());
    DESelection.somethingIsSelected = 1;
    pf::Application().SetClipboardText("x");
    DEFormPopupPopup();
    EXPECT_TRUE(ConfiguredPopups.FormItems[0]->isEnabled());
    EXPECT_TRUE(ConfiguredPopups.FormItems[1]->isEnabled());
    DESelection.somethingIsSelected = 0;
}

TEST_F(PopupMenusTest, TheFieldPopupEnablesItsEditItemsOnlyForTheActiveField)
{
    SetUpPopups("DEpopup1=True\r\nDEpopup2=True\r\nDEpopup5=True\r\n");
    QLineEdit* e = EditField(1, 5, 10, 6, "abc");
    InputFields.Bevels[1].Kind = 0;
    // The pop-up belongs to the field the mouse was pressed on. Its edit index exists only once
    // EditField has made the edit, so this comes after it.
    DEFieldFocus.MouseDownFieldComponent = InputFields.Bevels[1].EditNdx;
    InputFields.ActiveFieldNdx = 0;
    DEFieldPopupPopup();
    EXPECT_FALSE(form->Cut1->isEnabled());
    EXPECT_FALSE(form->Copy1->isEnabled());
    // Now the pressed field is also the active one, which is what enables the edit items.
    Enter(1, e);
    DEFieldPopupPopup();
    EXPECT_TRUE(form->Cut1->isEnabled());
    EXPECT_TRUE(form->Calendar1->isEnabled());
    InputFields.ActiveFieldNdx = 0;
}

TEST_F(PopupMenusTest, AUserMenuFileReplacesTheFormPopupsConfiguredItems)
{
    SetUpPopups("DEFormPopup1=True\r\nDEFormPopup1Item=Conf\r\n");
    // A header on the last line makes no item, so [end] only closes [Mine] and the menu gets
    // exactly one entry.
    WriteAppFile("pop.mnu", "[Mine]\r\nSEND=m\r\n[end]\r\n");
    DEupdateDEformPopupMenu("pop.mnu");
    ASSERT_EQ(form->DEFormPopup->actions().size(), 1);
    EXPECT_EQ(form->DEFormPopup->actions()[0]->text(), "&Mine");
    // A later set-up and mask leave the file's items as they are.
    SetUpPopups("DEFormPopup1=True\r\nDEFormPopup1Item=Again\r\n");
    main->ParseUnibolFkeyMask("25");
    ASSERT_EQ(form->DEFormPopup->actions().size(), 1);
    EXPECT_EQ(form->DEFormPopup->actions()[0]->text(), "&Mine");
}

// ---- the cursor button dialog -----------------------------------------------------------------------

class CursorBtnDialogTest : public PopupMenusTest
{
protected:
    // Opens the dialog through the appearance menu's Dimensions item and answers it.
    void Open(std::function<void(TCursorBtnPropertiesForm&)> answer)
    {
        // The answer is queued before the dialog opens, because it has to run while the dialog is
        // up.
        forms.Queue([answer](QDialog& d) {
            auto* f = qobject_cast<TCursorBtnPropertiesForm*>(&d);
            // A failed ASSERT leaves only this lambda, not the test that called Open.
            ASSERT_NE(f, nullptr);
            answer(*f);
        });
        form->Dimensions1Click();
    }
};

TEST_F(CursorBtnDialogTest, DoneSetsTheCursorButtonsSizeAndTheNextOpeningShowsIt)
{
    QSize shown;
    Open([&shown](TCursorBtnPropertiesForm& f) {
        EXPECT_EQ(f.windowTitle(), "Cursor Button Properties");
        shown = QSize(f.WidthEdit->text().toInt(), f.HeightEdit->text().toInt());
        f.WidthEdit->setText("20");
        f.HeightEdit->setText("30");
        f.DoneBtn->click();
    });
    // Filled through the reference while the dialog was up, so it can be read once Open has
    // returned.
    EXPECT_EQ(shown, QSize(11, 14));  // the design size
    EXPECT_EQ(DEPaint.CursorBtnSize, QSize(20, 30));
    Open([&shown](TCursorBtnPropertiesForm& f) {
        shown = QSize(f.WidthEdit->text().toInt(), f.HeightEdit->text().toInt());
        EXPECT_EQ(f.myCursorBtn->size(), QSize(20, 30));
        f.DoneBtn->click();
    });
    EXPECT_EQ(shown, QSize(20, 30));
}

TEST_F(CursorBtnDialogTest, PreviewOnlyChangesTheSampleAndBadTextsAreReported)
{
    Open([](TCursorBtnPropertiesForm& f) {
        f.WidthEdit->setText("40");
        f.HeightEdit->setText("50");
        f.PreviewBtn->click();
        EXPECT_EQ(f.myCursorBtn->size(), QSize(40, 50));
        f.reject();  // the close button
    });
    // Preview resized only the sample button; closing without Done leaves the size in use
    // untouched.
    EXPECT_EQ(DEPaint.CursorBtnSize, QSize(11, 14));
    EXPECT_EQ(boxes.Count(), 0);

    // Letters in the height: the width is applied, the error shown, the dialog closed.
    Open([](TCursorBtnPropertiesForm& f) {
        f.WidthEdit->setText("0");
        f.HeightEdit->setText("ab");
        f.DoneBtn->click();
    });
    // The width is stored before the height is converted, so a bad height leaves the new width 0
    // beside the old height 14.
    EXPECT_EQ(DEPaint.CursorBtnSize, QSize(0, 14));  // no check on the value
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Requests()[0].text, "'ab' is not a valid integer value");
    // Both openings met their queued answer, and the error did not open the dialog a third time.
    EXPECT_EQ(forms.Count(), 2);
}

}  // namespace
