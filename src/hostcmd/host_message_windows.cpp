// The small windows that stand in for host messages: the OK message and the continue strip.
#include "dataentry/input/de_type_ahead.h"
#include "hostcmd/continue_form.h"
#include "hostcmd/host_dialogs.h"
#include "hostcmd/ok_dialog_form.h"
#include "navigation/browse_idle_services.h"
#include "platform/app/application.h"
#include "platform/text/qt_text.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/subsystem_calls.h"
#include "session/data_arrival.h"
#include "session/idle_step.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

// Outlives the form, so the message is positioned once per run until the reset below.
TOKDialogState OKDialogState;

namespace {

constexpr Qt::WindowFlags DialogWithoutIcons =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;

// In the default rounding mode a half goes to the even neighbour: 118.5 gives 118 and 119.5 gives
// 120.
int Round(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

void Send(const std::string& keys)
{
    SendHostAnswer(keys, "HostAnswerNotSent");
}

TContinueForm* ContinueForm()
{
    return pf::Application().FindForm<TContinueForm>();
}

}  // namespace

// Looks the main window up on each call, so an answer given after it has gone is logged and
// dropped.
void SendHostAnswer(const std::string& keys, const char* notSentTag)
{
    if (TGUIform* gui = pf::Application().FindForm<TGUIform>())
        gui->OutputString(keys);
    else
        toLog(notSentTag);
}

// --- The OK message -------------------------------------------------------------------------------------

TOKDialogForm::TOKDialogForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("OKDialogForm"));
    resize(258, 125);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(8, 8, 242, 70);
    TheMsgLabel = new QLabel(panel);
    TheMsgLabel->setObjectName(QStringLiteral("TheMsgLabel"));
    TheMsgLabel->setGeometry(4, 4, 234, 62);
    TheMsgLabel->setAlignment(Qt::AlignCenter);
    TheMsgLabel->setWordWrap(true);
    // The host's text is shown as it is, never read as markup.
    TheMsgLabel->setTextFormat(Qt::PlainText);
    TheMsgLabel->setStyleSheet(QStringLiteral("color: navy;"));
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(91, 88, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void TOKDialogForm::ShowMsg(const std::string& text)
{
    toLog("OKDlg-start");
    if (TypeAhead.KeyStrokeQueuing) EmptyTypeAhead();
    TheMsgLabel->setText(pf::FromCp1252(text));
    // Only the first message is centred over the browse form; later ones appear where the user
    // left the window. With left 100 and width 800, the 258 wide dialog goes to 100 + 271 = 371.
    if (!OKDialogState.OKDialogPositioned) {
        OKDialogState.OKDialogPositioned = true;
        int left = 0, top = 0, width = 0, height = 0;
        BrowseFormRect(left, top, width, height);
        move(left + Round((width - this->width()) / 2.0), top + Round((height - this->height()) / 2.0));
    }
    show();
}

// The CR is the host's answer. The window is only hidden, so the same form serves the next
// message, and OKDialogOKPressed is raised after the answer has been handed over.
void TOKDialogForm::BitBtn1Click()
{
    Send("\r");
    hide();
    DataArrival.OKDialogOKPressed = true;
    toLog("OKDlg-close");
}

// Escape would close the message without the host's answer.
void TOKDialogForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

TOKDialogForm* ExistingOKDialogForm()
{
    return pf::Application().FindForm<TOKDialogForm>();
}

// Calling this again does nothing while a form exists. The new one has no parent and is handed to
// the application.
void EnsureOKDialogForm()
{
    if (ExistingOKDialogForm()) return;
    auto* form = new TOKDialogForm();
    pf::Application().AdoptForm(form);
}

void ResetOKDialogForTests()
{
    OKDialogState = TOKDialogState{};
}

// --- The continue strip ---------------------------------------------------------------------------------

TContinueForm::TContinueForm(QWidget* parent) : QWidget(parent, DialogWithoutIcons)
{
    setObjectName(QStringLiteral("ContinueForm"));
    setWindowTitle(QStringLiteral("  "));
    resize(237, 45);
    msg = new QLabel(this);
    msg->setObjectName(QStringLiteral("msg"));
    msg->setAlignment(Qt::AlignCenter);
    msg->setTextFormat(Qt::PlainText);
    msg->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    BottomPanel = new QWidget(this);
    // The buttons start hidden at x 0: ContinueFormSetMessage chooses which ones show, and
    // FormShow sets their horizontal places.
    auto make = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), BottomPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(0, 1, 75, 25);
        b->hide();
        return b;
    };
    ContinueBtn = make("ContinueBtn", "Continue");
    YesBtn = make("YesBtn", "&Yes");
    NoBtn = make("NoBtn", "&No");
    connect(ContinueBtn, &QPushButton::clicked, this, [this] { ContinueBtnClick(); });
    connect(YesBtn, &QPushButton::clicked, this, [this] { YesBtnClick(); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { NoBtnClick(); });
}

// The bottom 28 pixels hold the buttons and the message gets the rest: at height 45 the label is
// 17 high. The lower bound of 0 keeps a strip under 28 pixels from giving a negative height.
void TContinueForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    msg->setGeometry(0, 0, width(), std::max(0, height() - 28));
    BottomPanel->setGeometry(0, std::max(0, height() - 28), width(), 28);
}

void TContinueForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// Places the buttons from the width at the moment of showing, so the width should be set before
// that. At width 237 the middle is 118: Yes goes to 38, No to 123 and Continue to 81.
void TContinueForm::FormShow()
{
    const int middle = Round(width() / 2.0);
    ContinueBtn->move(Round((width() - ContinueBtn->width()) / 2.0), ContinueBtn->y());
    YesBtn->move(middle - YesBtn->width() - 5, YesBtn->y());
    NoBtn->move(middle + 5, NoBtn->y());
}

// Unlike Yes and No, this does not close the strip; it answers with CR and raises a flag in
// LatePending, the state shared with the idle steps.
void TContinueForm::ContinueBtnClick()
{
    Send("\r");
    LatePending.ContinueFormShowing = true;
}

// The answer is the bare letter with no CR after it, and it goes out before the strip closes.
void TContinueForm::YesBtnClick()
{
    toLog("MQmsg23-Yes");
    Send("y");
    close();
}

void TContinueForm::NoBtnClick()
{
    toLog("MQmsg23-No");
    Send("n");
    close();
}

// Gives 0 when there is no form, so a caller cannot tell that case from a real height of 0.
int ContinueFormHeight()
{
    TContinueForm* form = ContinueForm();
    return form ? form->height() : 0;
}

int ContinueFormMessageWidth(const std::string& text)
{
    TContinueForm* form = ContinueForm();
    if (!form) return 0;
    // Bold is set on a copy of the font so that the measure matches the bold text the label's
    // style sheet asks for.
    QFont bold = form->msg->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(pf::FromCp1252(text));
}

// All three buttons are set each time, because the form is reused and would otherwise keep those
// of the previous message.
void ContinueFormSetMessage(const std::string& message, bool continueButton)
{
    TContinueForm* form = ContinueForm();
    if (!form) return;
    form->msg->setText(pf::FromCp1252(message));
    form->ContinueBtn->setVisible(continueButton);
    form->YesBtn->setVisible(!continueButton);
    form->NoBtn->setVisible(!continueButton);
}

void ContinueFormSetBounds(int left, int top, int width, int height)
{
    if (TContinueForm* form = ContinueForm()) form->setGeometry(left, top, width, height);
}

// Changes the width alone and passes the present height back; ContinueFormSetHeight does the
// reverse.
void ContinueFormSetWidth(int width)
{
    if (TContinueForm* form = ContinueForm()) form->resize(width, form->height());
}

void ContinueFormSetHeight(int height)
{
    if (TContinueForm* form = ContinueForm()) form->resize(form->width(), height);
}

// Modal as the host's message is: the rest of the program takes no input while it stands, and the idle
// machine keeps running, which is how the strip is closed.
void ContinueFormShow()
{
    TContinueForm* form = ContinueForm();
    // A strip already on screen is left alone, so its buttons are not placed again by FormShow.
    if (!form || form->isVisible()) return;
    // Must come before show(): Qt applies a changed modality only when the window is next shown.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
}

// Sends the host nothing, unlike the Yes and No buttons, so it suits a strip that no longer needs
// an answer.
void ContinueFormClose()
{
    if (TContinueForm* form = ContinueForm()) form->close();
}
