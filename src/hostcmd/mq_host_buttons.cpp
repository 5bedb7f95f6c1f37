/*
 * Puts the host's button definitions on the data-entry form and turns clicks on them back into
 * host keys. mqInitDEbtns walks mqBtns and, by BtnSet, shows each usable definition inside the
 * screen, in the button bar or on the toolbar. The definition's number travels with the control,
 * as its Tag or HostButtonNumber, and leads a click back to the same entry. TMQmsgForm::mqBtnClick
 * then types the keys into the active field, passes them on as key input, or leaves the field with
 * them. An ID of 0xFFFF marks a definition as unused, and mqDeleteShowBtns sets it when the screen
 * has overwritten a button.
 */
#include "hostcmd/mq_host_buttons.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/input/de_buttons.h"
#include "dataentry/input/de_focus.h"
#include "dataentry/input/de_window_neighbours.h"
#include "hostcmd/host_dialogs.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_fields.h"
#include "hostcmd/mq_handlers.h"
#include "hostcmd/mq_key_input.h"
#include "hostcmd/mq_protocol.h"
#include "platform/app/application.h"
#include "platform/app/key_events.h"
#include "platform/app/virtual_key_map.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/controls/grad_btn.h"
#include "services/forms_windows.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/de_button_defs.h"
#include "services/records/input_fields.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

mqBtnType mqBtns[mqMaxBtns];

namespace {

QPointer<TMQmsgForm> TheMQmsgForm;
// The in-screen buttons, owned by the data-entry form: made on first use, then only hidden and shown.
QPointer<TGradBtn> InScreenBtns[mqMaxBtns];

// Checks the range only: an entry whose ID is 0xFFFF is still returned, so callers that care must
// test the ID themselves.
const mqBtnType* Definition(int n)
{
    return n >= 0 && n < mqMaxBtns ? &mqBtns[n] : nullptr;
}

// Field numbers start at 1 and 0 or less means no active field. The number is checked against both
// the array's limit and the fields in use, so one left over from a larger screen gives null.
const tBevels* ActiveField()
{
    const int n = InputFields.ActiveFieldNdx;
    if (n < 1 || n > MaxBevels || n > InputFields.BevelCount) return nullptr;
    return &InputFields.Bevels[n];
}

// The control that edits the active field: its special control for the kinds other than 0, else its
// edit box.
QWidget* ActiveFieldControl()
{
    const tBevels* b = ActiveField();
    if (!b) return nullptr;
    if (b->Kind != 0 && b->SpecialCtrl) return b->SpecialCtrl;
    TDataEntryForm* form = DataEntryForm();
    return form ? qobject_cast<QWidget*>(form->Component(b->EditNdx)) : nullptr;
}

std::string ActiveFieldText()
{
    QWidget* w = ActiveFieldControl();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().toStdString();
    // A composite control is neither an edit nor a combo box itself, so its text comes from the
    // first edit box inside it.
    if (w)
        if (auto* e = w->findChild<QLineEdit*>()) return e->text().toStdString();
    return {};
}

int MaxLengthOf(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->maxLength();
    if (auto* c = qobject_cast<QComboBox*>(w))
        if (c->lineEdit()) return c->lineEdit()->maxLength();
    // Covers combo boxes without an edit line and other controls; 32767 is also Qt's default limit
    // for a QLineEdit.
    return 32767;
}

// Enter and the printable codes can be typed into a field. Other control codes, 127 and anything
// above 255, such as the Cancel key 32766, have to reach the host as keys.
bool IsCharacterKey(uint16_t k)
{
    return k == 13 || (k >= 32 && k <= 126) || (k >= 128 && k <= 255);
}

}  // namespace

TMQmsgForm::TMQmsgForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("MQmsgForm");
    setWindowTitle("MQmsgForm");
}

void TMQmsgForm::InScreenBtnClick(QObject* sender)
{
    if (!sender) return;
    mqBtnClick(sender->property("Tag").toInt());
}

// The steps go from the most specific case to the most general. The persistent cancel number is
// tested before it could be used as an index, and typing into the field comes next, so the later
// steps see only buttons that mqKeyboardBtn declined.
void TMQmsgForm::mqBtnClick(int n)
{
    // 1.
    if (n == mqPersistentCancelBtnNo) {
        mqPersistentCancelBtn();
        return;
    }
    const mqBtnType* d = Definition(n);
    if (!d) return;
    if (mqKeyboardBtn(n)) return;
    // The host supplies the count, so it is limited to the 50 keys that are read, from index 1 on.
    const int count = std::clamp(d->numKeystrokes, 0, 50);
    // 2.
    if (InputFields.ActiveFieldNdx <= 0 || HostMessages.mqWaitingForKeyboardInput) {
        for (int i = 1; i <= count; ++i)
            mqKeyInputMsg(d->Keys[i]);
        return;
    }
    // 3.
    const int field = InputFields.ActiveFieldNdx;
    // Field number, text and control are taken before ActivateCRP, so the leave message describes
    // the field that was active at the click whatever that call changes.
    const std::string text = ActiveFieldText();
    QWidget* control = ActiveFieldControl();
    ActivateCRP();
    // Only a single key that ends the field is accepted here. Any other combination is logged and
    // the focus goes back to the field, without a message to the host.
    if (count == 1 && mqKeyLeavesField(d->Keys[1])) {
        mqFieldLeaveMsg(text, field, d->Keys[1]);
        return;
    }
    toLog("InvalidExitBtn-" + d->Label);
    if (control) control->setFocus();
}

// All or nothing: one key that is not a character returns false before anything is typed, and the
// caller handles the whole button another way. A definition without keys passes the test too, so
// with an active field it just takes the focus there and counts as handled.
bool TMQmsgForm::mqKeyboardBtn(int n)
{
    const mqBtnType* d = Definition(n);
    if (!d || InputFields.ActiveFieldNdx <= 0) return false;
    const int count = std::clamp(d->numKeystrokes, 0, 50);
    for (int i = 1; i <= count; ++i)
        if (!IsCharacterKey(d->Keys[i])) return false;
    QWidget* control = ActiveFieldControl();
    if (!control) return false;
    control->setFocus();
    // The limit is the control's full length, not the room left in it: 8 keys for a field of 5
    // send the first 5, and the result is still true.
    const int typed = std::min(MaxLengthOf(control), count);
    for (int i = 1; i <= typed; ++i) {
        const uint16_t k = d->Keys[i];
        const int vk = mqCharToVirtualKey(static_cast<unsigned char>(k));
        // Only A to Z are sent with Shift; other characters go without a modifier.
        pf::SendKeyWithModifiers(vk, k >= 'A' && k <= 'Z' ? static_cast<pf::TShiftState>(pf::ssShift) : 0u);
    }
    // The active field is looked up again after the keys have gone out, so the closing Enter
    // depends on the field that is active now.
    if (const tBevels* b = ActiveField(); b && b->Kind == 2) pf::SendKeyWithModifiers(13, 0);
    return true;
}

TMQmsgForm* MQmsgForm()
{
    return TheMQmsgForm.data();
}

void CreateMQmsgForm()
{
    if (TheMQmsgForm) return;
    // Never shown: it only carries the host buttons' handlers, and goes with the application.
    TheMQmsgForm = new TMQmsgForm();
    TheMQmsgForm->setAttribute(Qt::WA_DontShowOnScreen);
    QObject::connect(qApp, &QObject::destroyed, [] { delete TheMQmsgForm.data(); });
}

// The outputs are zeroed first, so they are defined on failure as well. True means the definition
// is in use, not that it has a place: row or col can still be -1.
bool mqHostButtonCell(int n, int& row, int& col, int& subWindow)
{
    row = col = subWindow = 0;
    const mqBtnType* d = Definition(n);
    if (!d || d->ID == 0xFFFF) return false;
    row = d->Row;
    col = d->Col;
    subWindow = d->Popup;
    return true;
}

void mqBtnClick(int n)
{
    if (!MQmsgForm()) CreateMQmsgForm();
    MQmsgForm()->mqBtnClick(n);
}

bool mqKeyboardBtn(int n)
{
    if (!MQmsgForm()) CreateMQmsgForm();
    return MQmsgForm()->mqKeyboardBtn(n);
}

// Chooses between key input and leaving the field as mqBtnClick does, but without asking
// mqKeyLeavesField, so Cancel leaves any active field.
void mqPersistentCancelBtn()
{
    constexpr uint16_t Cancel = 32766;
    if (InputFields.ActiveFieldNdx <= 0 || HostMessages.mqWaitingForKeyboardInput) {
        mqKeyInputMsg(Cancel);
        return;
    }
    const int field = InputFields.ActiveFieldNdx;
    const std::string text = ActiveFieldText();
    ActivateCRP();
    mqFieldLeaveMsg(text, field, Cancel);
}

// Frees in-screen buttons whose cells the host has written over. One such cell is enough; a button
// survives while each of its cells holds 254 or belongs to a different pop-up than the button.
void mqDeleteShowBtns()
{
    for (int n = 0; n < mqMaxBtns; ++n) {
        mqBtnType& d = mqBtns[n];
        if (d.BtnSet != 1 || d.ID == 0xFFFF || !d.Shown) continue;
        if (d.Row == -1 || d.Col == -1) {
            toLog("mqDeleteShowBtns-NoPosition;Btn=" + std::to_string(n));
            continue;
        }
        // The label is one byte per cell: "Exit" at column 10 covers columns 10 to 13. An empty
        // label covers none, so such a button is never freed here.
        const int last = d.Col + static_cast<int>(d.Label.size()) - 1;
        for (int c = d.Col; c <= last; ++c) {
            if (mqPopupOfCell(d.Row, c) != d.Popup) continue;
            if (Screen.CurrScreenChars(d.Row, c) == 254) continue;
            d.ID = 0xFFFF;
            mqHideButton(n);
            mqProtocol.mqButtonOpDisplayPending = true;
            break;
        }
    }
}

namespace {

// The toolbar button a system button's trimmed label names, or null.
QToolButton* NamedSystemButton(TDataEntryForm& form, const std::string& label)
{
    if (label == "Delete") return form.mqDeleteBtn;
    if (label == "Hardcopy") return form.mqHardcopyBtn;
    if (label == "Update") return form.mqUpdateBtn;
    if (label == "Exit") return form.mqExitBtn;
    if (label == "Form") return form.mqPrintFormBtn;
    if (label == "Browse") return form.mqBrowseBtn;
    return nullptr;
}

// A click on a toolbar button made a system button reaches mqSystemBtnClick with the button's Tag.
void ClickAsSystemButton(QToolButton* b)
{
    // The property makes this a one-time change; without it, every mqInitDEbtns would replace the
    // connection again.
    if (b->property("mqSystemBtn").toBool()) return;
    b->setProperty("mqSystemBtn", true);
    // Drops all existing click handlers, so the button's former action does not run beside the
    // host's. The new handler reads Tag at click time, which lets a later definition take the
    // button over by changing Tag alone.
    QObject::disconnect(b, &QToolButton::clicked, nullptr, nullptr);
    QObject::connect(b, &QToolButton::clicked, b, [b] { mqSystemBtnClick(b->property("Tag").toInt()); });
}

void ShowInScreenButton(TDataEntryForm& form, int n, mqBtnType& d)
{
    QPointer<TGradBtn>& b = InScreenBtns[n];
    if (!b) {
        b = new TGradBtn(&form);
        form.AddRuntimeComponent(b, QString("mqInScreenBtn%1").arg(n));
        b->SetTextStyle(tsNormal);
        QFont bold = b->font();
        bold.setBold(true);
        b->setFont(bold);
        TGradBtn* raw = b.data();
        // Connected once, when the button is made. The button is also the context object, so the
        // connection ends with it.
        QObject::connect(raw, &TGradBtn::Clicked, raw, [raw] {
            if (!MQmsgForm()) CreateMQmsgForm();
            MQmsgForm()->InScreenBtnClick(raw);
        });
    }
    b->setProperty("Tag", n);
    b->SetBeginColor(DEAppearance.DEBtnColor);
    b->SetEndColor(DEAppearance.DEBtnColor);
    b->SetFontColor(DEAppearance.DEBtnFontColor);
    int top = 0, panel = 0, left = 0;
    form.MsgFieldToTopLeft(n, top, panel, left);
    QWidget* parent = qobject_cast<QWidget*>(form.Component(panel));
    if (!parent) parent = &form;
    // Qt hides a widget when its parent changes, which is why show and raise come at the end of
    // this function.
    if (b->parentWidget() != parent) b->setParent(parent);
    // Changes the stored definition, not just the caption: the label shrinks from 20 characters to
    // 6, and both the width below and the cells mqDeleteShowBtns checks follow the short form.
    if (d.Label == "Create Browse Lookup") d.Label = "Browse";
    b->SetCaption(pf::FromCp1252(d.Label));
    b->setGeometry(left, top, static_cast<int>(d.Label.size()) * DEForm.DELayoutCharWidth, DEForm.DELayoutRowHeight);
    b->setToolTip(d.Hint.empty() ? QString() : pf::FromCp1252(d.Hint));
    b->setCursor(Qt::PointingHandCursor);
    b->show();
    b->raise();
}

// A button-bar entry: the highest free one of the last 50 button definitions.
void AddBarButton(int n, const mqBtnType& d)
{
    TDEbtnInfoArray& defs = DEButtonDefs.DEbtns;
    if (static_cast<int>(defs.size()) < mqMaxBtns) return;
    // Searching downwards gives the first bar button the entry High(), the next one High() - 1,
    // and so on. This relies on mqInitDEbtns having released the reserved entries beforehand.
    for (int i = DEButtonDefs.High(); i >= DEButtonDefs.FirstReserved(); --i) {
        TDEbtnInfoType& e = defs[static_cast<std::size_t>(i)];
        if (e.Valid) continue;
        e = TDEbtnInfoType{};
        e.Valid = true;
        e.Label = d.Label;
        e.Hint = d.Hint;
        e.HostDefined = true;
        e.HostButtonNumber = n;
        EnableNextDEbtn(i);
        return;
    }
    toLog("mqInitDEbtns-NoFreeEntry;Btn=" + std::to_string(n));
}

// A system button: one of the named toolbar buttons, or the definition's own toolbar button. True for
// the label "Cancel".
bool ShowSystemButton(TDataEntryForm& form, int n, mqBtnType& d)
{
    const std::string label = pf::Trim(d.Label);
    if (QToolButton* named = NamedSystemButton(form, label)) {
        named->setProperty("Tag", n);
        ClickAsSystemButton(named);
        form.SetToolButtonEnabled(named, true);
        return false;
    }
    // The form's button for this number is adopted on first use and kept in the definition
    // afterwards.
    if (!d.Control) d.Control = form.HostSystemBtns[n];
    auto* b = qobject_cast<QToolButton*>(d.Control);
    // A Cancel definition counts even when it has no toolbar button to show, so the caller still
    // hides the form's own one.
    if (!b) return label == "Cancel";
    b->setProperty("Tag", n);
    b->setText(pf::FromCp1252(label));
    b->setFixedWidth(TextWidthInFont(&form, b->text(), b->font()) + 5);
    b->setToolTip(d.Hint.empty() ? QString() : pf::FromCp1252(d.Hint));
    form.SetToolButtonVisible(b, true);
    return label == "Cancel";
}

}  // namespace

void mqInitDEbtns()
{
    TDataEntryForm* form = DataEntryForm();
    if (!form) return;
    // 1.
    TDEbtnInfoArray& defs = DEButtonDefs.DEbtns;
    // The reserved entries are released before the loop because AddBarButton only takes invalid
    // ones; otherwise each call would use up more of them until none were free.
    if (static_cast<int>(defs.size()) >= mqMaxBtns)
        for (int i = DEButtonDefs.FirstReserved(); i <= DEButtonDefs.High(); ++i)
            defs[static_cast<std::size_t>(i)].Valid = false;
    bool hostCancel = false;
    for (int n = 0; n < mqMaxBtns; ++n) {
        mqBtnType& d = mqBtns[n];
        // 2.
        if (InScreenBtns[n]) InScreenBtns[n]->hide();
        if (d.ID == 0xFFFF || !d.Shown) continue;
        if (d.BtnSet == 1)  // 3.
            ShowInScreenButton(*form, n, d);
        else if (d.BtnSet == 2)  // 4.
            AddBarButton(n, d);
        else if (ShowSystemButton(*form, n, d))  // 5.
            hostCancel = true;
    }
    // 6. Only in message mode: a plain host has no use for it.
    form->SetToolButtonVisible(form->HostCancelBtn, !hostCancel && !HostMessages.MQMsgRawMode);
}

// Null until mqInitDEbtns has first shown definition n in the screen; after that the button may be
// there but hidden.
QWidget* mqInScreenButton(int n)
{
    return n >= 0 && n < mqMaxBtns ? InScreenBtns[n].data() : nullptr;
}

void ResetmqBtnsForTests()
{
    for (mqBtnType& d : mqBtns)
        d = mqBtnType{};
    // Only the pointers are cleared. The widgets stay with their Qt parent, and the next
    // mqInitDEbtns makes new ones.
    for (QPointer<TGradBtn>& b : InScreenBtns)
        b = nullptr;
}
