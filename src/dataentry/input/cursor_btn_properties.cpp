/*
 * Lets the user try a width and height on a sample button and then give them to the data-entry
 * form's cursor button. Opening the dialog runs it modally, and its show event fills the boxes and
 * the sample from the current size. Preview touches the sample alone, while Done writes through to
 * DEPaint, which holds both the remembered size and the live button. Both read the boxes through
 * the same integer check, width before height.
 */
#include "dataentry/input/cursor_btn_properties.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_paint.h"
#include "platform/app/modal_forms.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/controls/colours.h"
#include "services/controls/grad_btn.h"
#include "services/forms_windows.h"
#include "services/message_boxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

// The integer a size box holds; otherwise the platform's conversion error is shown and false returned.
bool SizeOf(const QLineEdit* edit, int& value)
{
    const std::string text = pf::ToCp1252(edit->text());
    // Callers may use `value` only after a true result; on false the message has already been
    // shown, so they just stop.
    if (pf::TryStrToInt(text, value)) return true;
    ShowMessageText("'" + text + "' is not a valid integer value");
    return false;
}

QSize CursorButtonSize()
{
    // The live button's own size wins; the remembered size answers only while no button exists.
    return DEPaint.CursorBtn ? DEPaint.CursorBtn->size() : DEPaint.CursorBtnSize;
}

void SetCursorButtonWidth(int width)
{
    // Remembered even without a live button, so a size chosen early is what CursorButtonSize
    // returns next time.
    DEPaint.CursorBtnSize.setWidth(width);
    if (DEPaint.CursorBtn) DEPaint.CursorBtn->resize(width, DEPaint.CursorBtn->height());
}

void SetCursorButtonHeight(int height)
{
    DEPaint.CursorBtnSize.setHeight(height);
    if (DEPaint.CursorBtn) DEPaint.CursorBtn->resize(DEPaint.CursorBtn->width(), height);
}

}  // namespace

TCursorBtnPropertiesForm::TCursorBtnPropertiesForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("CursorBtnPropertiesForm");
    setWindowTitle("Cursor Button Properties");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    resize(227, 156);
    HeightLabel = new QLabel("Height", this);
    HeightLabel->setObjectName("HeightLabel");
    HeightLabel->setGeometry(16, 16, 40, 16);
    Label1 = new QLabel("Width", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 48, 40, 16);
    HeightEdit = new QLineEdit(this);
    HeightEdit->setObjectName("HeightEdit");
    HeightEdit->setGeometry(64, 12, 57, 21);
    WidthEdit = new QLineEdit(this);
    WidthEdit->setObjectName("WidthEdit");
    WidthEdit->setGeometry(64, 44, 57, 21);
    myCursorBtn = new TGradBtn(this);
    myCursorBtn->setObjectName("myCursorBtn");
    myCursorBtn->Tag = 1;
    myCursorBtn->setGeometry(160, 24, 13, 21);
    myCursorBtn->SetCaption("W");
    QFont sample(QStringLiteral("Courier New"));
    sample.setPixelSize(15);
    sample.setBold(true);
    myCursorBtn->setFont(sample);
    myCursorBtn->SetFontColor(clWhite);
    myCursorBtn->SetEndColor(clNavy);
    myCursorBtn->SetBtnFrameSize(0);
    myCursorBtn->SetShowFocus(false);
    myCursorBtn->SetTextStyle(tsNormal);
    PreviewBtn = new QPushButton("Preview", this);
    PreviewBtn->setObjectName("PreviewBtn");
    PreviewBtn->setGeometry(24, 96, 75, 25);
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in a size box
    // would then click one.
    PreviewBtn->setAutoDefault(false);
    DoneBtn = new QPushButton("Done", this);
    DoneBtn->setObjectName("DoneBtn");
    DoneBtn->setGeometry(128, 96, 75, 25);
    DoneBtn->setAutoDefault(false);
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(DoneBtn, &QPushButton::clicked, this, [this] { DoneBtnClick(); });
}

void TCursorBtnPropertiesForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance on restoring a minimised
    // window; refilling then would overwrite typed values.
    if (!event->spontaneous()) FormShow();
}

void TCursorBtnPropertiesForm::FormShow()
{
    // Centred over the form: with the form at x 100 and 800 wide, a 227 wide dialog lands at 100 +
    // 573 / 2 = 386.
    if (TDataEntryForm* form = DataEntryForm())
        move(form->x() + (form->width() - width()) / 2, form->y() + (form->height() - height()) / 2);
    const QSize size = CursorButtonSize();
    myCursorBtn->resize(myCursorBtn->width(), size.height());
    HeightEdit->setText(QString::number(size.height()));
    myCursorBtn->resize(size.width(), myCursorBtn->height());
    WidthEdit->setText(QString::number(size.width()));
}

void TCursorBtnPropertiesForm::PreviewBtnClick()
{
    int width = 0, height = 0;
    if (!SizeOf(WidthEdit, width)) return;
    // Applied before the height is read, so a bad height still leaves the sample with the new
    // width.
    myCursorBtn->resize(width, myCursorBtn->height());
    if (!SizeOf(HeightEdit, height)) return;
    myCursorBtn->resize(myCursorBtn->width(), height);
}

void TCursorBtnPropertiesForm::DoneBtnClick()
{
    int width = 0, height = 0;
    // A bad width skips the height too, so at most one message appears. With width 20 and height
    // "x", the width becomes 20 and the height stays as it was.
    if (SizeOf(WidthEdit, width)) {
        SetCursorButtonWidth(width);
        if (SizeOf(HeightEdit, height)) SetCursorButtonHeight(height);
    }
    accept();
}

void ShowCursorBtnPropertiesForm()
{
    TCursorBtnPropertiesForm* form = FindOrCreateForm<TCursorBtnPropertiesForm>();
    pf::ShowModalForm(*form);
    // Freed after each run, so nothing typed but not applied carries over to the next opening.
    delete form;
}
