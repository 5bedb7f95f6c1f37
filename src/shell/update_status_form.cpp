/*
 * Builds the update progress window in code: a status text above a progress bar, with an OK button
 * that starts hidden. Pressing OK closes the dialog and then tells the application to terminate.
 */
#include "shell/update_status_form.h"

#include "platform/app/application.h"
#include "platform/app/dialogs.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TUpdateStatusForm* UpdateStatusForm = nullptr;

// The label, bar and button are children of the dialog, so Qt deletes them with it and the
// pointers to them are not to be freed separately.
TUpdateStatusForm::TUpdateStatusForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("UpdateStatusForm"));
    setWindowTitle(QStringLiteral("Update Status"));
    theStatus = new QLabel(this);
    theStatus->setObjectName(QStringLiteral("theStatus"));
    theStatus->setAlignment(Qt::AlignCenter);
    theStatus->setWordWrap(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    OKbtn = new QPushButton(QStringLiteral("OK"), this);
    OKbtn->setObjectName(QStringLiteral("OKbtn"));
    OKbtn->setDefault(true);
    OKbtn->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(theStatus);
    layout->addWidget(ProgressBar1);
    layout->addWidget(OKbtn, 0, Qt::AlignHCenter);
    resize(360, 120);
    connect(OKbtn, &QPushButton::clicked, this, [this] { OKbtnClick(); });
}

TUpdateStatusForm::~TUpdateStatusForm()
{
    // The comparison matters when a second instance exists: destroying one that the variable does
    // not point to leaves the variable alone.
    if (UpdateStatusForm == this) UpdateStatusForm = nullptr;
}

void TUpdateStatusForm::OKbtnClick()
{
    done(pf::mrOk);
    pf::Application().Terminate();
}
