/*
 * Shows and edits a date in a Qt date edit whose smallest date, 01/01/0100, means "no date" and
 * displays as blank text. Text coming in passes through ParseDateText and text going out through
 * DateText, and both treat that smallest date as no real date. Every setter ends in setDate, so
 * one dateChanged connection is enough to raise Changed. A choice in the calendar arrives through
 * Accept, while the event filters on the pop-up window and the line edit supply the click signals.
 */
#include "platform/widgets/date_edit.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextCharFormat>

#include <algorithm>
#include <cstdio>

namespace pf {

namespace {

// The control's smallest date stands for "no date" and is shown as the blank text.
const QDate kBlankDate(100, 1, 1);

// Strips byte 32 only, so a tab stays in the part and Digits then refuses it. A part of nothing
// but blanks becomes "".
std::string TrimBlanks(const std::string& s)
{
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The length limit is checked first, so with at most four digits the sum cannot overflow. On a
// false return `value` may hold a partial number and must not be used.
bool Digits(const std::string& s, size_t minLength, size_t maxLength, int& value)
{
    if (s.size() < minLength || s.size() > maxLength) return false;
    value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

// Both outputs are reset first, so after a refusal `date` is invalid and `blank` is false. "
// 3/5/2024" splits into "3", "5" and "2024" and gives March 5; "3/5/24" fails on the length of the
// year.
bool ParseDateText(const std::string& text, QDate& date, bool& blank)
{
    date = QDate();
    blank = false;
    const size_t first = text.find('/');
    const size_t second = first == std::string::npos ? first : text.find('/', first + 1);
    if (second == std::string::npos || text.find('/', second + 1) != std::string::npos) return false;
    const std::string month = TrimBlanks(text.substr(0, first));
    const std::string day = TrimBlanks(text.substr(first + 1, second - first - 1));
    const std::string year = TrimBlanks(text.substr(second + 1));
    // All three parts must be empty: "  /  /    " is blank, but "3/  /2024" goes on to Digits and
    // is refused.
    if (month.empty() && day.empty() && year.empty()) {
        blank = true;
        return true;
    }
    int m = 0, d = 0, y = 0;
    if (!Digits(month, 1, 2, m) || !Digits(day, 1, 2, d) || !Digits(year, 4, 4, y)) return false;
    const QDate candidate(y, m, d);
    // isValid refuses days such as 02/30. 01/01/0100 is refused as well, since it would read back
    // as blank; 01/02/0100 is the earliest date that passes.
    if (!candidate.isValid() || candidate <= kBlankDate) return false;
    date = candidate;
    return true;
}

std::string DateText(const QDate& date)
{
    if (!date.isValid() || date <= kBlankDate) return kBlankDateText;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", date.month(), date.day(), date.year());
    return buffer;
}

// The order matters: the minimum date must be set for the special text to appear at it, and the
// calendar pop-up must be switched on before Calendar() has a widget to return.
TDateEdit::TDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat("MM/dd/yyyy");
    setMinimumDate(kBlankDate);
    setSpecialValueText(QString::fromLatin1(kBlankDateText));
    setCalendarPopup(true);
    setDate(kBlankDate);
    QCalendarWidget* calendar = Calendar();
    calendar->setFirstDayOfWeek(Qt::Sunday);
    QTextCharFormat weekend = calendar->weekdayTextFormat(Qt::Saturday);
    weekend.setForeground(Qt::red);
    QTextCharFormat weekday = calendar->weekdayTextFormat(Qt::Wednesday);
    weekday.setForeground(palette().color(QPalette::Text));
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d) {
        const auto day = static_cast<Qt::DayOfWeek>(d);
        calendar->setWeekdayTextFormat(day, day == Qt::Saturday || day == Qt::Sunday ? weekend : weekday);
    }
    connect(this, &QDateEdit::dateChanged, this, &TDateEdit::Changed);
    connect(calendar, &QCalendarWidget::clicked, this, &TDateEdit::Accept);
    connect(calendar, &QCalendarWidget::activated, this, &TDateEdit::Accept);
    if (QWidget* popup = calendar->window(); popup && popup != calendar) popup->installEventFilter(this);
    lineEdit()->installEventFilter(this);
}

QCalendarWidget* TDateEdit::Calendar() const
{
    return calendarWidget();
}

bool TDateEdit::OpenCalendar()
{
    if (CalendarOpen()) return true;
    // The control's own press handling opens the calendar when the press lands on its button, which
    // takes the right end of the control.
    const QPointF at(width() - 5, std::min(5, height() / 2));
    const QPointF global = mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    if (CalendarOpen()) return true;
    // The release is sent only when the press left the calendar closed, so it cannot disturb one
    // that has just opened.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
    return CalendarOpen();
}

// A calendar sharing the control's own top-level window does not count, or a visible form would
// pass for an open calendar.
bool TDateEdit::CalendarOpen() const
{
    const QWidget* popup = Calendar() ? Calendar()->window() : nullptr;
    return popup && popup != window() && popup->isVisible();
}

void TDateEdit::CloseCalendar()
{
    if (CalendarOpen()) Calendar()->window()->hide();
}

std::string TDateEdit::Text() const
{
    return Blank() ? std::string(kBlankDateText) : DateText(date());
}

// Parsing goes into a local date, so refused text leaves the control alone. Accepted text is
// normalised: "3/5/2024" reads back as "03/05/2024".
bool TDateEdit::SetText(const std::string& text)
{
    QDate d;
    bool blank = false;
    if (!ParseDateText(text, d, blank)) return false;
    if (blank)
        Clear();
    else
        setDate(d);
    return true;
}

bool TDateEdit::SetTextQuietly(const std::string& text)
{
    const QSignalBlocker blocker(this);
    return SetText(text);
}

bool TDateEdit::Blank() const
{
    return date() <= kBlankDate;
}

void TDateEdit::Clear()
{
    setDate(kBlankDate);
}

QDate TDateEdit::Date() const
{
    return Blank() ? QDate() : date();
}

void TDateEdit::SetDate(const QDate& d)
{
    if (d.isValid() && d > kBlankDate)
        setDate(d);
    else
        Clear();
}

void TDateEdit::SetKeyHandlers(TKeyHandlers handlers)
{
    SetControlKeyHandlers(this, std::move(handlers));
}

// DateAccepted is sent even when the chosen day is already shown, a case in which Changed stays
// silent.
void TDateEdit::Accept(const QDate& d)
{
    if (!d.isValid()) return;
    if (date() != d) setDate(d);
    emit DateAccepted(d);
}

// The base class runs first, so that selectAll has the last word on the selection. Coming back
// from a pop-up or another window leaves the selection as it was.
void TDateEdit::focusInEvent(QFocusEvent* event)
{
    QDateEdit::focusInEvent(event);
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    if (AutoSelect) selectAll();
    emit Entered();
}

void TDateEdit::focusOutEvent(QFocusEvent* event)
{
    QDateEdit::focusOutEvent(event);
    // While the calendar is open it holds the focus; the focus comes back when it closes.
    const QWidget* popup = Calendar()->window();
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason &&
        !(popup && popup != this && popup->isVisible()))
        emit Exited();
}

bool TDateEdit::focusNextPrevChild(bool next)
{
    // A focused date edit being hidden must hand the focus on, not step to its next date section.
    if (!isVisible()) return QWidget::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

bool TDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    // The trigger is the pop-up window being shown, so OpenCalendar raises ButtonClicked too.
    if (event->type() == QEvent::Show && watched == Calendar()->window()) emit ButtonClicked();
    if (event->type() == QEvent::MouseButtonRelease && watched == lineEdit() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        emit Clicked();
    return QDateEdit::eventFilter(watched, event);
}

}  // namespace pf
