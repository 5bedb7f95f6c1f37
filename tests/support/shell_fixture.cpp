#include "shell_fixture.h"

#include "platform/fs/app_folder.h"
#include "screen/input_fields.h"
#include "session/current_screen.h"
#include "shell/app_switches.h"
#include "shell/config_files.h"
#include "shell/families.h"
#include "shell/startup.h"

#include <filesystem>
#include <fstream>

void ShellFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    pf::SetAppDir(dir.path().toStdString());
    ResetStartupForTests();
    ResetConfigFilesForTests();
    ResetAppSwitchesForTests();
    ResetFamiliesForTests();
    ResetCurrentScreenForTests();
    ResetInputFieldsForTests();
}

void ShellFixture::TearDown()
{
    ResetConfigFilesForTests();
}

std::string ShellFixture::AppPath(const std::string& relativePath) const
{
    return dir.path().toStdString() + "/" + relativePath;
}

std::string ShellFixture::WriteAppFile(const std::string& relativePath, const std::string& content)
{
    const std::string path = AppPath(relativePath);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
}
