/*
 * Creates real data-entry forms and checks what their creation leaves behind: the control pools,
 * the panel geometry, the component indexes and the settings read from the configuration file. The
 * form writes much of this into program-wide records such as DEForm, DELayout and InputFields, so
 * the fixture resets them around each test. A test that needs a second form destroys the first and
 * resets those records before it writes the next settings. Later tests go on to mouse clicks, the
 * panels' own images and the toolbar's layout.
 */
#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/input/de_buttons.h"
#include "screen/finder_settings.h"
#include "services/app_switches.h"
#include "services/app_type.h"
#include "services/records/current_screen.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"
#include "services/records/session_settings.h"
#include "support/screen_fixture.h"
#include "support/shell_fixture.h"

#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QCoreApplication>
#include <QToolBar>

#include <memory>

namespace {

// Holds at most one form and fixes the cell size at 9 by 20 pixels, which the geometry
// expectations below are calculated from.
class DataEntryFormTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        ResetDEFormForTests();
        DELayout.DECharWidth = 9;
        DELayout.DERowHeight = 20;
        DELayout.DERowPadding = 20;
    }
    void TearDown() override
    {
        // The form is destroyed before the records are reset and before the base fixture is torn
        // down, as those records hold pointers to its panels.
        form.reset();
        ResetDEFormForTests();
        ShellFixture::TearDown();
    }
    // The new form is built before the assignment destroys an earlier one. A test that wants a
    // clean second creation therefore calls form.reset() and ResetDEFormForTests() first.
    TDataEntryForm& Create()
    {
        form = std::make_unique<TDataEntryForm>();
        form->FormCreate();
        return *form;
    }
    std::unique_ptr<TDataEntryForm> form;
};

// Pool numbers start at 1: 200 edits, 30 combos, 25 row strips and 11 panels. The records keep
// component indexes rather than pointers, so the test also resolves an index through Component and
// expects the same control back.
TEST_F(DataEntryFormTest, PoolsAreCreatedOnceAndReachedByComponentIndex)
{
    TDataEntryForm& f = Create();
    EXPECT_EQ(DEForm.EditControlCount, 200);
    for (int n = 1; n <= 200; ++n) {
        QLineEdit* e = f.PoolEdit(n);
        ASSERT_NE(e, nullptr) << n;
        EXPECT_EQ(e->objectName(), QString("Edit%1").arg(n));
        EXPECT_EQ(f.Component(InputFields.Bevels[n].EditNdx), e);
        EXPECT_EQ(InputFields.Bevels[n].SpecialNdx, -1);
        EXPECT_FALSE(e->isVisibleTo(&f));
    }
    for (int n = 1; n <= 30; ++n) {
        ASSERT_NE(f.PoolCombo(n), nullptr) << n;
        EXPECT_EQ(f.PoolCombo(n)->objectName(), QString("IncCombo%1").arg(n));
        EXPECT_FALSE(f.IncComboSlots[n].InUse);
        EXPECT_EQ(f.PoolCombo(n)->maxVisibleItems(), 20);
    }
    for (int n = 1; n <= 25; ++n) {
        ASSERT_NE(f.EditRow(n), nullptr) << n;
        EXPECT_EQ(f.EditRow(n)->objectName(), QString("EditRow%1").arg(n));
    }
    for (int n = 1; n <= 11; ++n) {
        ASSERT_NE(DEForm.DEPanels[n], nullptr) << n;
        EXPECT_EQ(f.Component(DEMaps.DEPinfo[n].ComponentNdx), DEForm.DEPanels[n]);
        // Panel 1 is the only one in use after creation, yet all eleven are marked as changed.
        EXPECT_EQ(DEMaps.DEPinfo[n].InUse, n == 1);
        EXPECT_TRUE(DEMaps.DEPinfo[n].Changed);
    }
    EXPECT_TRUE(DEForm.DEPanelsReady);
    // Out-of-range pool numbers find nothing instead of reading past the tables.
    EXPECT_EQ(f.PoolEdit(0), nullptr);
    // Each of these numbers is one past the end of its pool: 201 of 200 edits, 31 of 30 combos, 26
    // of 25 rows. ComponentCount() is likewise one past the last valid component index.
    EXPECT_EQ(f.PoolEdit(201), nullptr);
    EXPECT_EQ(f.PoolCombo(31), nullptr);
    EXPECT_EQ(f.EditRow(26), nullptr);
    EXPECT_EQ(f.Component(-1), nullptr);
    EXPECT_EQ(f.Component(f.ComponentCount()), nullptr);
}

// Works with the fixture's cell of 9 by 20 pixels; another character width or row height would
// move several of these numbers.
TEST_F(DataEntryFormTest, GeometryIsTheDesignedOne)
{
    TDataEntryForm& f = Create();
    EXPECT_EQ(f.DEPanel->geometry(), QRect(10, 28, 750, 490));
    EXPECT_FALSE(f.DEPanel->isVisibleTo(&f));
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(DEForm.DEPanels[n]->geometry(), QRect(10, 28, 748, 488)) << n;
    EXPECT_TRUE(DEForm.DEPanels[1]->isVisibleTo(&f));
    EXPECT_FALSE(DEForm.DEPanels[2]->isVisibleTo(&f));
    EXPECT_EQ(f.EditRow(1)->geometry(), QRect(0, 4, 720, 18));
    // Row 25 has 24 rows of 20 pixels above it, plus the top offset of 4, so it starts at 484.
    EXPECT_EQ(f.EditRow(25)->geometry().top(), 24 * 20 + 4);
    // A pool edit starts one character wide with 5 pixels added, 14 in all, and one row high.
    EXPECT_EQ(f.PoolEdit(7)->size(), QSize(9 + 5, 20));
    EXPECT_EQ(DEForm.DELayoutCharWidth, 9);
    EXPECT_EQ(DEForm.DELayoutRowHeight, 20);
    EXPECT_EQ(DEForm.DEScreenTopOffset, 4);
    EXPECT_EQ(DEForm.DEScreenLeftOffset, 14);
    EXPECT_EQ(f.size(), QSize(800, 600));
    EXPECT_EQ(f.MQNTrawModeEdit->geometry().topLeft(), QPoint(50, 500));
    EXPECT_EQ(f.MQNTrawModeEdit->width(), 700);
}

// The configured size counts only when the form is resizable. In the second case the width is no
// number, and the valid height of 700 is dropped with it, giving 800 by 600. The custom size
// applies without any entry in the file.
TEST_F(DataEntryFormTest, FrameSizeFollowsTheSwitches)
{
    struct TCase
    {
        bool Resizeable, Custom;
        const char* Ini;
        QSize Expected;
    };
    const TCase cases[] = {
        {true, false, "[Application]\nWindowWidth=1024\nWindowHeight=700\n", QSize(1024, 700)},
        {true, false, "[Application]\nWindowWidth=wide\nWindowHeight=700\n", QSize(800, 600)},
        {false, false, "[Application]\nWindowWidth=1024\nWindowHeight=700\n", QSize(800, 600)},
        {false, true, "", QSize(1024, 768)},
    };
    for (const TCase& c : cases) {
        // The old form and its records go first and the switches are set next, because the size is
        // decided while the new form is created.
        form.reset();
        ResetDEFormForTests();
        WriteConfig(c.Ini);
        AppSwitches.DEResizeable = c.Resizeable;
        AppSwitches.UseCustomSize = c.Custom;
        AppSwitches.CustomWidth = 1024;
        AppSwitches.CustomHeight = 768;
        EXPECT_EQ(Create().size(), c.Expected) << c.Ini;
    }
}

// Condensed mode removes the left offset altogether. With the Tolva switch it is 28 instead of the
// usual 14, and the header's height of 41 is added to the top offset of 4, giving 45.
TEST_F(DataEntryFormTest, OffsetsFollowCondensedModeAndTolva)
{
    FinderSettings.CondensedMode = true;
    Create();
    EXPECT_EQ(DEForm.DEScreenLeftOffset, 0);
    form.reset();
    ResetDEFormForTests();
    FinderSettings.CondensedMode = false;
    Families.TolvaSwitch = true;
    Families.HTMLheaderForDE = true;
    FamilySettings.HTMLheaderForDEHeight = 41;
    Create();
    EXPECT_EQ(DEForm.DEScreenLeftOffset, 28);
    EXPECT_EQ(DEForm.DEScreenTopOffset, 45);
}

// The display panels pop up the form's menu, the appearance menu under Halbek, when the right button goes
// up over them; the press alone leaves a right drag free to mark a block.
TEST_F(DataEntryFormTest, ARightClickOnADisplayPanelOpensItsPopupMenu)
{
    for (const bool halbek : {false, true}) {
        SCOPED_TRACE(halbek ? "Halbek" : "other families");
        form.reset();
        ResetDEFormForTests();
        Families.HalbekSwitch = halbek;
        TDataEntryForm& f = Create();
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        QMenu* menu = halbek ? f.AppearanceMenu() : f.DEFormPopup;
        QMenu* other = halbek ? f.DEFormPopup : f.AppearanceMenu();
        // Something to show in the form's own menu, as the configured items give it.
        f.DEFormPopup->addAction(QStringLiteral("Configured"));
        // Panel 2 is hidden after creation, so it is given a place and shown before it can be
        // clicked.
        DEForm.DEPanels[2]->setGeometry(100, 100, 200, 100);
        DEForm.DEPanels[2]->show();
        for (const int n : {1, 2}) {
            TmyPanel* panel = DEForm.DEPanels[n];
            QTest::mousePress(panel, Qt::RightButton, {}, QPoint(30, 30));
            EXPECT_FALSE(menu->isVisible()) << "panel " << n << ": the press only";
            QTest::mouseRelease(panel, Qt::RightButton, {}, QPoint(30, 30));
            EXPECT_TRUE(menu->isVisible()) << "panel " << n;
            EXPECT_FALSE(other->isVisible()) << "panel " << n;
            // Closed again so that the next panel's press is checked with no menu open.
            menu->hide();
        }
    }
    // The appearance menu carries the background view's item.
    QAction* item = form->AppearanceMenu()->findChild<QAction*>("BackgroundMenu1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Background Menu"));
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
}

// One setting leaves out the pools, the row strips, the button slots and every panel but the
// first. Code that walks the tables must then cope with slots that lead to no control.
TEST_F(DataEntryFormTest, InhibitedComponentsLeaveOnlyTheScreenPanel)
{
    WriteConfig("[Application]\ninhibitAutoGUIcomponentsOnDEform=True\n");
    TDataEntryForm& f = Create();
    EXPECT_NE(DEForm.DEPanels[1], nullptr);
    EXPECT_EQ(DEForm.DEPanels[2], nullptr);
    EXPECT_EQ(f.Component(DEMaps.DEPinfo[1].ComponentNdx), DEForm.DEPanels[1]);
    // The pools are gone and their slots hold 0, which finds no control.
    EXPECT_EQ(DEForm.EditControlCount, 0);
    EXPECT_EQ(f.Component(0), nullptr);
    for (int n = 1; n <= DEEditPoolSize; ++n) {
        EXPECT_EQ(InputFields.Bevels[n].EditNdx, 0) << n;
        EXPECT_EQ(InputFields.Bevels[n].SpecialNdx, -1) << n;
        EXPECT_EQ(f.PoolEdit(n), nullptr) << n;
        EXPECT_EQ(f.findChild<QObject*>(QString("Edit%1").arg(n)), nullptr) << n;
    }
    for (int n = 1; n <= DEComboPoolSize; ++n) {
        EXPECT_EQ(f.IncComboSlots[n].ComponentNdx, 0) << n;
        EXPECT_EQ(f.PoolCombo(n), nullptr) << n;
        EXPECT_EQ(f.findChild<QObject*>(QString("IncCombo%1").arg(n)), nullptr) << n;
    }
    for (int n = 1; n <= DERowStripCount; ++n) {
        EXPECT_EQ(f.EditRowSlots[n], 0) << n;
        EXPECT_EQ(f.EditRow(n), nullptr) << n;
    }
    // The button bar finds no slot button when its indexes are taken, and its rebuild places none.
    f.InitDEbtnComponentIndexes();
    // A button slot without a button holds -1, unlike the edit, combo and row slots above, which
    // hold 0.
    for (int n = 1; n <= DEbtnSlotCount; ++n) {
        EXPECT_EQ(f.findChild<QObject*>(QString("GradBtn%1").arg(n)), nullptr) << n;
        EXPECT_EQ(DEButtons.DEbtnsComponents[n].ComponentIndex, -1) << n;
        EXPECT_EQ(DEbtnSlotButton(n), nullptr) << n;
    }
    // A screen still goes through the form's pass.
    SetScreenText({"  ORDERS", "", "Customer: [      ]"});
    // The third row shows a bracketed blank run, yet the pass has to finish without a pool edit
    // and count no field.
    f.UpdateDisplay();
    EXPECT_EQ(InputFields.BevelCount, 0);
}

// The form loads its settings when it is created, before the log-on reads the cursor setting: the stored
// choice must still decide whether the host cursor is shown, for every family.
TEST_F(DataEntryFormTest, TheStoredCursorChoiceDecidesTheCaretFromTheStart)
{
    for (const bool shown : {true, false}) {
        form.reset();
        ResetDEFormForTests();
        // Both variables start as the opposite of the stored choice, so a correct value afterwards
        // can only have come from the file.
        SessionSettings.ShowCursorSetting = !shown;
        FinderSettings.ShowTheCaret = !shown;
        WriteConfig(shown ? "[Application]\nShowCursor=True\n" : "[Application]\nShowCursor=False\n");
        Create();
        EXPECT_EQ(FinderSettings.ShowTheCaret, shown);
        EXPECT_EQ(SessionSettings.ShowCursorSetting, shown);
        EXPECT_EQ(DECaretTimer().Enabled(), shown);
    }
}

// The first and last cells stand for the whole grid of 25 rows by 80 columns. In the second half
// the text is in the model before the form exists, and creation must leave it there.
TEST_F(DataEntryFormTest, ABlankModelIsFilledWithBlanksButAFilledOneIsKept)
{
    Screen.ScreenRows = 25;
    Screen.ScreenCols = 80;
    Create();
    EXPECT_EQ(Screen.CurrScreenChars(1, 1), ' ');
    EXPECT_EQ(Screen.CurrScreenChars(25, 80), ' ');
    form.reset();
    ResetDEFormForTests();
    SetScreenText({"HELLO"});
    Create();
    EXPECT_EQ(Screen.CurrScreenChars(1, 1), 'H');
}

// A panel paints from an image of its own size, so drawing may happen at any time and survives
// both repainting and resizing.
TEST_F(DataEntryFormTest, PanelShowsItsBackingStore)
{
    Create();
    TmyPanel* p = DEForm.DEPanels[1];
    ASSERT_EQ(p->Canvas().size(), p->size());
    EXPECT_EQ(p->Canvas().pixelColor(5, 5), QColor(0xC0, 0xC0, 0xC0));
    // Drawn outside any paint event; the paint event only copies it.
    {
        // The braces end the painter before the panel is grabbed, so that drawing on the image is
        // finished when the paint event reads it.
        QPainter painter(&p->Canvas());
        painter.fillRect(0, 0, 20, 20, Qt::red);
    }
    const QImage shown = p->grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(30, 30), QColor(0xC0, 0xC0, 0xC0));
    // A larger panel keeps what was drawn and shows the panel colour in the new part.
    p->resize(p->width() + 10, p->height());
    EXPECT_EQ(p->Canvas().size(), p->size());
    EXPECT_EQ(p->Canvas().pixelColor(10, 10), QColor(Qt::red));
    // The panel grew by 10 pixels on the right; two pixels in from the new edge lies inside that
    // added strip.
    EXPECT_EQ(p->Canvas().pixelColor(p->width() - 2, 5), QColor(0xC0, 0xC0, 0xC0));
}

TEST_F(DataEntryFormTest, TheDateAndClockBoxesShowWhollyInsideTheToolbar)
{
    TDataEntryForm& f = Create();
    f.resize(800, 600);
    f.show();
    // The toolbar places its boxes while events are handled, so their positions are read only
    // after this.
    QCoreApplication::processEvents();
    for (QLineEdit* box : {f.DateEdit, f.ClockEdit}) {
        ASSERT_NE(box, nullptr);
        // The box's corner is translated into the toolbar's coordinates; containing the whole
        // rectangle then means that no edge of the box is cut off.
        const QRect inBar(box->mapTo(f.DockBar, QPoint(0, 0)), box->size());
        EXPECT_TRUE(f.DockBar->rect().contains(inBar))
            << box->objectName().toStdString() << " at " << inBar.y() << "+" << inBar.height() << " in a bar of "
            << f.DockBar->height();
        EXPECT_EQ(box->font(), f.font()) << box->objectName().toStdString();
    }
}

}  // namespace
