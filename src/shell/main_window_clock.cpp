// The main window's date and clock edits, which the idle machine keeps current.
#include "platform/text/qt_text.h"
#include "services/gui_form.h"

#include <QLineEdit>

void TGUIform::SetDateAndClockEdits(const std::string& date, const std::string& time)
{
    if (DateEdit) DateEdit->setText(pf::FromCp1252(date));
    if (ClockEdit) ClockEdit->setText(pf::FromCp1252(time));
}
