/*
 * Shows the host's prompts as a bar of buttons or as a small Yes/No dialog and turns clicks into
 * the keys sent back. ShowPromptBar takes a request, has SetupButtons size and fill the bar, and
 * then sets the focus. HostPrompts must be filled before that, because the captions, the option
 * count and the default option are read from it. The click methods send the answer and, except for
 * Yes to one particular prompt, clear HostPrompts.WyndLastPrompt. The PromptBar state is shared:
 * showing the bar sets its flags, and each window's hideEvent clears its own.
 */
#include "hostcmd/prompt_bar.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/input/de_keys.h"
#include "dataentry/input/de_type_ahead.h"
#include "hostcmd/host_dialogs.h"
#include "hostcmd/prompt_bar_forms.h"
#include "platform/app/application.h"
#include "platform/app/key_events.h"
#include "platform/app/virtual_keys.h"
#include "platform/text/qt_text.h"
#include "screen/host_prompts.h"
#include "services/app_type.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/families.h"
#include "services/records/main_window_settings.h"
#include "services/screen_capture.h"
#include "services/subsystem_calls.h"
#include "session/data_arrival.h"
#include "session/trigger_settings.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

TPromptBarState PromptBar;

namespace {

// CustomizeWindowHint with only the title hint leaves out the system menu and the close button, so
// the title bar offers no way to dismiss a prompt unanswered.
constexpr Qt::WindowFlags DialogWithoutIcons =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint;

// The host reads this many bytes of screen update after a Yes or No.
constexpr int AnswerUpdateBytes = 15;

// The prompt the host asks again after an answer, whose Yes keeps the prompt as shown.
const char* const ChangeCommentsPrompt = "Change Comments?";

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

int RightOf(const QWidget* w)
{
    return w->x() + w->width() + 5;
}

void Send(const std::string& keys)
{
    SendHostAnswer(keys, "PromptAnswerNotSent");
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

// The key handling both windows share: F2 goes to the host as the Wynd family's function key 2; letters
// and the space bar are swallowed so that typing answers nothing; the Enter key's state is kept for the
// default-button test.
void DialogKeyDown(int& key, bool& enterDown)
{
    if (key == pf::VK_RETURN) enterDown = true;
    if (key == pf::VK_F2 && Families.WyndSwitch) {
        std::string sequence;
        if (TGUIform* gui = pf::Application().FindForm<TGUIform>()) {
            gui->GetFKeyValue(2, sequence);
            gui->OutputString(sequence);
        }
        // A zero key marks the press as handled; F2 is used up even when no main window is found
        // to send it.
        key = 0;
    }
}

bool SwallowedCharacter(char key)
{
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || key == ' ';
}

// Escape closes a dialog in Qt; these windows have no Cancel, so it does nothing.
bool IsEscape(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
}

}  // namespace

// --- The bar --------------------------------------------------------------------------------------------

TYNXDialogForm::TYNXDialogForm(QWidget* parent) : QDialog(parent, DialogWithoutIcons)
{
    setObjectName(QStringLiteral("YNXDialogForm"));
    setWindowTitle(QStringLiteral("Continue"));
    resize(742, 52);
    YesBtn = MakeButton(this, "YesBtn", QStringLiteral("&Yes"), QRect(8, 4, 75, 25));
    NoBtn = MakeButton(this, "NoBtn", QStringLiteral("&No"), QRect(88, 4, 75, 25));
    for (int i = 1; i <= 24; ++i) {
        const int top = i <= 12 ? 4 : 32;
        // Twelve buttons to a row, 79 apart (75 wide plus a gap of 4): button 12 starts at 168 +
        // 11 * 79 = 1037, and button 13 is back at 168 in the second row. SetupButtons later
        // replaces left and width but keeps this top.
        const int left = 168 + ((i - 1) % 12) * 79;
        Buttons[i] = MakeButton(this, "", QString(), QRect(left, top, 75, 25));
        Buttons[i]->setObjectName(QStringLiteral("Button%1").arg(i));
        Buttons[i]->hide();
    }
    OkBtn = MakeButton(this, "OkBtn", QStringLiteral("OK"), QRect(333, 4, 75, 25));
    OkBtn->hide();
    // A focus target outside the visible area: with it focused no button shows the focus.
    NoneButton = MakeButton(this, "NoneButton", QString(), QRect(-200, 4, 10, 10));
    PrtScrBtn = new QToolButton(this);
    PrtScrBtn->setObjectName(QStringLiteral("PrtScrBtn"));
    PrtScrBtn->setToolTip(QStringLiteral("Print Screen"));
    PrtScrBtn->setAutoRaise(true);
    PrtScrBtn->setGeometry(8, 6, 23, 22);
    PrtScrBtn->hide();
    PopupMenu = new QMenu(this);
    QAction* print = PopupMenu->addAction(QStringLiteral("Print Screen"));
    SystemMenu = new QMenu(this);

    connect(YesBtn, &QPushButton::clicked, this, [this] { YesBtnClick(); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { NoBtnClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(PrtScrBtn, &QToolButton::clicked, this, [this] { PrtScrBtnClick(); });
    connect(print, &QAction::triggered, this, [this] { PrintScreen1Click(); });
    YesBtn->installEventFilter(this);
    NoBtn->installEventFilter(this);

    pf::TKeyHandlers keys;
    keys.OnKeyDown = [this](QWidget*, int& key, pf::TShiftState) {
        if (pf::CurrentKeyTarget() == YesBtn || pf::CurrentKeyTarget() == NoBtn)
            toLog(std::string(pf::CurrentKeyTarget() == YesBtn ? "YesBtnKeyDown=" : "NoBtnKeyDown=") +
                  std::to_string(key));
        if (FormKeyDown(key)) key = 0;
    };
    keys.OnKeyUp = [this](QWidget*, int& key, pf::TShiftState) {
        // Enter counts as down from its press to its release, so a click set off by the press
        // still finds the flag set.
        if (key == pf::VK_RETURN) enterDown_ = false;
    };
    keys.OnKeyPress = [this](QWidget*, char& key) {
        if (FormKeyPress(key)) key = 0;
    };
    pf::SetFormKeyPreview(this, std::move(keys));
    FormCreate();
}

void TYNXDialogForm::FormCreate()
{
    // Button1..Button24 answer through ButtonClick with their number.
    for (int i = 1; i <= 24; ++i) {
        Buttons[i]->setProperty("Tag", i);
        connect(Buttons[i], &QPushButton::clicked, this, [this, i] { ButtonClick(i); });
    }
    if (FamilySettings.WyndDialogPrintScreenBtn) {
        PrtScrBtn->move(YesBtn->x(), YesBtn->y() + 2);
        PrtScrBtn->show();
        // Yes makes room for the print button by moving 23 + 5 = 28 to the right, from 8 to 36.
        // SetupButtons places No and the options relative to Yes.
        YesBtn->move(YesBtn->x() + PrtScrBtn->width() + 5, YesBtn->y());
    }
    if (MainWindowSettings.addPrintScreenToSystemMenu) {
        SystemMenu->addSeparator();
        QAction* item = SystemMenu->addAction(QStringLiteral("Print &Screen"));
        item->setData(SC_BarPrintScreen);
        connect(item, &QAction::triggered, this, [this] { WMSysCommand(SC_BarPrintScreen); });
    }
}

bool TYNXDialogForm::FormKeyDown(int key)
{
    DialogKeyDown(key, enterDown_);
    return key == 0;
}

bool TYNXDialogForm::FormKeyPress(char key)
{
    if (SwallowedCharacter(key)) return true;
    if (static_cast<unsigned char>(key) == TrigSettings.RawModeKey) {
        // The leading :: selects the free function; the plain name would find this method, which
        // would then call itself.
        char forwarded = key;
        ::FormKeyPress(forwarded);
        hide();
        return true;
    }
    return false;
}

void TYNXDialogForm::keyPressEvent(QKeyEvent* event)
{
    if (IsEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TYNXDialogForm::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse is down on a button from its press until its release has been handled (its click runs
    // inside the release).
    // (A keyboard click presses the button too: only the mouse's own events count.)
    if (watched == YesBtn || watched == NoBtn) {
        // An event filter sees the release before the button does, so clearing the flag at once
        // would make the click that follows look like a keyboard one. The queued call runs after
        // the release has been delivered. It has this window as its context, so Qt drops it if the
        // window is gone and the captured reference to the member is not used.
        bool& flag = watched == YesBtn ? yesMouseDown_ : noMouseDown_;
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            flag = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            QMetaObject::invokeMethod(
                this, [&flag] { flag = false; }, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void TYNXDialogForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Spontaneous hides come from the window system, such as minimising; the prompt still stands
    // then, so only a hide by the program clears the flag.
    if (!event->spontaneous()) PromptBar.PromptBarShown = false;
}

void TYNXDialogForm::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu->popup(event->globalPos());
}

// The order matters: SetupButtons needs the minimum width, and the bar needs its final size before
// it is placed at the bottom centre of the data-entry form. With that form at 100, 50 and 1000 by
// 700 in size, a bar of 600 by 60 goes to x 300, y 685.
void TYNXDialogForm::ShowPromptBar(const TPromptBarRequest& request)
{
    // 1.
    PromptBar.YNDialogShown = false;
    PromptBar.PromptBarShown = true;
    // 2.
    PromptBar.MinBarWidth = fontMetrics().horizontalAdvance(pf::FromCp1252(request.Message)) + 10;
    // 3.
    SetupButtons(request.OKOnly, request.ShowYes, request.ShowNo);
    // 4.
    if (TypeAhead.KeyStrokeQueuing) EmptyTypeAhead();
    // 5.
    toLog("YesNoXDlg=" + request.Message);
    toLog(std::string("OKmsg=") + (request.OKOnly ? "True" : "False"));
    // 6.
    if (TYNDialogForm* yn = ExistingYNDialogForm(); yn && yn->isVisible()) {
        toLog("YNDialogForm.hide1");
        // Hiding the dialog also runs its hideEvent, which clears YNDialogShown; the bar and the
        // dialog are not left on screen together.
        yn->hide();
    }
    // 7.
    setWindowTitle(pf::FromCp1252(request.Message));
    // 9.
    PromptBar.YesIsDefault = request.Default == TPromptBarDefault::Yes;
    PromptBar.NoIsDefault = request.Default == TPromptBarDefault::No;
    // 10.
    if (const TDataEntryForm* de = DataEntryForm())
        move(de->x() + Round((de->width() - width()) / 2.0), de->y() + de->height() - height() - 5);
    // 11. and 8.: the focus is given once the bar is shown, so that it lands.
    show();
    QWidget* focus = NoneButton;
    if (request.OKOnly && OkBtn->isVisible()) {
        focus = OkBtn;
    } else {
        switch (request.Default) {
        case TPromptBarDefault::Yes: focus = YesBtn; break;
        case TPromptBarDefault::No: focus = NoBtn; break;
        case TPromptBarDefault::Option: {
            const int n = HostPrompts.WyndDefaultBtnNdx;
            // An index outside 1 to 24 leaves the focus on NoneButton, so no option appears as the
            // default.
            if (n >= 1 && n <= 24) focus = Buttons[n];
            break;
        }
        case TPromptBarDefault::None: break;
        }
    }
    focus->setFocus();
}

// Places the buttons from left to right, derives the bar width, then fits the options into what is
// left. Positions are chained from YesBtn, which is not moved here, so repeated calls do not
// drift.
void TYNXDialogForm::SetupButtons(bool OKOnly, bool ShowYes, bool ShowNo)
{
    QPushButton* first = Buttons[1];
    // 1.
    if (ShowYes && ShowNo) {
        NoBtn->move(RightOf(YesBtn), NoBtn->y());
        first->move(RightOf(NoBtn), first->y());
    } else if (ShowYes) {
        first->move(RightOf(YesBtn), first->y());
    } else if (ShowNo) {
        NoBtn->move(YesBtn->x(), NoBtn->y());
        first->move(RightOf(NoBtn), first->y());
    } else {
        first->move(YesBtn->x() + 5, first->y());
    }
    YesBtn->setVisible(ShowYes);
    NoBtn->setVisible(ShowNo);
    // 2.
    const int count = std::clamp(HostPrompts.WyndBtnCount, 0, 24);
    const int perRow = std::min(count, 12);
    const int deWidth = DataEntryForm() ? DataEntryForm()->width() : 0;
    // Wide enough for the options, but at most nine tenths of the data-entry form unless the
    // message needs more. With Yes at 8, No shown and three options, the first option starts at
    // 168, so the width is 168 + 74 * 3 + 4 = 394, below the limit of 900 for a form 1000 wide.
    // Without the form the message alone sets the width.
    const int barWidth =
        std::max(std::min(Round(0.9 * deWidth), first->x() + 74 * perRow + 4), PromptBar.MinBarWidth);
    // 3.
    const int available = barWidth - first->x() - 5;
    // The gaps of 4 come off first: in a bar of 394, 394 - 168 - 5 = 221 is available and (221 -
    // 8) / 3 gives 71. From twelve options on, a row has 11 gaps, hence 44. With no options the
    // width stays 0 and nothing is divided by the count.
    int optionWidth = 0;
    int barHeight = 60;
    if (count > 11) {
        optionWidth = Round((available - 44) / 12.0);
        barHeight = 84;
    } else if (count > 0) {
        optionWidth = Round((available - (4 * count - 4)) / static_cast<double>(count));
    }
    const int buttonWidth = std::min(YesBtn->width(), optionWidth);
    resize(barWidth, barHeight);
    // 4.
    if (OKOnly) {
        for (int i = 1; i <= 24; ++i)
            Buttons[i]->hide();
        OkBtn->move(Round((barWidth - OkBtn->width()) / 2.0), YesBtn->y());
        OkBtn->show();
        YesBtn->hide();
        NoBtn->hide();
        return;
    }
    // 5.
    OkBtn->hide();
    const int left = first->x();
    for (int i = 1; i <= 24; ++i) {
        QPushButton* b = Buttons[i];
        if (i > count) {
            b->hide();
            continue;
        }
        b->setText(pf::FromCp1252(HostPrompts.WyndBtns[i].Caption));
        // Option 14 becomes column 1; with a start of 168 and a width of 71 it lies at 168 + 75 =
        // 243. The row is in b->y(), left as the constructor set it.
        const int column = i <= 12 ? i - 1 : i - 13;
        b->setGeometry(left + column * (buttonWidth + 4), b->y(), buttonWidth, b->height());
        b->show();
    }
}

// Enter on the default button is the host's own default answer, a bare CR; a click says it in full.
void TYNXDialogForm::YesBtnClick()
{
    // The Tolva case is decided first and sends a lower-case letter without CR. Otherwise the bare
    // CR needs all three: Yes is the default, Enter is down and the mouse is not. Unlike the other
    // answers, this one does not hide the bar.
    std::string keys = "Y\r";
    if (Families.TolvaSwitch)
        keys = "y";
    else if (PromptBar.YesIsDefault && enterDown_ && !yesMouseDown_)
        keys = "\r";
    yesMouseDown_ = false;
    Send(keys);
    DataArrival.ExpectedByteCount = AnswerUpdateBytes;
    if (windowTitle() != QLatin1String(ChangeCommentsPrompt)) HostPrompts.WyndLastPrompt.clear();
}

void TYNXDialogForm::NoBtnClick()
{
    std::string keys = "N\r";
    if (Families.TolvaSwitch)
        keys = "n";
    else if (PromptBar.NoIsDefault && enterDown_ && !noMouseDown_)
        keys = "\r";
    noMouseDown_ = false;
    Send(keys);
    DataArrival.ExpectedByteCount = AnswerUpdateBytes;
    hide();
    HostPrompts.WyndLastPrompt.clear();
}

void TYNXDialogForm::ButtonClick(int n)
{
    if (n < 1 || n > 24) return;
    Send(HostPrompts.WyndBtns[n].Key + "\r");
    hide();
    HostPrompts.WyndLastPrompt.clear();
}

void TYNXDialogForm::OkBtnClick()
{
    Send("\r");
    hide();
    HostPrompts.WyndLastPrompt.clear();
}

void TYNXDialogForm::PrintScreen1Click()
{
    RequestScreenCapture(true);
}

void TYNXDialogForm::PrtScrBtnClick()
{
    RequestScreenCapture(true);
}

bool TYNXDialogForm::WMSysCommand(int command)
{
    // Windows uses the low four bits of a system command for itself, so they are masked off before
    // comparing: 0xF012 and 0xF010 count as the same command.
    if ((command & 0xFFF0) != SC_BarPrintScreen || !MainWindowSettings.addPrintScreenToSystemMenu)
        return false;
    RequestScreenCapture(true);
    return true;
}

// --- The Yes/No dialog ----------------------------------------------------------------------------------

TYNDialogForm::TYNDialogForm(QWidget* parent) : QDialog(parent, DialogWithoutIcons)
{
    setObjectName(QStringLiteral("YNDialogForm"));
    resize(250, 98);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(8, 8, 234, 48);
    TheMsgLabel = new QLabel(panel);
    TheMsgLabel->setObjectName(QStringLiteral("TheMsgLabel"));
    TheMsgLabel->setGeometry(4, 4, 226, 40);
    TheMsgLabel->setAlignment(Qt::AlignCenter);
    TheMsgLabel->setWordWrap(true);
    YesBtn = MakeButton(this, "YesBtn", QStringLiteral("&Yes"), QRect(45, 64, 75, 25));
    NoBtn = MakeButton(this, "NoBtn", QStringLiteral("&No"), QRect(130, 64, 75, 25));
    connect(YesBtn, &QPushButton::clicked, this, [this] { YesBtnClick(); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { NoBtnClick(); });
    pf::TKeyHandlers keys;
    keys.OnKeyDown = [](QWidget*, int& key, pf::TShiftState) {
        // This dialog has no default-button rule, so the Enter state is thrown away and its
        // answers do not shrink to a bare CR.
        bool enterDown = false;
        DialogKeyDown(key, enterDown);
    };
    keys.OnKeyPress = [](QWidget*, char& key) {
        if (SwallowedCharacter(key)) key = 0;
    };
    pf::SetFormKeyPreview(this, std::move(keys));
}

void TYNDialogForm::YesBtnClick()
{
    Send(Families.TolvaSwitch ? "y" : "Y\r");
    DataArrival.ExpectedByteCount = AnswerUpdateBytes;
    hide();
    if (TheMsgLabel->text() != QLatin1String(ChangeCommentsPrompt)) HostPrompts.WyndLastPrompt.clear();
}

void TYNDialogForm::NoBtnClick()
{
    Send(Families.TolvaSwitch ? "n" : "N\r");
    DataArrival.ExpectedByteCount = AnswerUpdateBytes;
    hide();
    HostPrompts.WyndLastPrompt.clear();
}

void TYNDialogForm::keyPressEvent(QKeyEvent* event)
{
    if (IsEscape(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TYNDialogForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous()) PromptBar.YNDialogShown = false;
}

// --- Creation and the neighbours' calls -----------------------------------------------------------------

TYNXDialogForm* ExistingYNXDialogForm()
{
    return pf::Application().FindForm<TYNXDialogForm>();
}

TYNDialogForm* ExistingYNDialogForm()
{
    return pf::Application().FindForm<TYNDialogForm>();
}

namespace {

// Returns the existing form of a type, or makes one without a parent and hands it to the
// application object, which is asked first on the next call.
template <class T> T* FindOrMake()
{
    T* form = pf::Application().FindForm<T>();
    if (!form) {
        form = new T();
        pf::Application().AdoptForm(form);
    }
    return form;
}

}  // namespace

void EnsureYNDialogForm()
{
    FindOrMake<TYNDialogForm>();
}

void EnsureYNXDialogForm()
{
    FindOrMake<TYNXDialogForm>();
}

void YNXShowPromptBar(const TPromptBarRequest& request)
{
    FindOrMake<TYNXDialogForm>()->ShowPromptBar(request);
}

// Creates no window that does not exist yet; hiding a visible one clears its shown flag through
// its hideEvent.
void HideYNDialogs()
{
    if (TYNDialogForm* yn = ExistingYNDialogForm(); yn && yn->isVisible()) yn->hide();
    if (TYNXDialogForm* bar = ExistingYNXDialogForm(); bar && bar->isVisible()) bar->hide();
}

// Resets only the shared state; windows already created stay as they are.
void ResetPromptBarForTests()
{
    PromptBar = TPromptBarState{};
}
