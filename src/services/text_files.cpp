/*
 * Holds a whole file in memory and hands it out line by line. Opening reads the bytes in one go,
 * ReadLn moves at_ through them until Eof, and Close drops them.
 */
#include "services/text_files.h"

#include "platform/fs/files.h"
#include "services/logging.h"

#include <utility>

namespace {

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

}  // namespace

TTextFile TTextFile::FromText(std::string fileName, std::string text)
{
    TTextFile f;
    f.fileName_ = std::move(fileName);
    f.text_ = std::move(text);
    f.open_ = true;
    return f;
}

std::string TTextFile::ReadLn()
{
    if (Eof()) return {};
    const std::size_t end = text_.find_first_of("\r\n", at_);
    if (end == std::string::npos) {
        std::string line = text_.substr(at_);
        at_ = text_.size();
        return line;
    }
    std::string line = text_.substr(at_, end - at_);
    at_ = end + 1;
    // CR LF counts as one break: in "a\r\nb" the CR is at 1, at_ becomes 2, then 3.
    if (text_[end] == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
    return line;
}

void TTextFile::Close()
{
    text_.clear();
    text_.shrink_to_fit();
    at_ = 0;
    open_ = false;
}

void assignAndResetTextFile(TTextFile& F, const std::string& FileName, bool& OK)
{
    OK = false;
    try {
        Log("A&R_File-" + FileName);
        if (FileName.empty()) {
            Log("NoFileNameSpecified");
            return;
        }
        // Closing and binding come before the read, so a failed read leaves F closed, without its
        // old content, but under the new name.
        F.Close();
        F.fileName_ = FileName;
        int error = 0;
        std::string bytes;
        if (!pf::ReadFileBytes(FileName, bytes, &error)) {
            Log("FileError-" + FileName + ":IOresult=" + std::to_string(error));
            return;
        }
        F.text_ = std::move(bytes);
        F.open_ = true;
        OK = true;
    } catch (...) {
        // Out of memory for a huge file: the file stays closed, as for any other read failure.
        F.Close();
        OK = false;
    }
}
