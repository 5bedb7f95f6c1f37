// selvane: the main program.
#include "platform/app/application.h"
#include "platform/fs/app_folder.h"
#include "services/gui_form.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    pf::SetAppDir(QCoreApplication::applicationDirPath().toStdString());
    pf::TApplication& app = pf::Application();
    app.SetTitle(QStringLiteral("Selvane"));

    auto* main = new TGUIform();
    main->setWindowTitle(app.Title());
    main->resize(800, 600);
    app.RegisterForm(main);
    return app.Run();
}
