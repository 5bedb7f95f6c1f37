#include "hostcmd/dynamic_msg_form.h"

#include "services/not_yet_built.h"

#include <QPushButton>

TdynamicMsgForm::TdynamicMsgForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dynamicMsgForm"));
    resize(360, 105);
    for (int n = 1; n <= 4; ++n) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Button%1").arg(n));
        b->setAutoDefault(false);
        b->setGeometry(10 + (n - 1) * 85, 65, 75, 25);
        connect(b, &QPushButton::clicked, this, [this, n] { ButtonClick(n); });
        buttons_[n] = b;
    }
}

QPushButton* TdynamicMsgForm::Button(int n) const
{
    return n >= 1 && n <= 4 ? buttons_[n] : nullptr;
}

void TdynamicMsgForm::ButtonClick(int)
{
    NotYetBuilt("TdynamicMsgForm.ButtonClick");
}
