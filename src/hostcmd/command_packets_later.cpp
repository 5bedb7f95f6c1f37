// The command packets of the file, mail and program group and of the window, page and menu group. Only
// the two questions FE and DE are built; the others wait for their owners. The allow-list of the
// commands that act outside the session is checked before any of them runs (command_packets.cpp).
#include "hostcmd/command_packet_calls.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/not_yet_built.h"

namespace {

// FE and DE: does the file or the folder exist ("<APPDIR>" replaced).
void RunExistsQuestion(TCommandCall& c, bool (*exists)(const std::string&))
{
    if (c.Count() != 2) {
        c.Form.SendBooleanAnswer(false);
        c.Fail("Bad_" + c.Word() + "msg1-");
        return;
    }
    const std::string name = pf::StringReplace(c.F(2), "<APPDIR>", pf::AppDir(), true, true);
    c.Form.SendBooleanAnswer(exists(name));
}

}  // namespace

void RunFileMailProgramCommand(TCommandCall& c)
{
    if (c.Word() == "FE") return RunExistsQuestion(c, pf::FileExists);
    if (c.Word() == "DE") return RunExistsQuestion(c, pf::DirectoryExists);
    NotYetBuilt("TGUIform.CheckPackets.FileMailProgramCommand");
}

void RunWindowPageMenuCommand(TCommandCall&)
{
    NotYetBuilt("TGUIform.CheckPackets.WindowPageMenuCommand");
}
