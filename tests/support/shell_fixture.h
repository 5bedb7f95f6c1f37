#pragma once
// A fresh application folder in a temporary directory with the shell's program-wide state reset, so every
// test starts from the start values and reads only the ini files it writes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

// The whole content of a file, empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// How often `part` occurs in `text`, overlapping occurrences included.
int CountOccurrences(const std::string& text, const std::string& part);

class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file below the application folder (a relative POSIX path); returns its full path.
    std::string WriteAppFile(const std::string& relativePath, const std::string& content);
    // Writes the main configuration file (Default.ini).
    void WriteConfig(const std::string& content) { WriteAppFile("Default.ini", content); }
    std::string AppPath(const std::string& relativePath) const;

    QTemporaryDir dir;
};

// A ShellFixture with logging on and every log line in the text log, which the test reads back.
class TextLogFixture : public ShellFixture
{
protected:
    void SetUp() override;

    static std::string Log();
    static bool Logged(const std::string& text) { return Log().find(text) != std::string::npos; }
};
