/*
 * Offers largely independent file services to the shell: finding files, preparing the browser's
 * default page, loading the HTML mapping, playing the video and copying listed files. Many names
 * are built in program style, with backslashes, and pass through pf::ResolveName before the file
 * is touched. Problems end up in the log, a return value or a message box. CustomHTMLMapping is
 * the state kept here, and its switch must be set before the mapping is loaded.
 */
#include "services/file_helpers.h"

#include "platform/app/shell_open.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/string_list.h"
#include "platform/text/strings.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "platform/app/application.h"
#include "platform/fs/confined_names.h"
#include "services/records/session_settings.h"
#include "services/text_files.h"
#include "services/paths.h"

#include <fstream>
#include <sstream>

TCustomHTMLMapping CustomHTMLMapping;

bool ResolveAppFile(std::string& name)
{
    const std::string candidate = IsAbsolutePath(name) ? name : pf::AppDir() + "\\" + name;
    const std::string full = pf::ResolveName(candidate);
    // On failure `name` keeps the caller's text; it is replaced only once the file is known to
    // exist.
    if (!pf::FileExists(full)) return false;
    name = full;
    return true;
}

std::string EnsureDefaultHTMLPage()
{
    const std::string folder = Folders.HTMLFolder;
    if (!folder.empty() && !pf::DirectoryExists(folder)) pf::ForceDirectories(folder);
    // The file name is appended without a separator, so HTMLFolder has to end with one.
    const std::string page = folder + "wbDefault.htm";
    // An existing page is left alone, so its content survives later runs.
    if (!pf::FileExists(page)) {
        pf::TStringList lines;
        for (const char* line :
             {"<HTML>", "<HEAD>", "<TITLE>Quillon</TITLE>", "</HEAD>", "<BODY><p align=center>",
              "<a href=\"selectMe\">Select Me</a>", "</p></BODY>", "</HTML>"})
            lines.Add(line);
        // A failed save is only logged, and the path is returned all the same.
        if (!lines.SaveToFile(pf::ResolveName(page)) && LogState.LoggingEnabled)
            toLog("Bad_EnsureDefaultHTMLPage=" + page);
    }
    return page;
}

void LoadCustomHTMLfileMapping()
{
    if (!CustomHTMLMapping.UseQadrikCustomHTML) return;
    pf::TStringList lines;
    if (!lines.LoadFromFile(pf::ResolveName(pf::AppDir() + "\\runfiles\\CustomHTMLfileMapping"))) return;
    int next = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        // Pos counts from 1 and gives 0 when there is no bar. For "menu1|page.htm" the bar is at
        // 6, so the key is the first 5 characters and the value starts at 7. Later bars stay in
        // the value.
        const int bar = pf::Pos("|", line);
        if (bar == 0) continue;  // not a mapping line
        // Only lines with a bar use up entries. The 501st such line ends the reading with one log
        // entry, and the first 500 stay loaded.
        if (next >= MaxCustomHTMLMappings) {
            if (LogState.LoggingEnabled) toLog("CustomHTMLfileMapping_full");
            break;
        }
        tQadrikMenuMap& m = CustomHTMLMapping.Map[next++];
        m.InUse = true;
        m.Key = pf::Copy(line, 1, bar - 1);
        m.Value = pf::Copy(line, bar + 1, static_cast<int>(line.size()));
    }
}

std::string FindCDROMDrive()
{
    std::ifstream mounts("/proc/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        fields >> device >> mountPoint >> type;
        // The device prefix matches drives such as /dev/sr0; the file system types also find a
        // disc image mounted from another device. If the mount table cannot be read, the loop does
        // not run and the result is empty.
        if (device.rfind("/dev/sr", 0) == 0 || type == "iso9660" || type == "udf") return mountPoint;
    }
    return std::string();
}

int PlayProductVideo()
{
    const std::string path = FindCDROMDrive() + "/video/quillon.mpg";
    const int result = pf::ShellOpen(path);
    if (result > 32) return result;
    std::string text;
    // The codes follow the ShellExecute convention, where values up to 32 are errors; those
    // without a text of their own are shown by number.
    switch (result) {
    case 2: text = "File Not Found: " + path + ".  Make sure the Quillon CD is in the drive."; break;
    case 3: text = "Path Not Found: " + path; break;
    case 5: text = "Access Denied: " + path; break;
    case 8: text = "Out of Memory: " + path; break;
    case 26: text = "Sharing Violation: " + path; break;
    case 27: text = "The file name association is incomplete or invalid: " + path; break;
    case 31:
        text = "There is no application installed to play the Quillon video: " + path +
               "\rYou may install the Windows Media Player by running  \\MediaPlayer\\mpfull.exe from the "
               "Quillon Evaluation CD.";
        break;
    default: text = "Video execution failed. Error Code = " + std::to_string(result); break;
    }
    ShowMessageText(text);
    return result;
}

void BeforeWinsockClose() {}

void CopyFiles(const std::string& fromFolder, const std::string& toFolder)
{
    auto log = [](const std::string& text) {
        if (LogState.LoggingEnabled) toLog(text);
    };
    // The setting is read once, so the cursor is switched back exactly when it was switched on,
    // even if the setting changes during the copying.
    const bool hourglass = SessionSettings.HourGlassOnFileTransfer;
    if (hourglass) pf::Application().SetWaitCursor(true);
    log("CopyFiles=" + fromFolder + "_to_" + toFolder);
    const std::string listName = fromFolder + "\\fileList.txt";
    const std::string runfiles = pf::AppDir() + "\\runfiles";
    TTextFile list;
    // Stays false when the list does not exist, which skips the reading and the Close that belongs
    // to it.
    bool ok = false;
    if (pf::FileExists(pf::ResolveName(listName))) assignAndResetTextFile(list, listName, ok);
    if (!ok) {
        log(listName + "-DoesNotExist");
    } else {
        while (!list.Eof()) {
            const std::string name = pf::Trim(list.ReadLn());
            if (name.empty()) continue;
            const std::string source = fromFolder + "\\" + name;
            const std::string target = runfiles + "\\" + name;
            // The list names files of its own folder; a name that leads out of it, or out of runfiles
            // on the way in, is not copied.
            const bool confined = pf::IsInsideFolder(source, fromFolder) && pf::IsInsideFolder(target, runfiles);
            // The confinement test comes first, so a name such as "..\other.txt" is logged without
            // CopyFile being called. The loop then goes on to the next name.
            if (!confined || !pf::CopyFile(pf::ResolveName(source), pf::ResolveName(target), false))
                log("ErrorCopying-" + source);
        }
        list.Close();
    }
    if (hourglass) pf::Application().SetWaitCursor(false);
}
