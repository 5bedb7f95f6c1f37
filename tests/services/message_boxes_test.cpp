/*
 * Checks what the message box functions ask the dialog layer to show. A recorder takes the place
 * of the screen, keeps each request and supplies the answer.
 */
#include "support/dialog_recorder.h"

#include "services/message_boxes.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBoxes, CentredBoxCarriesTextTypeAndButtons)
{
    DialogRecorder dialogs;
    // Queued before the call, which returns this answer.
    dialogs.QueueAnswer(pf::mrNo);
    const int result = MessageDlgCentred("Would you like to reconnect?", pf::TMsgDlgType::Confirmation,
                                         pf::mbYes | pf::mbNo, 0);
    EXPECT_EQ(result, pf::mrNo);
    ASSERT_EQ(dialogs.Count(), 1);
    const pf::TDialogRequest& r = dialogs.Last();
    EXPECT_EQ(r.text, QStringLiteral("Would you like to reconnect?"));
    EXPECT_EQ(r.caption, QStringLiteral("Confirmation"));
    EXPECT_EQ(r.type, pf::TMsgDlgType::Confirmation);
    EXPECT_EQ(r.buttons, pf::mbYes | pf::mbNo);
    EXPECT_FALSE(r.stayOnTop);
    // Negative coordinates mean that no position was given.
    EXPECT_LT(r.left, 0);
    EXPECT_LT(r.top, 0);
}

TEST(MessageBoxes, HostCaptionAppliesToTheCommonBox)
{
    DialogRecorder dialogs;
    // HostMsg is shared by the whole program, so it is reset right after the call, before any
    // check, and later boxes get their usual caption.
    HostMsg.HostMsgCaptionSet = true;
    HostMsg.HostMsgCaption = "Order entry \xE9";  // Windows-1252 e acute
    MessageDlgAtPos("Saved.", pf::TMsgDlgType::Information, pf::mbOK, 0, "", 100, 200);
    HostMsg = THostMsgCaption{};
    EXPECT_EQ(dialogs.Last().caption, QStringLiteral("Order entry \u00E9"));
    // The last two arguments are top, then left.
    EXPECT_EQ(dialogs.Last().top, 100);
    EXPECT_EQ(dialogs.Last().left, 200);
    MessageDlgCentred("Saved.", pf::TMsgDlgType::Information, pf::mbOK, 0);
    EXPECT_EQ(dialogs.Last().caption, QStringLiteral("Information"));
}

TEST(MessageBoxes, StayOnTopPlacesTheBottomRightCorner)
{
    DialogRecorder dialogs;
    // Here the pair is right, then bottom, unlike the call above that takes top first.
    StayOnTopMessageDlgAt("Printing", pf::TMsgDlgType::Warning, pf::mbOK, 0, "", 800, 600);
    EXPECT_TRUE(dialogs.Last().stayOnTop);
    EXPECT_EQ(dialogs.Last().right, 800);
    EXPECT_EQ(dialogs.Last().bottom, 600);
    StayOnTopMessageDlg("Printing", pf::TMsgDlgType::Warning, pf::mbOK, 0, -1, -1);
    EXPECT_LT(dialogs.Last().right, 0);
    EXPECT_LT(dialogs.Last().bottom, 0);
}

}  // namespace
