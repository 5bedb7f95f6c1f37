/*
 * Turns a dialog request into a modal result. A request is first finished (caption and buttons
 * filled in), then Run calls the before-dialog hook and passes it to the responder, to a fallback
 * answer when there are no widgets, or to a Qt form. The button table is the shared source for the
 * order, captions, results and default choice of the buttons, so the forms and the fallback agree.
 * Hook and responder are kept in function-local statics and apply to the whole program.
 */
#include "platform/app/dialogs.h"

#include "platform/app/application.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace pf {

namespace {

// The name becomes the push button's object name, so a button can be found without knowing its
// caption.
struct TButtonDef
{
    TMsgDlgBtn button;
    const char* caption;
    int result;
    const char* name;
};

// The classic order, captions and results of the box buttons.
constexpr TButtonDef kButtons[] = {
    {mbYes, "&Yes", mrYes, "Yes"},
    {mbNo, "&No", mrNo, "No"},
    {mbOK, "OK", mrOk, "OK"},
    {mbCancel, "Cancel", mrCancel, "Cancel"},
    {mbAbort, "&Abort", mrAbort, "Abort"},
    {mbRetry, "&Retry", mrRetry, "Retry"},
    {mbIgnore, "&Ignore", mrIgnore, "Ignore"},
    {mbAll, "&All", mrAll, "All"},
    {mbNoToAll, "N&o to All", mrNoToAll, "NoToAll"},
    {mbYesToAll, "Yes to &All", mrYesToAll, "YesToAll"},
    {mbHelp, "&Help", mrNone, "Help"},
};

// The sum of the eleven button flags, 1 + 2 + 4 and so on up to 1024; a new flag must be added
// here too, or EffectiveButtons drops it.
constexpr TMsgDlgButtons kAllButtons = 2047;

TDialogResponder& Responder()
{
    static TDialogResponder responder;
    return responder;
}

// Unknown bits go before the test for emptiness, so 2048 alone gives OK just as 0 does.
TMsgDlgButtons EffectiveButtons(TMsgDlgButtons buttons)
{
    buttons &= kAllButtons;
    return buttons ? buttons : TMsgDlgButtons(mbOK);
}

QString DefaultCaption(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::Warning: return QStringLiteral("Warning");
    case TMsgDlgType::Error: return QStringLiteral("Error");
    case TMsgDlgType::Information: return QStringLiteral("Information");
    case TMsgDlgType::Confirmation: return QStringLiteral("Confirmation");
    case TMsgDlgType::Custom: break;
    }
    // Custom has no caption of its own and ends here.
    return Application().Title();
}

// Works on a copy, so the caller's request stays as it was. An input query gets OK and Cancel
// whatever buttons it asked for, and its caption never depends on the type.
TDialogRequest Finished(const TDialogRequest& request)
{
    TDialogRequest r = request;
    if (r.caption.isEmpty())
        r.caption = r.kind == TDialogRequest::Kind::Message ? DefaultCaption(r.type) : Application().Title();
    r.buttons = r.kind == TDialogRequest::Kind::Message ? EffectiveButtons(r.buttons) : (mbOK | mbCancel);
    return r;
}

bool HaveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Moves the box once it is shown, when its frame (and so its real outer size) is known.
class TPlacedDialog : public QDialog
{
public:
    explicit TPlacedDialog(const TDialogRequest& request) : request_(request)
    {
        setWindowTitle(request.caption);
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        if (request.stayOnTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // Only the first show places the box; hiding and showing it again keeps the place it was
        // moved to.
        if (placed_) return;
        placed_ = true;
        const QRect frame = frameGeometry();
        // The box's own screen comes first, then the primary one; with no screen at all a fixed
        // area keeps the arithmetic in PlaceDialogBox meaningful.
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const TBoxPosition p = PlaceDialogBox(request_, frame.width(), frame.height(), area.x(), area.y(),
                                              area.width(), area.height());
        move(p.x, p.y);
    }

    // A copy, because placement happens on show, after the constructor and its argument are done
    // with.
    TDialogRequest request_;
    bool placed_ = false;
};

class TMessageForm : public TPlacedDialog
{
public:
    explicit TMessageForm(const TDialogRequest& request)
        : TPlacedDialog(request), escapeResult_(EscapeResult(request.buttons))
    {
        auto* layout = new QVBoxLayout(this);
        auto* body = new QHBoxLayout;
        layout->addLayout(body);
        // SP_CustomBase serves as the "no icon" mark that IconOf returns for Custom boxes.
        if (const auto icon = IconOf(request.type); icon != QStyle::SP_CustomBase) {
            auto* iconLabel = new QLabel(this);
            const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
            iconLabel->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
            iconLabel->setAlignment(Qt::AlignTop);
            body->addWidget(iconLabel);
        }
        auto* text = new QLabel(request.text, this);
        text->setObjectName(QStringLiteral("text"));
        // Keeps Qt from guessing at rich text: a message holding "<b>" shows those characters.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        body->addWidget(text, 1);

        auto* row = new QHBoxLayout;
        layout->addLayout(row);
        row->addStretch(1);
        const TMsgDlgBtn defaultButton = DefaultButton(request.buttons);
        // Walking the table instead of the request's bits gives the classic order: a request for
        // Cancel and Yes shows Yes first.
        for (const auto& def : kButtons) {
            if (!(request.buttons & def.button)) continue;
            auto* button = new QPushButton(QString::fromLatin1(def.caption), this);
            button->setObjectName(QString::fromLatin1(def.name));
            row->addWidget(button);
            if (def.button == defaultButton) {
                button->setDefault(true);
                button->setFocus();
            }
            // Help has no help system behind it here; like the classic box it does not close.
            if (def.result != mrNone) {
                const int result = def.result;
                connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
            }
        }
        row->addStretch(1);
        setSizeGripEnabled(false);
        // Ties the box to its layout's size hint, so the user cannot resize it.
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    // QDialog's own reject would end with 0, which is mrNone here. The window's close button
    // arrives through this method as well, so it gives mrCancel even in a box without a Cancel
    // button.
    void reject() override { done(mrCancel); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Escape must be caught before QDialog sees it, since QDialog would call reject and give
        // mrCancel; a Yes/No box has to give mrNo.
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            done(escapeResult_);
            return;
        }
        QDialog::keyPressEvent(e);
    }

private:
    static QStyle::StandardPixmap IconOf(TMsgDlgType type)
    {
        switch (type) {
        case TMsgDlgType::Warning: return QStyle::SP_MessageBoxWarning;
        case TMsgDlgType::Error: return QStyle::SP_MessageBoxCritical;
        case TMsgDlgType::Information: return QStyle::SP_MessageBoxInformation;
        case TMsgDlgType::Confirmation: return QStyle::SP_MessageBoxQuestion;
        case TMsgDlgType::Custom: break;
        }
        return QStyle::SP_CustomBase;
    }

    // Worked out once from the request's buttons by EscapeResult; used for the Escape key only,
    // not for closing the window.
    int escapeResult_;
};

class TInputForm : public TPlacedDialog
{
public:
    explicit TInputForm(const TDialogRequest& request) : TPlacedDialog(request)
    {
        auto* layout = new QVBoxLayout(this);
        auto* prompt = new QLabel(request.prompt, this);
        prompt->setTextFormat(Qt::PlainText);
        layout->addWidget(prompt);
        edit_ = new QLineEdit(request.value, this);
        edit_->setObjectName(QStringLiteral("value"));
        edit_->setMinimumWidth(240);
        // With the whole initial value selected, the first character typed replaces it.
        edit_->selectAll();
        // With a buddy set, an ampersand in the prompt marks a shortcut that moves the focus to
        // the edit line.
        prompt->setBuddy(edit_);
        layout->addWidget(edit_);
        auto* buttons = new QDialogButtonBox(this);
        auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("OK"));
        ok->setDefault(true);
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
            ->setObjectName(QStringLiteral("Cancel"));
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(mrOk); });
        connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(mrCancel); });
        layout->addWidget(buttons);
        edit_->setFocus();
    }

    // As in the message form, Escape and the window's close button end with mrCancel and not with
    // QDialog's 0.
    void reject() override { done(mrCancel); }
    QString Value() const { return edit_->text(); }

private:
    QLineEdit* edit_ = nullptr;
};

std::function<void()>& BeforeDialogHook()
{
    static std::function<void()> hook;
    return hook;
}

// Runs a finished request: the responder when one is installed, else the real box.
int Run(const TDialogRequest& r, QString* inputValue)
{
    // The hook comes before the responder, so it runs in headless runs too. Both are called
    // through copies, so either may replace itself while it runs.
    if (const std::function<void()> hook = BeforeDialogHook()) hook();
    if (TDialogResponder responder = Responder()) return responder(r, inputValue);
    if (!HaveWidgets()) {
        qWarning("no widgets to show \"%s\": %s", qPrintable(r.caption), qPrintable(r.text));
        // Nobody can answer here, so a message gets its default button's result (a Yes/No box
        // gives mrYes), while an input query counts as cancelled and its value stays unchanged.
        return r.kind == TDialogRequest::Kind::Message ? ModalResultOf(DefaultButton(r.buttons)) : mrCancel;
    }
    if (r.kind == TDialogRequest::Kind::InputQuery) {
        TInputForm form(r);
        const int result = form.exec();
        // The typed text is handed over on OK alone.
        if (result == mrOk && inputValue) *inputValue = form.Value();
        return result;
    }
    TMessageForm form(r);
    return form.exec();
}

}  // namespace

int ShowMessageDialog(const TDialogRequest& request)
{
    const TDialogRequest r = Finished(request);
    // An input query sent this way yields only its modal result: the edited text ends in this
    // local. Use InputQuery to get the text.
    QString value = r.value;
    return Run(r, r.kind == TDialogRequest::Kind::InputQuery ? &value : nullptr);
}

void ShowMessage(const QString& text)
{
    TDialogRequest r;
    r.text = text;
    ShowMessageDialog(r);
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    TDialogRequest request;
    request.kind = TDialogRequest::Kind::InputQuery;
    request.caption = caption;
    request.prompt = prompt;
    request.value = value;
    const TDialogRequest r = Finished(request);
    // Run edits a copy, so a responder that changes the value and then answers with something
    // other than mrOk leaves the caller's value alone.
    QString edited = value;
    if (Run(r, &edited) != mrOk) return false;
    value = edited;
    return true;
}

void SetBeforeDialogHook(std::function<void()> hook)
{
    BeforeDialogHook() = std::move(hook);
}

void SetDialogResponder(TDialogResponder responder)
{
    Responder() = std::move(responder);
}

TDialogResponder CurrentDialogResponder()
{
    // Returned as a copy, so a caller can keep it, install another responder and put the first one
    // back later.
    return Responder();
}

TMsgDlgBtn DefaultButton(TMsgDlgButtons buttons)
{
    buttons = EffectiveButtons(buttons);
    if (buttons & mbOK) return mbOK;
    if (buttons & mbYes) return mbYes;
    // Reached when neither OK nor Yes is present: for Retry and Cancel the table gives Cancel,
    // which stands before Retry.
    for (const auto& def : kButtons)
        if (buttons & def.button) return def.button;
    // EffectiveButtons leaves at least one flag of the table set, so the loop above finds a button
    // first.
    return mbOK;
}

int EscapeResult(TMsgDlgButtons buttons)
{
    buttons = EffectiveButtons(buttons);
    if (buttons & mbCancel) return mrCancel;
    if (buttons & mbNo) return mrNo;
    if (buttons & mbOK) return mrOk;
    // An Abort/Retry/Ignore box ends here, so its callers must be ready for mrCancel although no
    // such button is shown.
    return mrCancel;
}

// Expects a single flag; a combination equals no row of the table and gives mrNone.
int ModalResultOf(TMsgDlgBtn button)
{
    for (const auto& def : kButtons)
        if (def.button == button) return def.result;
    return mrNone;
}

// A 300 by 100 box on a 1024 by 768 area at 0,0 is centred at 362,334. With right = 1000 and
// bottom = -1 it goes to 700,334, and left and top are ignored. A box wider than the area gets a
// negative offset and starts left of it; nothing is clamped.
TBoxPosition PlaceDialogBox(const TDialogRequest& r, int width, int height, int screenLeft, int screenTop,
                            int screenWidth, int screenHeight)
{
    const int centreX = screenLeft + (screenWidth - width) / 2;
    const int centreY = screenTop + (screenHeight - height) / 2;
    if (r.right >= 0 || r.bottom >= 0)
        return {r.right >= 0 ? r.right - width : centreX, r.bottom >= 0 ? r.bottom - height : centreY};
    return {r.left >= 0 ? r.left : centreX, r.top >= 0 ? r.top : centreY};
}

}  // namespace pf
