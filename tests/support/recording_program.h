// A stand-in program for tests that start other programs: an executable script in a scratch folder that
// writes the arguments it got, each ended by a NUL byte, to a file beside it and exits with a chosen code.
// The arguments come back exactly as the program received them, blanks, quotes and line breaks included.
#pragma once

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class RecordingProgram
{
public:
    // The script is named `name` inside its folder, or inside `folder` when one is given.
    explicit RecordingProgram(const std::string& name = "recorder", int exitCode = 0,
                              const std::string& folder = {})
    {
        const std::string where = folder.empty() ? dir_.path().toStdString() : folder;
        path_ = where + "/" + name;
        record_ = dir_.path().toStdString() + "/" + name + ".args";
        std::ofstream script(path_, std::ios::trunc);
        script << "#!/bin/sh\n"
               << ": > '" << record_ << "'\n"
               << "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '" << record_ << "'; done\n"
               << "exit " << exitCode << "\n";
        script.close();
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
    }

    const std::string& Path() const { return path_; }
    bool Ran() const { return std::filesystem::exists(record_); }

    // The arguments of the last run; empty when it has not run.
    std::vector<std::string> Arguments() const
    {
        std::ifstream in(record_, std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> args;
        std::size_t start = 0;
        for (std::size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
            args.push_back(all.substr(start, end - start));
        return args;
    }

private:
    QTemporaryDir dir_;
    std::string path_;
    std::string record_;
};
