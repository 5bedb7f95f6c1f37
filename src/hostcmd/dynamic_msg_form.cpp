/*
 * Offers four buttons and sends the chosen one's answer to the host through the main window. A
 * button's number, 1 to 4, indexes both buttons_ and the answer table, whose entry 0 only keeps
 * the numbering aligned.
 */
#include "hostcmd/dynamic_msg_form.h"

#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "services/gui_form.h"
#include "services/records/families.h"

#include <QPushButton>

TdynamicMsgForm::TdynamicMsgForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dynamicMsgForm"));
    resize(360, 105);
    for (int n = 1; n <= 4; ++n) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Button%1").arg(n));
        b->setAutoDefault(false);
        // A step of 85 puts the buttons at x = 10, 95, 180 and 265; the last ends at 340, inside
        // the width of 360.
        b->setGeometry(10 + (n - 1) * 85, 65, 75, 25);
        connect(b, &QPushButton::clicked, this, [this, n] { ButtonClick(n); });
        buttons_[n] = b;
    }
}

QPushButton* TdynamicMsgForm::Button(int n) const
{
    return n >= 1 && n <= 4 ? buttons_[n] : nullptr;
}

// Foreground, Background, Debug and Cancel answer with the letter the host's prompt marks; only the
// Brenik family's report menu asks it.
void TdynamicMsgForm::ButtonClick(int n)
{
    static const char* const Answers[] = {"", "F\r", "B\r", "D\r", "C\r"};
    // With the family switch off, a click neither sends anything nor closes the dialog.
    if (n < 1 || n > 4 || !Families.BrenikSwitch) return;
    if (TGUIform* gui = pf::Application().FindForm<TGUIform>()) gui->OutputString(Answers[n]);
    done(pf::mrOk);
}
