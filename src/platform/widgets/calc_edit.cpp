/*
 * A line edit is joined here to a small calculator state machine and the pop-up that drives it.
 * Opening the pop-up restarts the calculator from the edit's text; button clicks and filtered key
 * presses then both pass through CalculatorKey, which feeds the calculator and refreshes the
 * display label. The edit's own text stays untouched until a result is accepted, so cancelling
 * only has to hide the pop-up. Text crosses between Qt and the byte strings through the Cp1252
 * conversions.
 */
#include "platform/widgets/calc_edit.h"

#include "platform/text/qt_text.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pf {

std::string CalcNumberText(double value)
{
    if (value == 0) return "0";  // also -0
    char buffer[64];
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3". From 1e15
    // up, and below 0.0001, %g switches to an exponent, as in "1e+15".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

void TCalculator::Clear()
{
    display_ = "0";
    accumulator_ = 0;
    pending_ = 0;
    fresh_ = true;
    error_ = false;
}

void TCalculator::Start(const std::string& number)
{
    Clear();
    const char* begin = number.c_str();
    while (*begin == ' ')
        ++begin;
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    while (end && *end == ' ')
        ++end;
    // The whole text must be one finite number, blanks around it aside; "12 kg", "inf" and empty
    // text leave the "0" set by Clear. fresh_ stays true, so a first digit replaces the number
    // while an operator works on it.
    if (end != begin && end && *end == 0 && std::isfinite(v)) display_ = CalcNumberText(v);
}

double TCalculator::Value() const
{
    return std::strtod(display_.c_str(), nullptr);
}

// Combines accumulator_ with the displayed number and shows the result. The accumulator keeps full
// precision and only the display is rounded, so 1 / 3 * 3 gives 1 when keyed as one chain.
void TCalculator::Apply()
{
    const double v = Value();
    switch (pending_) {
    case '+': accumulator_ += v; break;
    case '-': accumulator_ -= v; break;
    case '*': accumulator_ *= v; break;
    case '/':
        // Also catches a typed "-0", since negative zero compares equal to 0.
        if (v == 0) {
            error_ = true;
            display_ = "Error";
            pending_ = 0;
            fresh_ = true;
            return;
        }
        accumulator_ /= v;
        break;
    default: accumulator_ = v; break;
    }
    display_ = CalcNumberText(accumulator_);
}

void TCalculator::Press(char key)
{
    // After an error only clear, a digit or the point gets through; the other keys would work on
    // the text "Error".
    if (error_ && key != 'C' && !((key >= '0' && key <= '9') || key == '.')) return;
    if ((key >= '0' && key <= '9') || key == '.') {
        if (error_) Clear();
        if (fresh_) {
            display_ = key == '.' ? "0." : std::string(1, key);
            fresh_ = false;
            return;
        }
        if (key == '.' && display_.find('.') != std::string::npos) return;
        // The limit counts the sign and the point as well as the digits.
        if (display_.size() >= 20) return;
        // A lone zero is replaced, not extended, so 0 then 7 shows "7" and not "07".
        if (display_ == "0" && key != '.')
            display_ = std::string(1, key);
        else if (display_ == "-0" && key != '.')
            display_ = "-" + std::string(1, key);
        else
            display_ += key;
        return;
    }
    switch (key) {
    case '+':
    case '-':
    case '*':
    case '/':
        // An operator right after another one only replaces it, because fresh_ says no second
        // number was typed. With 2 + 3 * 4 =, the '*' first applies the '+' and shows 5, and the
        // result is 20.
        if (pending_ && !fresh_)
            Apply();
        else if (!pending_)
            accumulator_ = Value();
        // Leaves pending_ at 0 after a division by zero, so the failed chain is not carried on.
        if (error_) return;
        pending_ = key;
        fresh_ = true;
        return;
    case '=':
        // Unlike the operators, this does not look at fresh_: 5 + = adds the displayed 5 to itself
        // and gives 10.
        if (pending_) Apply();
        pending_ = 0;
        fresh_ = true;
        return;
    case 'C': Clear(); return;
    case 'B':
        // Only a number being typed can be shortened, not a result or the number the calculator
        // started from.
        if (fresh_) return;
        display_.pop_back();
        if (display_.empty() || display_ == "-") display_ = "0";
        return;
    case 'N':
        if (display_ == "0") return;
        display_ = display_[0] == '-' ? display_.substr(1) : "-" + display_;
        return;
    default: return;
    }
}

TCalcEdit::TCalcEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight);
    // Changed rides on textChanged, so setting a text equal to the current one raises nothing.
    connect(this, &QLineEdit::textChanged, this, [this] { emit Changed(); });

    auto* button = new QToolButton(this);
    button->setObjectName("CalcButton");
    button->setText(QStringLiteral("="));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    connect(button, &QToolButton::clicked, this, [this] { OpenCalculator(); });
    button_ = button;

    popup_ = new QFrame(this, Qt::Popup);
    popup_->setObjectName("CalcPopup");
    popup_->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(2, 2, 2, 2);
    display_ = new QLabel(popup_);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setFrameShape(QFrame::Panel);
    display_->setFrameShadow(QFrame::Sunken);
    layout->addWidget(display_);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // Each character is both the key code passed to CalculatorKey and, except for B and N, the
    // caption. The blank in the last row is skipped because '=' spans two columns.
    const char* rows[5] = {"CBN/", "789*", "456-", "123+", "0.= "};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) {
            const char key = rows[r][c];
            if (key == ' ') continue;
            QString caption = QString(QLatin1Char(key));
            if (key == 'B') caption = QStringLiteral("<-");
            if (key == 'N') caption = QStringLiteral("+/-");
            auto* b = new QPushButton(caption, popup_);
            b->setObjectName(QStringLiteral("CalcKey_%1").arg(static_cast<int>(static_cast<unsigned char>(key))));
            // Without this a clicked button could take the focus from the pop-up, whose key
            // presses the event filter depends on.
            b->setFocusPolicy(Qt::NoFocus);
            b->setFixedSize(32, 24);
            // key is captured by value, as the loop variable is gone by the time a click arrives.
            connect(b, &QPushButton::clicked, this, [this, key] { CalculatorKey(key); });
            grid->addWidget(b, r, c, 1, key == '=' ? 2 : 1);
        }
    layout->addLayout(grid);
    popup_->installEventFilter(this);
}

std::string TCalcEdit::Text() const
{
    return ToCp1252(text());
}

void TCalcEdit::SetText(const std::string& text)
{
    setText(FromCp1252(text));
}

void TCalcEdit::SetTextQuietly(const std::string& text)
{
    // Blocks every signal of the control, so textChanged is held back and Changed with it.
    const QSignalBlocker blocker(this);
    SetText(text);
}

void TCalcEdit::OpenCalculator()
{
    // Each opening starts afresh, so no pending operation or error survives from the last time.
    calc_.Start(Text());
    ShowDisplay();
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    // Shown before it takes the focus, so focusOutEvent finds the pop-up visible and does not emit
    // Exited.
    popup_->show();
    popup_->setFocus(Qt::PopupFocusReason);
}

bool TCalcEdit::CalculatorOpen() const
{
    return popup_->isVisible();
}

void TCalcEdit::CalculatorKey(char key)
{
    if (key == '=' && !calc_.Error()) {
        calc_.Press('=');
        // A division by zero stays on the display; only a result goes into the edit.
        if (!calc_.Error()) {
            AcceptCalculator();
            return;
        }
    }
    // After a failed '=' this presses it a second time, which the calculator ignores in its error
    // state; ShowDisplay then brings up "Error".
    calc_.Press(key);
    ShowDisplay();
}

void TCalcEdit::AcceptCalculator()
{
    // Takes the display as it stands, without applying a pending operation; in the error state the
    // edit keeps its text.
    const std::string result = calc_.Error() ? Text() : calc_.Display();
    popup_->hide();
    // The pop-up is already hidden here, so a Changed handler sees CalculatorOpen() as false. The
    // text can change without any arithmetic: "007" comes back as "7".
    if (result != Text()) SetText(result);
}

void TCalcEdit::CancelCalculator()
{
    popup_->hide();
}

void TCalcEdit::ShowDisplay()
{
    display_->setText(FromCp1252(calc_.Display()));
}

void TCalcEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Returning from the pop-up or from another window is not a new entry, so these two reasons
    // stay silent.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        emit Entered();
}

void TCalcEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // While the calculator is open it holds the focus; the focus comes back when it closes.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason &&
        !popup_->isVisible())
        emit Exited();
}

void TCalcEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const int side = height();
    button_->setGeometry(width() - side, 0, side, side);
    // Reserves the width of the square button so that right-aligned digits do not run beneath it.
    setTextMargins(0, 0, side, 0);
}

bool TCalcEdit::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows the key; keys not handled here go on to the pop-up itself.
    if (watched == popup_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape: CancelCalculator(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: CalculatorKey('='); return true;
        case Qt::Key_Backspace: CalculatorKey('B'); return true;
        case Qt::Key_Delete: CalculatorKey('C'); return true;
        default: break;
        }
        const QString text = key->text();
        if (text.size() == 1) {
            // toLatin1 gives 0 for characters outside Latin-1, which matches no key below.
            const char c = text[0].toLatin1();
            if ((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == '*' || c == '/' || c == '=') {
                CalculatorKey(c);
                return true;
            }
            // A comma counts as the decimal point, for keyboards whose number pad types one.
            if (c == ',') {
                CalculatorKey('.');
                return true;
            }
        }
    }
    return QLineEdit::eventFilter(watched, event);
}

}  // namespace pf
