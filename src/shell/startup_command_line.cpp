#include "shell/startup.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/message_boxes.h"

TCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    static const std::string TitleTag = "title=";
    TCommandLine c;
    for (const std::string& arg : args) {
        // The tag is looked for in the lower-case form; the title keeps the argument's own case.
        const int at = pf::Pos(TitleTag, pf::LowerCase(arg));
        if (at > 0) {
            c.HasWindowTitle = true;
            c.WindowTitle = pf::Trim(arg.substr(at - 1 + TitleTag.size()));
        } else if (!c.HasConfigName) {
            c.HasConfigName = true;
            c.ConfigName = arg;
        }
    }
    return c;
}

void ChooseConfigFile(const TCommandLine& commandLine)
{
    // The name is taken relative to the executable's folder, whatever it looks like.
    const std::string name = commandLine.HasConfigName ? commandLine.ConfigName : "Default.ini";
    if (pf::FileExists(pf::AppDir() + "\\" + name)) {
        Startup.ConfigFileName = name;
        return;
    }
    const std::string missing =
        commandLine.HasConfigName ? "\"" + name + "\"" : pf::ResolveName(pf::AppDir() + "\\Default.ini");
    MessageDlgCentred("Configuration file " + missing + " not found.\rApplication will terminate.",
                      pf::TMsgDlgType::Information, pf::mbOK, 0);
    Startup.ConfigMissing = true;
}
