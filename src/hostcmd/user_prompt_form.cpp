/*
 * Shows host output in a terminal view of its own and sends the user's replies back through
 * SendHostAnswer. WriteTerminal feeds UserPromptTerm, which works on this form's own TBuffer and
 * emulator; replies go from ResponseString through EnterResponseBtnClick.
 * DataArrival.ReportWindowState is shared with the report window, and a yes or no changes it only
 * in state 7. Cancel leaves the form open and notifies the main window, while closing the frame
 * goes through the exit warning and can close the main window too.
 */
#include "hostcmd/user_prompt_form.h"

#include "hostcmd/handoff_windows.h"
#include "hostcmd/host_dialogs.h"
#include "navigation/browse_idle_services.h"
#include "platform/app/application.h"
#include "platform/app/modal_forms.h"
#include "platform/term/emulator.h"
#include "platform/text/qt_text.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/records/logon_settings.h"
#include "services/records/session_state.h"
#include "services/shared_dialogs.h"
#include "session/data_arrival.h"
#include "session/screen_handoffs.h"
#include "session/session_terminal.h"
#include "session/terminal_buffer.h"
#include "session/terminal_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Buffer and view are both sized from these two, so they must change together.
constexpr int TermCols = 80;
constexpr int TermRows = 19;

TGUIform* MainWindow()
{
    return pf::Application().FindForm<TGUIform>();
}

// The response and cancel paths both send through here, under one tag.
void Send(const std::string& text)
{
    SendHostAnswer(text, "UserPromptAnswerNotSent");
}

// The match is exact: "Yes" is in the caller's list, but "yEs" or "yes " is not and goes to the
// host as typed.
bool OneOf(const std::string& s, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&s](const char* w) { return s == w; });
}

}  // namespace

// Qt::Window makes this a top-level window even when it has a parent; the flags leave out a
// maximise button.
TUserPromptForm::TUserPromptForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("UserPromptForm"));
    setWindowTitle(QStringLiteral("User Prompts..."));
    resize(792, 573);
    auto* outer = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout();
    PrintServerBtn = new QToolButton(this);
    PrintServerBtn->setObjectName(QStringLiteral("PrintServerBtn"));
    PrintServerBtn->setText(QStringLiteral("Print Server"));
    PrintServerBtn->hide();
    DateEdit = new QLineEdit(this);
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    DateEdit->setReadOnly(true);
    ClockEdit = new QLineEdit(this);
    ClockEdit->setObjectName(QStringLiteral("ClockEdit"));
    ClockEdit->setReadOnly(true);
    tools->addWidget(PrintServerBtn);
    tools->addStretch();
    tools->addWidget(DateEdit);
    tools->addWidget(ClockEdit);
    outer->addLayout(tools);

    TermScrollBox = new QScrollArea(this);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // deletes it.
    UserPromptTerm = new TTerminalWindow();
    UserPromptTerm->setObjectName(QStringLiteral("UserPromptTerm"));
    Emulator2 = pf::CreateEmulator(Terminal1.EmuKind);
    buffer_ = std::make_unique<TBuffer>(UserPromptTerm, 25, TermCols);
    buffer_->Init(TermRows, TermCols, TermRows);
    buffer_->AttachEmulator(Emulator2.get());
    UserPromptTerm->SetBuffer(buffer_.get());
    UserPromptTerm->SizeTo(TermCols, TermRows);
    // Lets eventFilter see clicks and focus that land on the view.
    UserPromptTerm->installEventFilter(this);
    TermScrollBox->setWidget(UserPromptTerm);
    outer->addWidget(TermScrollBox, 1);

    auto* answer = new QHBoxLayout();
    answer->addWidget(new QLabel(QStringLiteral("Response:"), this));
    ResponseString = new QLineEdit(this);
    ResponseString->setObjectName(QStringLiteral("ResponseString"));
    ResponseString->setToolTip(QStringLiteral("Enter your response here."));
    answer->addWidget(ResponseString, 1);
    EnterResponseBtn = new QPushButton(QStringLiteral("Enter Response"), this);
    EnterResponseBtn->setObjectName(QStringLiteral("EnterResponseBtn"));
    EnterResponseBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    answer->addWidget(EnterResponseBtn);
    answer->addWidget(CancelBtn);
    outer->addLayout(answer);

    // Enter in the response box answers: the box does not take a line break.
    connect(ResponseString, &QLineEdit::returnPressed, this, [this] { EnterResponseBtnClick(); });
    connect(EnterResponseBtn, &QPushButton::clicked, this, [this] { EnterResponseBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(PrintServerBtn, &QToolButton::clicked, this, [this] { PrintServerBtnClick(); });
    setFocusProxy(ResponseString);
}

// The members are destroyed after this body but before the child widgets, so the view must let go
// of buffer_ here or it would keep a dangling pointer. buffer_ is declared after Emulator2 and
// therefore goes first, while the emulator attached to it still exists.
TUserPromptForm::~TUserPromptForm()
{
    if (UserPromptTerm) UserPromptTerm->SetBuffer(nullptr);
}

void TUserPromptForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void TUserPromptForm::FormShow()
{
    int left = 0, top = 0, width = 0, height = 0;
    // Opens at the browse form's corner while that form is in use, otherwise at the main window's;
    // the width and height are fetched but not applied.
    if (DataArrival.BrowseFormInUse) {
        BrowseFormRect(left, top, width, height);
        move(left, top);
    } else if (TGUIform* main = MainWindow()) {
        move(main->pos());
    }
    pf::Application().SetDefaultCursor();
    ResponseString->setFocus();
}

void TUserPromptForm::EnterResponseBtnClick()
{
    const std::string response = pf::ToCp1252(ResponseString->text());
    // A reference, so the assignments below change the shared state itself.
    int& state = DataArrival.ReportWindowState;
    // In state 7 "NO" sets state 8 and sends "n\r"; in another state the same text goes out as
    // "NO\r" and the state stays.
    if (state == 7 && OneOf(response, {"n", "N", "no", "No", "NO"})) {
        state = 8;
        Send("n\r");
    } else if (state == 7 && OneOf(response, {"y", "Y", "yes", "Yes", "YES"})) {
        state = 0;
        Send("y\r");
    } else {
        // An empty box still sends "\r", a bare Enter for the host.
        Send(response + "\r");
    }
    ResponseString->clear();
    ResponseString->setFocus();
}

void TUserPromptForm::CancelBtnClick()
{
    // Without a configured sequence the host gets nothing, but the main window is still told.
    if (!LogOn.CancelKeySequence.empty()) Send(LogOn.CancelKeySequence);
    if (TGUIform* main = MainWindow()) pf::Application().PostMessage(main, wm_UserPromptClosed);
}

void TUserPromptForm::UserPromptTermClick()
{
    ResponseString->setFocus();
}

bool TUserPromptForm::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: the base class's result is returned, so the view still handles
    // the click while typing goes to the response box.
    if (watched == UserPromptTerm &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn))
        UserPromptTermClick();
    return QWidget::eventFilter(watched, event);
}

// Passes the click to the main window's own action; without that window or action nothing happens.
void TUserPromptForm::ClockBtnClick()
{
    if (TGUIform* main = MainWindow(); main && main->ClockBtn) main->ClockBtn->trigger();
}

void TUserPromptForm::PrintServerBtnClick()
{
    if (TGUIform* main = MainWindow(); main && main->PrintServerBtn) main->PrintServerBtn->trigger();
}

void TUserPromptForm::WriteTerminal(const std::string& bytes)
{
    UserPromptTerm->Write(bytes);
}

// Closing asks the exit warning; the window stays unless the user chose to leave.
void TUserPromptForm::closeEvent(QCloseEvent* event)
{
    // The warning form is created once and then found again on later closes.
    TExitWarningForm* exitWarning = pf::Application().FindForm<TExitWarningForm>();
    if (!exitWarning) {
        exitWarning = new TExitWarningForm();
        pf::Application().AdoptForm(exitWarning);
    }
    pf::ShowModalForm(*exitWarning);
    // EmergencyExit carries the user's decision out of the modal warning; while it is false the
    // close is refused.
    if (!SessionState.EmergencyExit) {
        event->ignore();
        return;
    }
    event->accept();
    if (TGUIform* main = MainWindow()) main->close();
    // Deletion waits for the event loop, because this object is still handling its close event.
    deleteLater();
}

TUserPromptForm& FindOrCreateUserPromptForm()
{
    TUserPromptForm* form = pf::Application().FindForm<TUserPromptForm>();
    if (!form) {
        form = new TUserPromptForm();
        pf::Application().AdoptForm(form);
    }
    return *form;
}
