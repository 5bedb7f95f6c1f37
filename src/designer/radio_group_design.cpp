/*
 * Edits a radio group in a two-column table next to a preview group. Loading copies the group's
 * captions and the property grid's values into the table, then runs the preview. Title and column
 * edits reach the preview at once through signals, while captions reach it only through the
 * preview button. Saving takes the title, the column count and the number of buttons from the
 * preview but the texts from the table, so rows added since the last preview are not written.
 */
#include "designer/radio_group_design.h"

#include "designer/details_form.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "platform/widgets/radio_group.h"
#include "services/forms_windows.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>
#include <vector>

int RadioGridColumnWidth(int windowWidth)
{
    int half = windowWidth / 2;
    // Integer division has already dropped the half, so only an odd half needs raising: 415 gives
    // 207, raised to 208, and returns 192; 417 gives 208, already even, and also returns 192.
    if (windowWidth % 2 != 0 && half % 2 != 0) ++half;  // x.5 goes to the even neighbour
    return half - 16;
}

TRadioBtnDesignForm::TRadioBtnDesignForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RadioBtnDesignForm"));
    setWindowTitle(QStringLiteral("Radio Button Design Details"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Qt holds back the resize event of a hidden widget until it is shown, so FormResize is not
    // entered here while SG1 is still null.
    resize(415, 490);

    auto* layout = new QVBoxLayout(this);
    MainMenu = new QMenuBar(this);
    QMenu* file = MainMenu->addMenu(QStringLiteral("File"));
    SaveChanges1 = file->addAction(QStringLiteral("Save Changes"));
    SaveChanges1->setObjectName(QStringLiteral("SaveChanges1"));
    file->addSeparator();
    Exit1 = file->addAction(QStringLiteral("Exit"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    layout->setMenuBar(MainMenu);

    TopPanel = new QWidget(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    auto* panel = new QVBoxLayout(TopPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QHBoxLayout();
    Label1 = new QLabel(QStringLiteral("Title:"), TopPanel);
    Edit1 = new QLineEdit(QStringLiteral("Radio Group"), TopPanel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(QStringLiteral("Column Count:"), TopPanel);
    ColCountSpin = new QSpinBox(TopPanel);
    ColCountSpin->setObjectName(QStringLiteral("ColCountSpin"));
    ColCountSpin->setRange(0, 100);
    ColCountSpin->setValue(1);
    Label2->setBuddy(ColCountSpin);
    fields->addWidget(Label1);
    fields->addWidget(Edit1, 1);
    fields->addWidget(Label2);
    fields->addWidget(ColCountSpin);
    panel->addLayout(fields);
    auto* buttons = new QHBoxLayout();
    Button1 = new QPushButton(QStringLiteral("Preview Radio Button Labels"), TopPanel);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the title field would
    // click one of them.
    Button1->setAutoDefault(false);
    SaveChangesBtn = new QPushButton(QStringLiteral("Save Changes"), TopPanel);
    SaveChangesBtn->setObjectName(QStringLiteral("SaveChangesBtn"));
    SaveChangesBtn->setAutoDefault(false);
    buttons->addWidget(Button1);
    buttons->addWidget(SaveChangesBtn);
    buttons->addStretch(1);
    panel->addLayout(buttons);

    // Row 0 of the grid, the headings, is the table's header; rows 1 on are its rows.
    SG1 = new QTableWidget(GridRows - 1, 2, TopPanel);
    SG1->setObjectName(QStringLiteral("SG1"));
    SG1->verticalHeader()->hide();
    SG1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A QTableWidget has no header items until they are set, and SetCell drops text for a missing
    // item, so the headings would stay unset without these two.
    SG1->setHorizontalHeaderItem(0, new QTableWidgetItem());
    SG1->setHorizontalHeaderItem(1, new QTableWidgetItem());
    SG1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SG1->setTabKeyNavigation(true);
    // Each of the 19 by 2 cells gets its item now, because SetCell writes only into existing items
    // and never creates one.
    for (int r = 0; r < GridRows - 1; ++r)
        for (int c = 0; c < 2; ++c)
            SG1->setItem(r, c, new QTableWidgetItem());
    panel->addWidget(SG1, 1);
    layout->addWidget(TopPanel, 1);

    RadioGroup1 = new pf::TRadioGroup(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->SetCaption(QStringLiteral("Radio Group"));
    layout->addWidget(RadioGroup1, 1);

    // The handlers write straight into RadioGroup1, so they are connected only once it exists; the
    // earlier setValue(1) would otherwise call ColCountSpinChange on a null pointer.
    connect(ColCountSpin, &QSpinBox::valueChanged, this, [this] { ColCountSpinChange(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(SaveChangesBtn, &QPushButton::clicked, this, [this] { SaveChangesBtnClick(); });
    connect(SaveChanges1, &QAction::triggered, this, [this] { SaveChanges1Click(); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });

    // Sizes the columns once for the initial width; later changes come through resizeEvent.
    FormCreate();
}

QString TRadioBtnDesignForm::Cell(int col, int row) const
{
    if (col < 0 || col > 1 || row < 0 || row >= GridRows) return {};
    // Grid rows are one ahead of table rows: row 0 is the header, and row 5 is table row 4.
    const QTableWidgetItem* item = row == 0 ? SG1->horizontalHeaderItem(col) : SG1->item(row - 1, col);
    return item ? item->text() : QString();
}

void TRadioBtnDesignForm::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || col > 1 || row < 0 || row >= GridRows) return;
    QTableWidgetItem* item = row == 0 ? SG1->horizontalHeaderItem(col) : SG1->item(row - 1, col);
    if (item) item->setText(text);
}

void TRadioBtnDesignForm::FormCreate()
{
    FormResize();
}

void TRadioBtnDesignForm::FormResize()
{
    SG1->horizontalHeader()->setDefaultSectionSize(RadioGridColumnWidth(width()));
}

void TRadioBtnDesignForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TRadioBtnDesignForm::LoadFromComponent(const pf::TRadioGroup& group)
{
    // The dialog is reused, so all rows are blanked first; otherwise a group of two buttons would
    // keep the third row of the group before it. This wipes row 0 too, hence the headings are
    // written again afterwards.
    for (int r = 0; r < GridRows; ++r) {
        SetCell(0, r, QString());
        SetCell(1, r, QString());
    }
    SetCell(0, 0, QStringLiteral("Button Label"));
    SetCell(1, 0, QStringLiteral("Value to Send"));

    // The values to send come from the details window's grid, not from the group, so that grid
    // must already describe the same element.
    const std::vector<std::string> values =
        pf::SplitAt(CGUIDetailsPropertyGrid().Cell(1, RadioValuesRow), '^');
    // SetCell ignores rows past 19, so further buttons of a larger group are not shown in the
    // table.
    for (int i = 0; i < static_cast<int>(group.Items().size()); ++i) {
        SetCell(0, i + 1, group.Items()[i]);
        const std::size_t n = static_cast<std::size_t>(i);
        // Captions and values are paired by position. With three captions and the values "Y^N",
        // the third button gets an empty value.
        SetCell(1, i + 1, n < values.size() ? pf::FromCp1252(values[n]) : QString());
    }
    RadioGroup1->SetCaption(group.Caption());
    // The spin box clamps the count to 0 to 100 and, when its value changes, passes it to the
    // preview through ColCountSpinChange.
    ColCountSpin->setValue(group.Columns());
    // Runs last because the preview is built from the table rows filled above.
    Button1Click();
}

void TRadioBtnDesignForm::Button1Click()
{
    QStringList items;
    for (int r = 1; r < GridRows; ++r) {
        const QString caption = Cell(0, r);
        // The first blank caption ends the list: with captions in rows 1, 2 and 4 the preview has
        // two buttons. Blanks only decide the stop; the caption itself is passed on untrimmed.
        if (caption.trimmed().isEmpty()) break;
        items << caption;
    }
    RadioGroup1->SetItems(items);
}

void TRadioBtnDesignForm::Edit1Change()
{
    RadioGroup1->SetCaption(Edit1->text());
}

void TRadioBtnDesignForm::ColCountSpinChange()
{
    RadioGroup1->SetColumns(ColCountSpin->value());
}

void TRadioBtnDesignForm::SaveTheChanges()
{
    TPropertyGrid& grid = CGUIDetailsPropertyGrid();
    grid.SetCell(1, RadioColumnsRow, std::to_string(RadioGroup1->Columns()));
    grid.SetCell(1, RadioLabelRow, pf::ToCp1252(RadioGroup1->Caption()));

    // At least the first row is saved, and then one row per button of the last preview.
    std::string captions = pf::ToCp1252(Cell(0, 1));
    std::string values = pf::ToCp1252(Cell(1, 1));
    const int buttons = static_cast<int>(RadioGroup1->Items().size());
    // Row 1 is already in both texts, so the loop starts at 2. Three buttons A, B and C give
    // "A^B^C"; with none or one the loop does not run.
    for (int r = 2; r <= buttons; ++r) {
        captions += "^" + pf::ToCp1252(Cell(0, r));
        values += "^" + pf::ToCp1252(Cell(1, r));
    }
    grid.SetCell(1, RadioCaptionsRow, captions);
    grid.SetCell(1, RadioValuesRow, values);
    // Comes after all four cells are written, since it works from the grid's contents.
    ApplyComponentProperties();
}

TRadioBtnDesignForm* ShowRadioBtnDesignForm(const pf::TRadioGroup& group)
{
    TRadioBtnDesignForm* form = FindOrCreateForm<TRadioBtnDesignForm>();
    // Loads on each call, also when the dialog already exists, so table edits not saved for the
    // previous group are replaced.
    form->LoadFromComponent(group);
    form->show();
    return form;
}
