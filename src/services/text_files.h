#pragma once
// Text files read line by line: templates, menu and toolbar files, lists, the files hosts send.
//
// assignAndResetTextFile is the one way the program opens such a file. It never throws: whether the
// file is open is its OK argument, and a failure is logged ("FileError-" with the name and the system's
// error number) for the caller to decide what the user sees.
//
// A line ends at CR LF, LF or a lone CR; a line break at the very end adds no empty line. Bytes pass
// unchanged (the files are code page 1252 or 437 as their writers made them).
#include <string>

class TTextFile
{
public:
    TTextFile() = default;
    // Text the caller already holds, read as if it were the named file (a page to expand before it is
    // shown, say).
    static TTextFile FromText(std::string fileName, std::string text);

    bool IsOpen() const { return open_; }
    // The name the file is bound to; "" while it is bound to none.
    const std::string& FileName() const { return fileName_; }
    // True when no line is left, and while the file is not open.
    bool Eof() const { return !open_ || at_ >= text_.size(); }
    // The next line without its line break; "" at the end.
    std::string ReadLn();
    // Forgets the content; the name stays bound.
    void Close();

private:
    friend void assignAndResetTextFile(TTextFile& F, const std::string& FileName, bool& OK);

    std::string fileName_;
    std::string text_;
    std::size_t at_ = 0;
    bool open_ = false;
};

// Binds F to FileName and opens it for reading. OK is true when it is open; then the caller reads it and
// closes it. With an empty name F is left as it was. Logs "A&R_File-" and the name at every call, and
// "NoFileNameSpecified" or "FileError-" name ":IOresult=" number on failure, while logging is on.
void assignAndResetTextFile(TTextFile& F, const std::string& FileName, bool& OK);
