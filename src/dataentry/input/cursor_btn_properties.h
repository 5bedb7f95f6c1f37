#pragma once
// The "Cursor Button Properties" dialog: the size of the button that stands for the host cursor over a
// background picture (DEPaint.CursorBtn). Preview sizes the dialog's own sample only; Done sizes the
// form's button for the rest of the run (nothing is stored). A size text that is no integer shows the
// platform's conversion error; Done closes the dialog in any case, with the width applied when only the
// height was bad.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TGradBtn;

class TCursorBtnPropertiesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCursorBtnPropertiesForm(QWidget* parent = nullptr);
    void FormShow();
    void PreviewBtnClick();
    void DoneBtnClick();

    QLabel* HeightLabel = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* HeightEdit = nullptr;
    QLineEdit* WidthEdit = nullptr;
    TGradBtn* myCursorBtn = nullptr;
    QPushButton* PreviewBtn = nullptr;
    QPushButton* DoneBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// Found or created, shown modally, then freed.
void ShowCursorBtnPropertiesForm();
