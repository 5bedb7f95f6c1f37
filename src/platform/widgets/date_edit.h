// A date edit with a calendar pop-up: the text is always MM/DD/YYYY (two-digit month and day, four-digit
// year), or blanks in that shape ("  /  /    ") for no date. The calendar's weeks start on Sunday and
// Saturday and Sunday are its weekend days.
//
// Events, as signals of the control (a QSignalBlocker on the control holds every one of them back):
//  - Changed: the date changed, by the user or by code (SetText, SetDate, Clear); the Quietly setter
//    changes it without one.
//  - DateAccepted(date): the user chose a date in the calendar (a click on a day, or Enter); sent after
//    the control shows that date.
//  - Clicked: a mouse click in the edit part. ButtonClicked: the calendar was opened by the user.
//  - Entered, Exited: the control got or lost the keyboard focus, also when code moves the focus or hides
//    the control; not when its own calendar or another window takes the focus for a while.
// Key events go through the key-event path of platform/app/key_events.h (SetKeyHandlers).
#pragma once

#include "platform/app/key_events.h"

#include <QDateEdit>

#include <string>

class QCalendarWidget;

namespace pf {

// The date a MM/DD/YYYY text names. Blanks around the digits of a part are allowed (" 3/15/2024"); a
// text of only blanks and slashes is no date (valid, blank). False for anything else: other separators,
// a year of other than four digits, a month or day out of range.
bool ParseDateText(const std::string& text, QDate& date, bool& blank);
// MM/DD/YYYY of a date; the blank text for an invalid one.
std::string DateText(const QDate& date);
inline constexpr const char* kBlankDateText = "  /  /    ";

class TDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    std::string Text() const;
    // False, changing nothing, for a text ParseDateText refuses.
    bool SetText(const std::string& text);
    bool SetTextQuietly(const std::string& text);
    bool Blank() const;
    void Clear();
    // The date shown; invalid while blank.
    QDate Date() const;
    void SetDate(const QDate& date);

    // All the text is selected when the control gets the focus.
    bool AutoSelect = true;
    int Tag = 0;

    QCalendarWidget* Calendar() const;
    // Opens the calendar as a click on the control's calendar button does; false when it did not open.
    bool OpenCalendar();
    bool CalendarOpen() const;
    void CloseCalendar();
    void SetKeyHandlers(TKeyHandlers handlers);

signals:
    void Changed();
    void DateAccepted(const QDate& date);
    void Clicked();
    void ButtonClicked();
    void Entered();
    void Exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Accept(const QDate& date);
};

}  // namespace pf
