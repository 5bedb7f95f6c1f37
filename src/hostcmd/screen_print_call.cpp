// The print step after a window capture: the screen-print program shows the saved image, or the
// desktop's browser shows its page.
#include "platform/app/process.h"
#include "platform/app/shell_open.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "services/config_files.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/message_boxes.h"

namespace {

void ShowStartFailure(int code, const std::string& name)
{
    switch (code) {
    case pf::ShellFileNotFound: ShowMessageText("File Not Found: " + name); break;
    case pf::ShellPathNotFound: ShowMessageText("Path Not Found: " + name); break;
    case pf::ShellAccessDenied: ShowMessageText("Access Denied: " + name); break;
    default: ShowMessageText("Out of Memory: " + name); break;
    }
}

}  // namespace

void TGUIform::CallQLscreenPrint()
{
    const pf::TIniFile& ini = ConfigIni();
    if (ini.ReadString("Application", "showPrintScreenInDefaultBrowser", "False") == "True") {
        const std::string page = pf::AppDir() + "\\runfiles\\WindowImage.htm";
        const int result = pf::ShellOpen(pf::ResolveName(page));
        if (result <= 32) ShowStartFailure(result, page);
        return;
    }
    const std::string program = pf::AppDir() + "\\QLscreenPrint";
    const std::string path = pf::ResolveName(program);
    const std::vector<std::string> args = {"Preview=" +
                                           ini.ReadString("Application", "showPrintPreviewForm", "True")};
    if (!pf::FileExists(path)) {
        ShowStartFailure(pf::ShellFileNotFound, program);
        return;
    }
    // The program gets its one argument as it stands; no shell reads it.
    if (!pf::StartProgram(path, args)) ShowStartFailure(pf::ShellAccessDenied, program);
}
