/*
 * Shows the host's tunnel messages in one modal window that is made on first use and kept.
 * PrepareModalTextMsgForm fills and places it from DataTunnel; ShowPendingModalText takes the
 * pending flag and opens the window once the application is active. OK sends the reply, if one is
 * due, and then closes it.
 */
#include "hostcmd/modal_text_form.h"

#include "dataentry/build/data_entry_form.h"
#include "hostcmd/data_tunnel_internal.h"
#include "navigation/browse_form.h"
#include "platform/app/application.h"
#include "platform/app/modal_forms.h"
#include "services/gui_form.h"
#include "services/logging.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Turns null by itself when the window is destroyed elsewhere, so that the next use makes a new
// one instead of following a dead pointer.
QPointer<TModalTextMsgForm> ModalTextMsgForm;

int Round(double v)
{
    return static_cast<int>(std::nearbyint(v));  // halves to the even neighbour
}

QWidget* VisibleBrowseForm()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TBrowseForm*>(w) && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

TModalTextMsgForm::TModalTextMsgForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModalTextMsgForm"));
    setWindowTitle(QStringLiteral("Message"));
    auto* layout = new QVBoxLayout(this);
    MsgLabel = new QLabel(this);
    MsgLabel->setObjectName(QStringLiteral("MsgLabel"));
    MsgLabel->setWordWrap(true);
    MsgLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(MsgLabel, 1);
    auto* panel = new QHBoxLayout();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    panel->addStretch();
    panel->addWidget(OKBtn);
    panel->addStretch();
    layout->addLayout(panel);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
}

void TModalTextMsgForm::OKBtnClick()
{
    if (DataTunnel.ModalTextReplyPending)
        if (TGUIform* f = TunnelForm()) f->OutputString("\r");
    accept();
}

TModalTextMsgForm* FindOrCreateModalTextMsgForm()
{
    if (!ModalTextMsgForm) {
        ModalTextMsgForm = new TModalTextMsgForm();
        pf::Application().AdoptForm(ModalTextMsgForm);
    }
    return ModalTextMsgForm;
}

void PrepareModalTextMsgForm()
{
    const TDataTunnelState& t = DataTunnel;
    TModalTextMsgForm* w = FindOrCreateModalTextMsgForm();
    // Without a full size in the message the window keeps the one it has, which may come from the
    // message before.
    if (t.ModalHeight > 0 && t.ModalWidth > 0) w->resize(t.ModalWidth, t.ModalHeight);
    w->setWindowTitle(QString::fromLatin1(t.ModalCaption.c_str()));
    w->MsgLabel->setText(QString::fromLatin1(t.ModalText.c_str()));
    QWidget* over = nullptr;
    // The data-entry form goes before a browse form; with neither visible, the place is worked out
    // from the screen size.
    if (TDataEntryForm* de = DataEntryForm(); de && de->isVisible()) over = de;
    if (!over) over = VisibleBrowseForm();
    TGUIform* main = TunnelForm();
    const int mainTop = main ? main->y() : 0;
    const int mainLeft = main ? main->x() : 0;
    int top = 0, left = 0;
    if (t.ModalSized) {
        if (over) {
            // Centred on the form beneath: with that form at y 100 and 600 high, a window 200 high
            // goes to 100 + 200 = 300.
            top = over->y() + Round((over->height() - w->height()) / 2.0);
            left = over->x() + Round((over->width() - w->width()) / 2.0);
        } else {
            top = mainTop + Round((pf::Application().ScreenHeight() - w->height()) / 2.0);
            left = mainLeft + Round((pf::Application().ScreenWidth() - w->width()) / 2.0);
        }
    } else {
        const int h = over ? over->height() : pf::Application().ScreenHeight();
        const int wd = over ? over->width() : pf::Application().ScreenWidth();
        // Here only the size comes from the form beneath, while the origin is the main window's:
        // main window at y 50, form 600 high, message 200 high gives 250.
        top = mainTop + Round((h - w->height()) / 2.0);
        left = mainLeft + Round((wd - w->width()) / 2.0);
    }
    w->move(left, top);
}

void ShowPendingModalText()
{
    TDataTunnelState& t = DataTunnel;
    // While the application is inactive the flag stays set, so a later call shows the message.
    if (!t.ModalTextPending || !pf::Application().Active()) return;
    // Cleared before the modal showing, so that a call made while the window is open does not take
    // the same message again.
    t.ModalTextPending = false;
    TModalTextMsgForm* w = FindOrCreateModalTextMsgForm();
    if (w->isVisible()) {
        toLog("Error-ModalTextMsgFormAlreadyVisible");
        return;
    }
    pf::ShowModalForm(*w);
}
