/*
 * Checks the dialog in which a radio group is designed, from loading to saving. A group's caption,
 * items and columns come from a radio group widget, while its values to send come from the details
 * property grid as one text joined with "^". The dialog shows them in a table of label and value
 * rows, a preview group is rebuilt from the labels, and saving writes the result back to the
 * property grid. That grid is shared by the whole program, so the fixture empties it around each
 * test.
 */
#include "designer/radio_group_design.h"

#include "designer/details_form.h"
#include "platform/widgets/radio_group.h"
#include "services/not_yet_built.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

class RadioDesignTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGUIDetailsPropertyGrid().Clear();
        // The observer keeps a pointer to this fixture, so TearDown has to replace it before the
        // fixture is destroyed; a later report would otherwise write into a dead vector.
        selvane::SetNotYetBuiltObserver([this](const char* routine) { asked.emplace_back(routine); });
        form = std::make_unique<TRadioBtnDesignForm>();
    }
    void TearDown() override
    {
        selvane::SetNotYetBuiltObserver({});
        CGUIDetailsPropertyGrid().Clear();
    }

    // The property grid takes the column first and the row second; the saved texts stand in column
    // 1.
    std::string Grid(int row) const { return CGUIDetailsPropertyGrid().Cell(1, row); }
    QStringList Preview() const { return form->RadioGroup1->Items(); }
    // Fills the label column from row 1, since row 0 holds the headings, and blanks the rows past
    // the end of the list so that an earlier case's captions do not linger. Values and preview
    // stay as they were; a test presses Button1 to bring the preview up to date.
    void SetCaptions(const QStringList& captions)
    {
        for (int r = 1; r < TRadioBtnDesignForm::GridRows; ++r)
            form->SetCell(0, r, r <= captions.size() ? captions[r - 1] : QString());
    }

    std::unique_ptr<TRadioBtnDesignForm> form;
    std::vector<std::string> asked;
};

TEST(RadioGridColumnWidth, HalfTheWidthRoundedToEvenLessSixteen)
{
    struct Case
    {
        int width;
        int column;
    };
    // Halves go to the even neighbour: 415 gives 207.5, then 208, less 16 is 192, while 413 gives
    // 206.5, then 206, and so 190. Narrow widths are not clamped: 1 gives 0.5, then 0, and so -16.
    for (const Case c : {Case{415, 192}, Case{413, 190}, Case{414, 191}, Case{416, 192}, Case{1, -16},
                         Case{3, -14}, Case{0, -16}})
        EXPECT_EQ(RadioGridColumnWidth(c.width), c.column) << c.width;
}

TEST_F(RadioDesignTest, TheDialogAsDesigned)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Radio Button Design Details"));
    EXPECT_EQ(form->size(), QSize(415, 490));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("Radio Group"));
    EXPECT_EQ(form->ColCountSpin->value(), 1);
    EXPECT_EQ(form->ColCountSpin->minimum(), 0);
    EXPECT_EQ(form->ColCountSpin->maximum(), 100);
    EXPECT_EQ(form->RadioGroup1->Caption(), QStringLiteral("Radio Group"));
    EXPECT_EQ(form->SG1->columnCount(), 2);
    EXPECT_EQ(form->SG1->horizontalHeader()->defaultSectionSize(), 192);

    // Shown before resizing because Qt holds back the resize event of a hidden widget until it is
    // shown. At 600 wide the column is 300 - 16 = 284.
    form->show();
    form->resize(600, 490);
    EXPECT_EQ(form->SG1->horizontalHeader()->defaultSectionSize(), 284);
    form->resize(415, 490);
    EXPECT_EQ(form->SG1->horizontalHeader()->defaultSectionSize(), 192);
}

TEST_F(RadioDesignTest, LoadingTakesTheGroupAndTheValuesToSend)
{
    pf::TRadioGroup group;
    group.SetCaption(QStringLiteral("Shipping"));
    group.SetItems({QStringLiteral("Ground"), QStringLiteral("Air"), QStringLiteral("Sea")});
    group.SetColumns(3);
    // Two values for three captions: the third row must come out with an empty value.
    CGUIDetailsPropertyGrid().SetCell(1, RadioValuesRow, "G^A");
    // Row 5 lies beyond the three items, so loading has to blank it in both columns.
    form->SetCell(0, 5, QStringLiteral("left from an earlier group"));
    form->SetCell(1, 5, QStringLiteral("its value"));

    form->LoadFromComponent(group);

    EXPECT_EQ(form->Cell(0, 0), QStringLiteral("Button Label"));
    EXPECT_EQ(form->Cell(1, 0), QStringLiteral("Value to Send"));
    const std::vector<std::pair<QString, QString>> rows = {{QStringLiteral("Ground"), QStringLiteral("G")},
                                                           {QStringLiteral("Air"), QStringLiteral("A")},
                                                           {QStringLiteral("Sea"), QString()},
                                                           {QString(), QString()},
                                                           {QString(), QString()}};
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        EXPECT_EQ(form->Cell(0, r), rows[r - 1].first) << r;
        EXPECT_EQ(form->Cell(1, r), rows[r - 1].second) << r;
    }
    EXPECT_EQ(form->RadioGroup1->Caption(), QStringLiteral("Shipping"));
    EXPECT_EQ(form->ColCountSpin->value(), 3);
    EXPECT_EQ(form->RadioGroup1->Columns(), 3);
    EXPECT_EQ(Preview(),
              (QStringList{QStringLiteral("Ground"), QStringLiteral("Air"), QStringLiteral("Sea")}));
}

TEST_F(RadioDesignTest, ThePreviewStopsAtTheFirstBlankCaption)
{
    struct Case
    {
        QStringList captions;
        QStringList preview;
    };
    // A caption of blanks ends the list just as an empty one does, so "Four" is not reached, yet
    // the spaces around a real caption are kept.
    const std::vector<Case> cases = {
        {{"One", "Two", "   ", "Four"}, {"One", "Two"}},
        {{"One", "", "Three"}, {"One"}},
        {{"  Indented", "Two "}, {"  Indented", "Two "}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SetCaptions(c.captions);
        form->Button1Click();
        EXPECT_EQ(Preview(), c.preview) << c.captions.join('|').toStdString();
    }
    // With every row filled no blank ends the list, so the end of the grid must. GridRows counts
    // the heading row, which leaves GridRows - 1 captions.
    QStringList all;
    for (int r = 1; r < TRadioBtnDesignForm::GridRows; ++r)
        all << QStringLiteral("B%1").arg(r);
    SetCaptions(all);
    form->Button1Click();
    EXPECT_EQ(Preview(), all) << "every row of the grid";
}

TEST_F(RadioDesignTest, SavingWritesTheLastPreviewsRows)
{
    struct Case
    {
        const char* what;
        QStringList previewed;  // the captions when the preview was last pressed
        QStringList typed;      // the captions when saving
        std::string captions, values;
    };
    // The last preview sets how many rows are saved, with a minimum of one, but the texts are read
    // from the table at saving. So "Maybe" and "Later" are dropped after a preview of two, and an
    // empty preview still saves "Yes".
    const std::vector<Case> cases = {
        {"as previewed", {"  Yes", "No"}, {"  Yes", "No"}, "  Yes^No", "y^n"},
        {"typed after the preview", {"Yes", "No"}, {"Yes", "No", "Maybe", "Later"}, "Yes^No", "y^n"},
        {"one row is always saved", {}, {"Yes", "No"}, "Yes", "y"},
        {"an empty grid", {}, {}, "", ""},
    };
    for (const Case& c : cases) {
        SetCaptions(c.previewed);
        form->Button1Click();
        SetCaptions(c.typed);
        form->SetCell(1, 1, c.typed.isEmpty() ? QString() : QStringLiteral("y"));
        form->SetCell(1, 2, c.typed.size() < 2 ? QString() : QStringLiteral("n"));
        // Emptied just before saving, so the comparison below proves that this one save reported
        // the routine exactly once.
        asked.clear();
        form->SaveTheChanges();
        EXPECT_EQ(Grid(RadioCaptionsRow), c.captions) << c.what;
        EXPECT_EQ(Grid(RadioValuesRow), c.values) << c.what;
        EXPECT_EQ(asked, std::vector<std::string>{"TCGUIDetailsForm.ApplyComponentProperties"}) << c.what;
    }
}

TEST_F(RadioDesignTest, ALoadedGroupSavesBackWhatItLoaded)
{
    pf::TRadioGroup group;
    group.SetCaption(QStringLiteral("Colour"));
    group.SetItems({QStringLiteral("Red"), QStringLiteral(" Green"), QStringLiteral("Blue")});
    group.SetColumns(2);
    // The fourth value has no caption beside it and is gone after saving. No preview is pressed
    // here: loading itself sets the number of rows to save.
    CGUIDetailsPropertyGrid().SetCell(1, RadioValuesRow, "R^G^B^extra");
    form->LoadFromComponent(group);
    form->SaveTheChanges();
    EXPECT_EQ(Grid(RadioColumnsRow), "2");
    EXPECT_EQ(Grid(RadioLabelRow), "Colour");
    EXPECT_EQ(Grid(RadioCaptionsRow), "Red^ Green^Blue");
    EXPECT_EQ(Grid(RadioValuesRow), "R^G^B");
}

TEST_F(RadioDesignTest, TheUserDesignsAGroupAndSavesIt)
{
    form->show();
    form->activateWindow();
    // Without an active window there may be no focus widget, and the keys below are sent to
    // whichever widget has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    form->Edit1->selectAll();
    QTest::keyClicks(form->Edit1, QStringLiteral("Pay by"));
    EXPECT_EQ(form->RadioGroup1->Caption(), QStringLiteral("Pay by"));
    form->ColCountSpin->setFocus();
    // Selected first so that the typed 2 replaces the 1 instead of joining it.
    form->ColCountSpin->selectAll();
    QTest::keyClicks(form->ColCountSpin, QStringLiteral("2"));
    EXPECT_EQ(form->RadioGroup1->Columns(), 2);

    // Tab moves from cell to cell, each typed into as it is reached.
    form->SG1->setFocus();
    // Qt counts row first and leaves the header out, so its cell (0, 0) is the form's Cell(0, 1).
    form->SG1->setCurrentCell(0, 0);
    for (const char* text : {"Card", "C", "Cash", "$"}) {
        // The focus widget is looked up for each step because a cell's editor can take the focus
        // from the table.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(form->Cell(0, 1), QStringLiteral("Card"));
    EXPECT_EQ(form->Cell(1, 1), QStringLiteral("C"));
    EXPECT_EQ(form->Cell(0, 2), QStringLiteral("Cash"));
    EXPECT_EQ(form->Cell(1, 2), QStringLiteral("$"));

    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_EQ(Preview(), (QStringList{QStringLiteral("Card"), QStringLiteral("Cash")}));
    EXPECT_EQ(form->RadioGroup1->Button(1)->text(), QStringLiteral("Cash"));

    QTest::mouseClick(form->SaveChangesBtn, Qt::LeftButton);
    EXPECT_EQ(Grid(RadioColumnsRow), "2");
    EXPECT_EQ(Grid(RadioLabelRow), "Pay by");
    EXPECT_EQ(Grid(RadioCaptionsRow), "Card^Cash");
    EXPECT_EQ(Grid(RadioValuesRow), "C^$");
    EXPECT_TRUE(form->isVisible()) << "saving leaves the dialog open";

    // The menu's Save Changes does the same; Exit closes without saving.
    CGUIDetailsPropertyGrid().Clear();
    form->SaveChanges1->trigger();
    EXPECT_EQ(Grid(RadioCaptionsRow), "Card^Cash");
    CGUIDetailsPropertyGrid().Clear();
    form->Exit1->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Grid(RadioCaptionsRow), "");
}

TEST_F(RadioDesignTest, TheDesignerReusesOneDialogShownWithoutBeingModal)
{
    pf::TRadioGroup first;
    first.SetItems({QStringLiteral("A")});
    pf::TRadioGroup second;
    second.SetItems({QStringLiteral("X"), QStringLiteral("Y")});
    TRadioBtnDesignForm* shown = ShowRadioBtnDesignForm(first);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isModal());
    // The second call hands back the same dialog, loaded afresh: "A" gives way to "X" and "Y".
    EXPECT_EQ(ShowRadioBtnDesignForm(second), shown);
    EXPECT_EQ(shown->RadioGroup1->Items(), (QStringList{QStringLiteral("X"), QStringLiteral("Y")}));
    // This dialog is not the one the fixture's unique_ptr owns, so the test deletes it itself.
    delete shown;
}

}  // namespace
