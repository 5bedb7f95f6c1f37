// The navigation panel on the real main window with a recording port: a click on a label sends its
// selection as the host expects it, the header labels' places, a group's members on the right panel,
// the hover highlight and what [Menus] AutoHTMLmenu leaves alone.
#include "../session/receive_fixture.h"

#include "hostcmd/host_messages.h"
#include "hostcmd/menu_init_screen.h"
#include "hostcmd/packet_handlers.h"
#include "navigation/nav_slots.h"
#include "nav_slot_fixture.h"
#include "services/controls/gradient_panel.h"
#include "services/controls/nav_controls.h"
#include "services/gui_form.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/records/session_settings.h"
#include "session/data_arrival.h"
#include "session/trigger_settings.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>

namespace {

// The two-argument constructor makes a string of exactly one character, so the mark byte can be
// joined into a screen row with plus.
const std::string Mark(1, static_cast<char>(MenuItemMark));

// Drives the form that the receive fixture provides. The usual order in a test is Configure, then
// Slot to fill slots and show their labels, then the form's method or a mouse event, then checks
// on the slot table, the labels and the bytes in the port.
class NavPanelTest : public ReceiveFixture
{
protected:
    void SetUp() override
    {
        ReceiveFixture::SetUp();
        ResetHostMessagesForTests();
        // The handler object is global and outlives a test, so the flag is cleared before and
        // after each one. The click cases set it to true.
        PacketHandlers.ReservedModeFlag = false;
        Form.resize(800, 600);
        Form.show();
        // Lays the panels out for the 800 by 600 window, so that the sizes the tests measure
        // against are settled before they read them.
        Form.GUIFormResize();
    }
    void TearDown() override
    {
        PacketHandlers.ReservedModeFlag = false;
        ReceiveFixture::TearDown();
    }
    // Writes the given lines under [Keys], reads the settings back and then prepares the labels.
    // Each line in keys must bring its own line end. Call it before Slot, which asks the form for
    // a label.
    void Configure(const std::string& keys)
    {
        WriteConfig("[Keys]\r\n" + keys);
        Form.LoadScreenTriggerSettings();
        Form.InitNavLabels();
    }
    // A slot filled as the parser fills it, with its label on the left side.
    TLabelNav* Slot(int n, int kind, int row, int col, const std::string& text, const std::string& keys = "")
    {
        FillNavSlot(n, kind, row, col, text, keys);
        TLabelNav* label = Form.SlotLabel(n);
        // A group also gets "selection" here, as every kind but a comment does.
        label->ObjType = kind == NavSlotComment ? "comment" : "selection";
        label->setText(QString::fromStdString(text));
        // The label takes the size of its text, so that the point (2, 2) used for clicks and moves
        // falls on it.
        label->adjustSize();
        label->show();
        return label;
    }
    // Delivers a mouse move with no button down straight to the label. The event is handled before
    // the call returns, and the real pointer stays where it is, so the result does not depend on
    // the desktop.
    static void Move(TLabelNav* label)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &move);
    }
    // Highlighting is read from the palette's text colour. A label counts as highlighted when its
    // colour equals that of HiliteFont, and as normal when it equals that of NavFont, so no colour
    // value is fixed in the tests.
    QColor Colour(const QLabel* label) const { return label->palette().color(QPalette::WindowText); }
    QColor Hilite() const { return Colour(Form.HiliteFont); }
    QColor Normal() const { return Colour(Form.NavFont); }
};

// ---- the click ----------------------------------------------------------------------------------------

struct TClickCase
{
    const char* Name;
    const char* Keys;  // [Keys]
    bool Reserved;
    // The exact bytes the click must add to the port, with nothing before or after them.
    std::string Sent;
};

class NavClickTest : public NavPanelTest, public ::testing::WithParamInterface<TClickCase>
{
};

// The menu screen of the host message protocol, parsed and clicked: the selection goes out with the
// Enter the host expects.
TEST_P(NavClickTest, AClickSendsTheSelection)
{
    const TClickCase& c = GetParam();
    Configure(c.Keys);
    PacketHandlers.ReservedModeFlag = c.Reserved;
    // Raw mode is off while the row is parsed and is switched on below, before the click.
    HostMessages.MQMsgRawMode = false;
    // The row holds the key A, the mark and then the caption. The click must send the A and not
    // the caption.
    MenuInitScreen.Rows[5] = "  A" + Mark + "  Customers";
    // Both calls are needed for an empty table, since ClearNavObjects leaves header slots in
    // place.
    Form.ClearNavObjects();
    Form.ClearHeaderObjects();
    Form.BuildNavFromTE(1, 24);
    // Stops the test here if the row gave no slot or several, as the checks below all speak of
    // slot 1.
    ASSERT_EQ(NavSlotTable.NavSlotCount, 1);
    TLabelNav* label = Form.SlotLabel(1);
    EXPECT_EQ(label->ObjType, "selection");
    // Gives the label a known text with a trailing blank. The caption remembered at the end must
    // match it to the blank, which shows that it comes from the label untrimmed.
    label->setText(QStringLiteral("Customers "));
    label->show();
    // A protocol host takes keys as key messages (not built yet): the bytes here are those a terminal
    // host receives.
    HostMessages.MQMsgRawMode = true;
    // The port keeps everything sent so far. Comparing from this offset leaves out bytes sent
    // before the click.
    const std::size_t before = tcpPort->Sent.size();
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(tcpPort->Sent.substr(before), c.Sent);
    EXPECT_EQ(label->Tag, 1);
    EXPECT_EQ(NavSlotTable.LastNavCaption, "Customers ");
}

// With SendEnter on, the A is followed by a carriage return, or in reserved mode by two escapes
// and KEn. With SendEnter off nothing follows in either mode, and AmbiguousActionKeys drops the
// Enter even though SendEnter is on. In the reserved string the K ends the hex escape; a hex digit
// in that place would be taken into it.
INSTANTIATE_TEST_SUITE_P(
    Enter, NavClickTest,
    ::testing::Values(TClickCase{"SendEnterOn", "SendEnter=True\r\n", false, "A\r"},
                      TClickCase{"SendEnterOff", "SendEnter=False\r\n", false, "A"},
                      TClickCase{"ReservedMode", "SendEnter=True\r\n", true, "A\x1b\x1bKEn"},
                      TClickCase{"ReservedModeWithoutEnter", "SendEnter=False\r\n", true, "A"},
                      TClickCase{"AmbiguousActionKeys", "SendEnter=True\r\nAmbiguousActionKeys=True\r\n", false,
                                 "A"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NavPanelTest, AClickOnACommentSendsNothingButIsRemembered)
{
    Configure("");
    TLabelNav* label = Slot(1, NavSlotComment, 5, 3, "Orders ");
    const std::size_t before = tcpPort->Sent.size();
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // Comparing the length is enough, because the port's record grows with each byte sent.
    EXPECT_EQ(tcpPort->Sent.size(), before);
    EXPECT_EQ(label->Tag, 1);
    EXPECT_EQ(NavSlotTable.LastNavCaption, "Orders ");
}

TEST_F(NavPanelTest, MarquenToggleBrowseModeIsNoted)
{
    // Without Enter the selection itself is the last byte sent, which the final check relies on.
    Configure("SendEnter=False\r\n");
    Families.AppTypeCode = 1;
    TLabelNav* label = Slot(1, NavSlotSelection, 5, 3, "Toggle Browse Mode ", "T");
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // Noting the toggle does not replace the sending: the flag is set and the T still goes out.
    EXPECT_TRUE(NavSlotTable.ToggleBrowseModeClicked);
    EXPECT_EQ(tcpPort->Sent.substr(tcpPort->Sent.size() - 1), "T");
}

// ---- the header labels --------------------------------------------------------------------------------

TEST_F(NavPanelTest, HeaderLabelsSitByTheirColumnAndRow)
{
    Configure("NumberTitleRows=2\r\nFirstTitleRow=1\r\n");
    // The panel's height follows from the title row settings, so it is set before the height is
    // measured.
    Form.SetPanelTopHeight();
    const int panelHeight = Form.PanelTop->height();
    const int panelWidth = Form.PanelTop->width();
    struct TCase
    {
        int Col, Row;
    };
    // The columns lie on both sides of the two limits: 9 is still left and 10 is centred, 38 is
    // centred and 39 is right. Slot 1 is used again each time, and filling it turns its kind from
    // header back to comment.
    for (const TCase c : {TCase{9, 1}, TCase{39, 2}, TCase{10, 1}, TCase{38, 2}}) {
        SCOPED_TRACE(testing::Message() << "column " << c.Col << ", row " << c.Row);
        Slot(1, NavSlotComment, c.Row, c.Col, "Main menu   ");
        Form.PlaceHeaderLabel(1);
        TLabelNav* label = Form.SlotLabel(1);
        EXPECT_EQ(NavSlotTable.NavSlots[1].Kind, NavSlotHeader);
        EXPECT_EQ(label->parentWidget(), Form.ISGGradientTop);
        // The trailing blanks are gone, and the width below is measured on the trimmed text. With
        // them a right or centred header would sit too far left.
        EXPECT_EQ(label->text(), QStringLiteral("Main menu"));
        const QFontMetrics m(Form.HdrFont->font());
        const int w = m.horizontalAdvance(QStringLiteral("Main menu")) + 4;
        const int h = m.height() + 4;
        EXPECT_EQ(label->width(), w);
        EXPECT_EQ(label->height(), h);
        // For example, with a panel 780 wide and a label 80 wide, column 9 gives 5, column 39
        // gives 780 - 80 - 5 = 695, and columns 10 and 38 give 350.
        const int left = c.Col < 10 ? 5 : c.Col > 38 ? panelWidth - w - 5 : (panelWidth - w) / 2;
        EXPECT_EQ(label->x(), left);
        // The height left over by two rows is shared between them as the space above each. With a
        // panel of 60 and labels of 20 the gap is 10, row 1 starts at 10 and row 2 at 40, ending
        // on the panel's lower edge.
        const int gap = (panelHeight - 2 * h) / 2;
        EXPECT_EQ(label->y(), (c.Row - 1) * (h + gap) + gap);
        // A header must not react to the mouse, so both handlers are gone after placing.
        EXPECT_FALSE(label->OnClick);
        EXPECT_FALSE(label->OnMouseMove);
        EXPECT_TRUE(label->isVisibleTo(&Form));
    }
}

TEST_F(NavPanelTest, RowOneGoesToTheCaptionNotTheHeader)
{
    Configure("NumberTitleRows=2\r\nPutMenuRow1inTitleBar=True\r\n");
    // The record is set directly too, so the result does not hang on Configure reading this key.
    SessionSettings.PutMenuRow1inTitleBar = true;
    TLabelNav* label = Slot(1, NavSlotComment, 1, 20, "Title");
    // Hidden beforehand, because Slot shows the label. If it is still hidden afterwards, placing
    // did not show it.
    label->hide();
    Form.PlaceHeaderLabel(1);
    EXPECT_EQ(NavSlotTable.NavSlots[1].Kind, NavSlotHeader);
    EXPECT_EQ(label->parentWidget(), Form.ISGGradientLeft);
    EXPECT_TRUE(label->isHidden());
    // Row 2 is then the first header row: k = 0, its top is the gap.
    Form.SetPanelTopHeight();
    Slot(2, NavSlotComment, 2, 20, "Second");
    Form.PlaceHeaderLabel(2);
    const int h = QFontMetrics(Form.HdrFont->font()).height() + 4;
    EXPECT_EQ(Form.SlotLabel(2)->y(), (Form.PanelTop->height() - 2 * h) / 2);
}

TEST_F(NavPanelTest, ClearingFreesTheSlotsAndHidesTheirLabels)
{
    Configure("");
    TLabelNav* item = Slot(1, NavSlotSelection, 5, 3, "Customers", "1");
    TLabelNav* header = Slot(2, NavSlotComment, 1, 3, "Title");
    // Turns the comment into a header, so that the two clearing calls can be told apart: the first
    // must pass over slot 2 and the second must free it.
    Form.PlaceHeaderLabel(2);
    Form.ClearNavObjects();
    EXPECT_EQ(NavSlotTable.NavSlots[1].Kind, NavSlotFree);
    EXPECT_TRUE(item->isHidden());
    EXPECT_EQ(NavSlotTable.NavSlots[2].Kind, NavSlotHeader) << "headers stay";
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(NavSlotTable.NavSlotCount, 2) << "the count stays";
    Form.ClearHeaderObjects();
    EXPECT_EQ(NavSlotTable.NavSlots[2].Kind, NavSlotFree);
    EXPECT_TRUE(header->isHidden());
    // Clearing the headers also brings the top panel back to the height the form works out for it.
    EXPECT_EQ(Form.PanelTop->height(), Form.HeaderPanelHeight());
}

// ---- a group's members --------------------------------------------------------------------------------

TEST_F(NavPanelTest, FortyMembersOnASixHundredPixelPanelAreTwentyThreeApart)
{
    Configure("");
    Slot(1, NavSlotGroup, 4, 3, "Reports");
    for (int n = 2; n <= 41; ++n) {
        Slot(n, NavSlotSelection, 4 + n, 5, "Report " + std::to_string(n), std::to_string(n));
        // Filling a slot leaves Parent alone, so the link to the group is set separately.
        NavSlotTable.NavSlots[n].Parent = 1;
    }
    // The row distance is checked for this height, so it is fixed here and not left to the
    // window's layout.
    Form.ISGGradientRight->resize(Form.ISGGradientRight->width(), 600);
    Form.ShowSubItems(1);
    for (int n = 2; n <= 41; ++n) {
        TLabelNav* label = Form.SlotLabel(n);
        ASSERT_EQ(label->parentWidget(), Form.ISGGradientRight);
        // Slot 2 lies at 4, slot 3 at 27 and slot 41 at 39 * 23 + 4 = 901. That is below the 600
        // pixels of the panel, so the last rows are reached by scrolling.
        EXPECT_EQ(label->pos(), QPoint(10, (n - 2) * 23 + 4));
        // The form adds one blank to the member's text when it shows it.
        EXPECT_EQ(label->text(), QString::fromStdString("Report " + std::to_string(n) + " "));
    }
    EXPECT_EQ(Form.ForceScrollRight->y(), 39 * 23 + 4) << "the scroll marker follows the last row";
    Form.HideNavLabels();
    EXPECT_TRUE(Form.SlotLabel(2)->isHidden());
    // The marker returns to the top with the labels, so an emptied panel does not keep the old
    // scroll range.
    EXPECT_EQ(Form.ForceScrollRight->y(), 1);
}

TEST_F(NavPanelTest, TheNavigationSideNarrowsNoFurtherThanNothing)
{
    Configure("");
    Slot(1, NavSlotGroup, 4, 3, "Reports");
    Slot(2, NavSlotSelection, 5, 5, "Daily", "D");
    NavSlotTable.NavSlots[2].Parent = 1;
    // A client area too narrow for even a bare navigation side: the narrowing ends at width 0.
    Form.centralWidget()->resize(10, 600);
    Form.GUIFormResize();
    Form.ShowSubItems(1);
    // A subtraction without a lower limit would ask for a negative width here.
    EXPECT_EQ(Form.ScrollBoxLeft->width(), 0);
}

// ---- hover --------------------------------------------------------------------------------------------

TEST_F(NavPanelTest, HoverMovesTheHighlightAndAnOpenedGroupStays)
{
    Configure("");
    MainWindowSettings.DualPanels = true;
    TLabelNav* orders = Slot(1, NavSlotSelection, 5, 3, "Orders ", "2");
    TLabelNav* reports = Slot(2, NavSlotGroup, 6, 3, "Reports...");
    Slot(3, NavSlotSelection, 7, 5, "Daily", "D");
    // Makes Daily a member of the group in slot 2, so that hovering over Reports has something to
    // open.
    NavSlotTable.NavSlots[3].Parent = 2;

    Move(orders);
    EXPECT_EQ(Colour(orders), Hilite());
    // The remembered index is one less than the label's own NavNDX.
    EXPECT_EQ(NavSlotTable.HoveredLeftNav, orders->NavNDX - 1);
    // The label's handler is taken off while it is highlighted, so further moves inside it do
    // nothing. Moving to another label puts it back.
    EXPECT_FALSE(orders->OnMouseMove) << "once per entry";

    Move(reports);
    EXPECT_EQ(Colour(orders), Normal()) << "the first label is back to normal";
    EXPECT_TRUE(orders->OnMouseMove);
    EXPECT_EQ(Colour(reports), Hilite());
    // Hovering over a group marks its label with the same Tag value as a click does.
    EXPECT_EQ(reports->Tag, 1);
    EXPECT_EQ(NavSlotTable.LastLeftNavCaption, "Reports...");
    TLabelNav* daily = Form.SlotLabel(3);
    EXPECT_EQ(daily->parentWidget(), Form.ISGGradientRight);
    EXPECT_FALSE(daily->isHidden());

    // Leaving the labels over the navigation side keeps the opened group.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 500), QPointF(300, 500), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // Sent to the panel itself, not to a label, as when the pointer rests between the labels.
    QCoreApplication::sendEvent(Form.ISGGradientLeft, &move);
    EXPECT_EQ(Colour(reports), Hilite());

    // On the right panel the member is highlighted and remembered.
    Move(daily);
    EXPECT_EQ(Colour(daily), Hilite());
    // The blank was added when the group was opened, since the slot's text is "Daily".
    EXPECT_EQ(NavSlotTable.LastRightNavCaption, "Daily ");
}

// ---- AutoHTMLmenu -------------------------------------------------------------------------------------

TEST_F(NavPanelTest, AutoHTMLmenuTouchesNoLabel)
{
    Configure("");
    TLabelNav* label = Slot(1, NavSlotSelection, 5, 3, "Customers", "1");
    Slot(2, NavSlotComment, 1, 3, "Title");
    Slot(3, NavSlotSelection, 6, 3, "Member", "M");
    NavSlotTable.NavSlots[3].Parent = 1;
    // Switched on after the slots are filled, so the labels start out shown on the left panel and
    // any change to them would be seen.
    DataArrival.AutoHTMLmenu = true;
    Form.PlaceHeaderLabel(2);
    // The slot's kind still changes; it is the label that stays on its old panel.
    EXPECT_EQ(NavSlotTable.NavSlots[2].Kind, NavSlotHeader);
    EXPECT_EQ(Form.SlotLabel(2)->parentWidget(), Form.ISGGradientLeft);
    Form.ShowSubItems(1);
    EXPECT_EQ(Form.SlotLabel(3)->parentWidget(), Form.ISGGradientLeft);
    Form.ClearNavObjects();
    EXPECT_EQ(NavSlotTable.NavSlots[1].Kind, NavSlotFree);
    // The slot is free while its label is still shown, so in this mode a visible label does not
    // prove a slot in use.
    EXPECT_FALSE(label->isHidden());
}

}  // namespace
