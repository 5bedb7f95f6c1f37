#pragma once
// The radio-group designer dialog: the designer opens it for a radio group on its design surface. The
// user sets the group's title, its number of columns, and a caption and a value to send for each button,
// previews them, and saves them into the details window's property grid (details_form.h), the captions
// and the values each as one text of "^"-separated entries. Created on first use, reused, shown without
// being modal; saving leaves it open.
#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace pf {
class TRadioGroup;
}

class TRadioBtnDesignForm : public QDialog
{
    Q_OBJECT
public:
    // The grid's rows: row 0 holds the headings, rows 1 to 19 a button each.
    static constexpr int GridRows = 20;

    explicit TRadioBtnDesignForm(QWidget* parent = nullptr);

    // Fills the dialog from the group and the property grid's values row, then previews.
    void LoadFromComponent(const pf::TRadioGroup& group);
    // Writes the columns, title, captions and values rows of the property grid from the last preview and
    // applies the grid to the selected element.
    void SaveTheChanges();

    // The grid's cell text; a row outside the grid reads empty and takes nothing.
    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);

    void FormCreate();
    void Button1Click();
    void Edit1Change();
    void ColCountSpinChange();
    void SaveChanges1Click() { SaveTheChanges(); }
    void SaveChangesBtnClick() { SaveTheChanges(); }
    void Exit1Click() { close(); }

    QMenuBar* MainMenu = nullptr;
    QAction* SaveChanges1 = nullptr;
    QAction* Exit1 = nullptr;
    QWidget* TopPanel = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* Label2 = nullptr;
    QSpinBox* ColCountSpin = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* SaveChangesBtn = nullptr;
    QTableWidget* SG1 = nullptr;
    pf::TRadioGroup* RadioGroup1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormResize();
};

// The grid's column width for a window width: half the width, rounded to the nearest whole number (a
// half to the even one), less 16.
int RadioGridColumnWidth(int windowWidth);

// The designer's "Edit Radio Buttons": the dialog, created on first use, loaded with the group and shown.
TRadioBtnDesignForm* ShowRadioBtnDesignForm(const pf::TRadioGroup& group);
