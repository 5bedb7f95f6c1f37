#include "hostcmd/progress_form.h"

#include "hostcmd/window_commands.h"
#include "platform/app/application.h"
#include "platform/text/qt_text.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TProgBar1Form::TProgBar1Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("ProgBar1Form");
    setWindowTitle("Progress...");
    auto* layout = new QVBoxLayout(this);
    CaptionLabel = new QLabel(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    layout->addWidget(CaptionLabel);
    layout->addWidget(ProgressBar1);
    resize(320, 80);
}

namespace {

TProgBar1Form* ProgressForm()
{
    return pf::Application().FindForm<TProgBar1Form>();
}

}  // namespace

bool ProgressFormExists()
{
    return ProgressForm() != nullptr;
}

bool ProgressFormVisible()
{
    TProgBar1Form* form = ProgressForm();
    return form && form->isVisible();
}

void HideProgressForm()
{
    if (TProgBar1Form* form = ProgressForm()) form->hide();
}

void ShowProgressForm(int position, const std::string& caption)
{
    TProgBar1Form* form = ProgressForm();
    if (!form) {
        form = new TProgBar1Form();
        pf::Application().AdoptForm(form);
    }
    form->ProgressBar1->setValue(position);
    form->CaptionLabel->setText(pf::FromCp1252(caption));
    if (!form->isVisible()) form->show();
}
