// The aligned mask edit, the panel that does not erase, and the navigation panel and label.
#include "services/controls/mask_edit_align.h"
#include "services/controls/nav_controls.h"
#include "services/controls/panel_no_erase.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(MaskEditAlign, AlignmentSetsTheTextPlacement)
{
    TMaskEditAlign edit;
    EXPECT_EQ(edit.Alignment(), taLeftJustify);
    EXPECT_TRUE(edit.alignment() & Qt::AlignLeft);
    const std::pair<TAlignment, Qt::Alignment> cases[] = {
        {taRightJustify, Qt::AlignRight}, {taCenter, Qt::AlignHCenter}, {taLeftJustify, Qt::AlignLeft}};
    // Left comes last although it is the starting value, so that the way back from another
    // alignment is tested too.
    for (const auto& [a, qt] : cases) {
        edit.SetAlignment(a);
        EXPECT_EQ(edit.Alignment(), a);
        // The widget's alignment also carries vertical flags. Masking them off allows an exact
        // comparison, which shows that no earlier horizontal flag is left set.
        EXPECT_EQ(edit.alignment() & Qt::AlignHorizontal_Mask, qt) << a;
    }
    // The mask works as in any masked edit.
    edit.SetEditMask("!99/99/00;1; ");
    edit.SetAlignment(taRightJustify);
    // The stored text is given with its slashes and must read back unchanged after the alignment
    // has been switched.
    edit.SetStoredText(QStringLiteral("12/31/99"));
    EXPECT_EQ(edit.EditText(), QStringLiteral("12/31/99"));
}

TEST(PanelNoErase, PaintsItsColourAndItsRaisedEdgeWithoutAnErase)
{
    TPanelNoErase panel;
    panel.resize(30, 20);
    // This attribute tells Qt that the widget paints its whole area itself, so nothing is cleared
    // beforehand and a pixel the paint code missed would keep old contents.
    EXPECT_TRUE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(panel.autoFillBackground());
    // The colour has red in its lowest byte, so 0x0000FF is expected as (255, 0, 0).
    panel.SetColor(0x0000FF);
    const QImage img = panel.grab().toImage();
    const auto rgb = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(rgb(15, 10), qRgb(255, 0, 0) & 0xFFFFFF);
    // The panel is 30 by 20, so the last column is 29 and the last row 19. The fill at (1, 1) and
    // (28, 18) shows an edge just one pixel wide.
    EXPECT_EQ(rgb(1, 1), qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(rgb(28, 18), qRgb(255, 0, 0) & 0xFFFFFF);
    // Light along the top and left, dark along the bottom and right.
    EXPECT_EQ(rgb(15, 0), TColorToQColor(clBtnHighlight).rgb() & 0xFFFFFF);
    EXPECT_EQ(rgb(0, 10), TColorToQColor(clBtnHighlight).rgb() & 0xFFFFFF);
    EXPECT_EQ(rgb(15, 19), TColorToQColor(clBtnShadow).rgb() & 0xFFFFFF);
    EXPECT_EQ(rgb(29, 10), TColorToQColor(clBtnShadow).rgb() & 0xFFFFFF);
}

TEST(NavControls, CarryTheirKindAndSlot)
{
    QWidget parent;
    auto* label = new TLabelNav(&parent);
    auto* panel = new TPanelNav(&parent);
    label->ObjType = "selection";
    label->NavNDX = 7;
    panel->ObjType = "comment";
    panel->NavNDX = 120;
    // The search goes by type, and a count of one shows that the panel is not taken for a label.
    // Both controls belong to the parent and are deleted with it.
    ASSERT_EQ(parent.findChildren<TLabelNav*>().size(), 1);
    EXPECT_EQ(parent.findChildren<TLabelNav*>().front()->NavNDX, 7);
    EXPECT_EQ(parent.findChild<TPanelNav*>()->ObjType, "comment");
}
