// libFuzzer target: the configuration package reader of the start-up (PrepareStartupConfig): the
// package beside the executable deciphered with Blowfish (TPackageDecryptForm, pf::TBlowfish) and the
// archive in it tested and unpacked (pf::TUnzip over libzip) into the application folder, a scratch
// folder here. Option bit 0 set: the rest of the input is a zip archive, padded and enciphered as
// mkpackage does, so that the archive reader sees what the fuzzer writes; clear: the rest is the package
// file itself, so that the decipherer sees it.
//
// The start-up must either go on (no message, the deciphered archive removed) or stop with a message;
// nothing is ever written outside the application folder, and no link is made inside it.
#include "fuzz_app.h"
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "package_writer.h"
#include "platform/app/application.h"
#include "platform/app/dialogs.h"
#include "platform/fs/app_folder.h"
#include "services/records/startup_values.h"
#include "shell/startup.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const char* const Key = "a package key";
const char* const IV = "package iv";

}  // namespace

void FuzzPackageInit()
{
    selvane::fuzz::EnsureApplication();
}

void FuzzPackageOne(const std::uint8_t* data, std::size_t size)
{
    selvane::fuzz::TInput input(data, size);
    const std::uint8_t options = input.Byte();
    const std::string rest = input.Rest();
    const std::string package =
        input.Bit(options, 0) ? EncipherBlocks(PadPackage(rest), Key, IV) : rest;

    const std::string base = selvane::fuzz::FreshFolder("package");
    const std::string app = base + "/app";
    fs::create_directories(app);
    selvane::fuzz::WriteFile(app + "/slvnConfig.dat", package);

    const std::string savedAppDir = pf::AppDir();
    const pf::TDialogResponder savedResponder = pf::CurrentDialogResponder();
    int messages = 0;
    pf::SetDialogResponder([&messages](const pf::TDialogRequest& request, QString*) {
        ++messages;
        return pf::ModalResultOf(pf::DefaultButton(request.buttons));
    });
    pf::SetAppDir(app);
    setenv("SELVANE_PACKAGE_KEY", Key, 1);
    setenv("SELVANE_PACKAGE_IV", IV, 1);
    ResetStartupForTests();
    pf::Application().Reset();

    const bool ok = PrepareStartupConfig("selvane");

    const std::string zip = app + "/ConfigFile." + Startup.LocalIPAddress + "/slvnConfig.zip";
    const bool stopped = Startup.StartupStopped;
    const bool terminated = pf::Application().Terminated();
    ResetStartupForTests();
    pf::Application().Reset();
    unsetenv("SELVANE_PACKAGE_KEY");
    unsetenv("SELVANE_PACKAGE_IV");
    pf::SetAppDir(savedAppDir);
    pf::SetDialogResponder(savedResponder);

    if (ok) {
        FUZZ_CHECK(messages == 0 && !stopped && !terminated, "the start-up went on after a message");
        FUZZ_CHECK(!fs::exists(zip), "the deciphered archive was left behind");
    } else {
        FUZZ_CHECK(messages >= 1 && stopped && terminated, "the start-up stopped without a message");
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(base))
        FUZZ_CHECK(entry.path().filename() == "app", "written outside the application folder: " + entry.path().string());
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(app))
        FUZZ_CHECK(!entry.is_symlink(), "a link was unpacked: " + entry.path().string());
}

SELVANE_FUZZ_ENTRY(FuzzPackageInit, FuzzPackageOne)
