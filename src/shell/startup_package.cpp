/*
 * Turns the encrypted package beside the executable into the configuration files of the
 * application folder. The package is decrypted to a zip in a work folder named after this
 * machine's address, so the address has to be found first; the zip is then tested as a whole,
 * extracted and deleted. Each step runs only when the one before it succeeded. A failure goes
 * through StopStartup, whose false becomes the result of PrepareStartupConfig.
 */
#include "shell/startup.h"

#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/fs/unzip.h"
#include "platform/text/qt_text.h"
#include "services/forms_windows.h"
#include "services/machine_facts.h"
#include "shell/package_decryption.h"

// Set by the build (SELVANE_CONTACT_SENTENCE in src/shell/CMakeLists.txt).
const char* const StartupContactSentence = SELVANE_CONTACT_SENTENCE;

namespace {

// The text log is opened only by the intro form: until then standard error is the program's log.
void LogBadPackage(const std::string& line)
{
    // The fixed "%s" keeps a percent sign in an archive's error text from being read as a format
    // directive.
    qWarning("%s", line.c_str());
}

// Returns false on every path, so a failing step can report and leave in one return statement.
bool StopStartup(const std::string& exeName, const std::string& text)
{
    pf::TDialogRequest box;
    box.caption = QString::fromStdString(exeName);
    box.text = pf::FromCp1252(text + "\r" + StartupContactSentence + "\rApplication will terminate.");
    box.buttons = pf::mbOK;
    pf::ShowMessageDialog(box);
    Startup.StartupStopped = true;
    pf::Application().Terminate();
    return false;
}

}  // namespace

bool PrepareStartupConfig(const std::string& exeName)
{
    Startup.LocalIPAddress = GetLocalIPAddress();
    Startup.LocalComputerName = GetLocalComputerName();
    Startup.RegisteredName = "Selvane client";

    const std::string folder = pf::AppDir() + "\\ConfigFile." + Startup.LocalIPAddress;
    if (!pf::DirectoryExists(folder)) pf::CreateDir(folder);
    const std::string zipName = folder + "\\slvnConfig.zip";
    // A run that stopped at the test or the extraction leaves its zip here; it goes before a new
    // one is written.
    if (pf::FileExists(zipName)) pf::DeleteFile(zipName);

    const std::string package = pf::AppDir() + "\\slvnConfig.dat";
    if (!pf::FileExists(package))
        return StopStartup(exeName, "Configuration file not found: " + pf::ResolveName(package));

    auto* host = FindOrCreateForm<TPackageDecryptForm>();
    host->KeySet = TPackageDecryptForm::ConfigPackageKeySet;
    try {
        host->DecryptPackageFile(package, zipName);
    } catch (const EPackageKeyError& e) {
        delete host;
        LogBadPackage(std::string("Bad_PackageKey ") + e.what());
        return StopStartup(exeName, "An error occurred processing the configuration file.");
    }
    // The host form serves this one call, so the key-error path and the normal path both delete it
    // before going on.
    delete host;

    pf::TUnzip unzip;
    unzip.DestDir = pf::AppDir();
    unzip.Options.RecreateFolders = true;
    unzip.Options.ReplaceReadOnly = true;
    unzip.Options.OnlyIfNewer = true;
    unzip.ZipName = zipName;
    // Testing comes before extracting, so an archive that fails the test is reported before any
    // file in the application folder is replaced.
    if (const pf::TUnzipResult test = unzip.TestAll(); !test.Ok) {
        LogBadPackage("Bad_ConfigPackage " + test.Error);
        return StopStartup(exeName, "Configuration file appears to be corrupt.");
    }
    if (const pf::TUnzipResult done = unzip.Extract(); !done.Ok) {
        LogBadPackage("Bad_ConfigUnzip " + done.Error);
        return StopStartup(exeName, "An unzip error occurred processing the configuration file.");
    }
    pf::DeleteFile(zipName);
    return true;
}
