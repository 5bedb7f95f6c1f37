/*
 * Rewrites page text before a viewer loads it. Both file-include entry points, one working on disk
 * and one in memory, run through Expand, which keeps a stack of open files and appends finished
 * text to one string. Their page names get folder tokens replaced, then the application folder put
 * in front, then the check against IncludeFolders, which reads the global settings anew at each
 * call. List substitution, the viewer's own commands and the choice of page form by extension are
 * separate entries. A failed expansion is logged and reported by the return value, not thrown.
 */
#include "navigation/page_includes.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/codepage.h"
#include "platform/text/pattern.h"
#include "platform/text/strings.h"
#include "services/app_type.h"
#include "services/logging.h"
#include "services/paths.h"
#include "services/records/families.h"
#include "services/records/logon_settings.h"
#include "services/records/session_settings.h"
#include "services/screen_templates.h"
#include "services/text_files.h"
#include "services/text_helpers.h"
#include "session/idle_step.h"

#include <QByteArray>

#include <stdexcept>
#include <utility>

namespace {

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return pf::IncludeTrailingPathDelimiter(folder) + name;
}

// Where the program runs: a name that is still relative is taken from the application folder.
std::string FromAppFolder(const std::string& name)
{
    return IsAbsolutePath(name) ? name : Joined(pf::AppDir(), name);
}

bool StartsWithIgnoringCase(const std::string& s, const std::string& prefix)
{
    return s.size() >= prefix.size() && pf::SameText(s.substr(0, prefix.size()), prefix);
}

// Tokens are replaced wherever they stand in the name, "<APPDIR>" first. With no GlobalPathFolder
// set, "$path" simply drops out.
std::string ReplaceFolderTokens(const std::string& name)
{
    std::string result = pf::StringReplace(name, "<APPDIR>", pf::AppDir(), true, true);
    return pf::StringReplace(result, "$path", SessionSettings.GlobalPathFolder, true, true);
}

// A ".." step anywhere refuses the name, even where it would stay inside.
bool InIncludeFolders(const std::string& name)
{
    return InsideAnyFolder(name, IncludeFolders());
}

// The include's file as the expansion reads it, or "" when the name may not be read (logged).
std::string IncludeFileName(const std::string& written)
{
    const std::string name = pf::Trim(written);
    if (name.empty()) return {};
    // Must look at the name as written: once the token is replaced the name is normally absolute,
    // and the test below would refuse it like one the page wrote out in full.
    const bool fromFolderToken = StartsWithIgnoringCase(name, "<APPDIR>") || StartsWithIgnoringCase(name, "$path");
    std::string file = ReplaceFolderTokens(name);
    // A relative name belongs to the menu folder when one is set. That folder may itself be
    // relative, so the next line still has to put the application folder in front.
    if (!IsAbsolutePath(file) && !LogOn.HTMLmenuFolder.empty()) file = Joined(LogOn.HTMLmenuFolder, file);
    file = FromAppFolder(file);
    if ((!fromFolderToken && WrittenAbsolute(name)) || !InIncludeFolders(file)) {
        Log("expandTheFile-IncludeRefused=" + name);
        return {};
    }
    return file;
}

// The file name between the directive's quotes.
std::string DirectiveFileName(const std::string& directive)
{
    const std::size_t first = directive.find('"');
    const std::size_t last = directive.rfind('"');
    // A single quote mark makes first and last equal, so it gives an empty name just as no quotes
    // do.
    if (first == std::string::npos || last <= first) return {};
    return directive.substr(first + 1, last - first - 1);
}

// The callers return false for both NothingIncluded and Failed, but only Failed is logged as an
// exception.
enum class TExpansion { NothingIncluded, Included, Failed };

// One open file on the expansion's stack. The bottom level is the page itself, and the top one is
// being read.
struct TIncludeLevel
{
    TTextFile File;
    std::string Remainder;  // the rest of the line whose directive opened the next level
    // Kept apart from the text because an empty remainder still counts: it must be processed so
    // that the directive's line gets its line break.
    bool HasRemainder = false;
};

// The include expansion proper. Each file's lines end with CR LF but its last, so an included file's last
// line runs on into the rest of the line that held its directive.
TExpansion Expand(TTextFile page, std::string& out)
{
    // The name holds no quote, so a directive ends at its own "-->" and a second one on the same line is
    // found again in the rest of the line.
    const pf::TPattern directive = pf::TPattern::Compile("<!-- *#include file *= *\"[^\"]*\" *-->");
    std::vector<TIncludeLevel> levels;
    levels.push_back({std::move(page), {}, false});
    bool included = false;
    for (;;) {
        // Fetched anew on each pass, since pushing or popping a level invalidates references into
        // the vector.
        TIncludeLevel& level = levels.back();
        std::string line;
        // The remainder comes before the end-of-file test; otherwise a directive on a file's last
        // line would lose the text after it.
        if (level.HasRemainder) {
            line = std::move(level.Remainder);
            level.HasRemainder = false;
        } else if (level.File.Eof()) {
            level.File.Close();
            if (levels.size() == 1) break;
            levels.pop_back();
            continue;
        } else {
            line = level.File.ReadLn();
        }
        // Search takes and returns a 1-based position in start and gives the match length, 0 for
        // none. For "ab<!-- #include..." start becomes 3, so the two characters before it are
        // copied out first.
        int start = 1;
        const int length = directive.Search(line, start);
        if (length == 0) {
            out += line;
            // With "a", directive, "b" on one line and an included file of lines x and y, the
            // output is "ax", CR LF, "yb": y is the last line of its file and gets no break.
            if (!level.File.Eof()) out += "\r\n";
            continue;
        }
        out += line.substr(0, static_cast<std::size_t>(start - 1));
        const std::string found = line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
        std::string rest = line.substr(static_cast<std::size_t>(start - 1 + length));
        const std::string written = DirectiveFileName(found);
        const std::string file = IncludeFileName(written);
        if (!file.empty() && pf::FileExists(file)) {
            // The page counts as a level, so with ten files open an eleventh fails the whole
            // expansion. This is also what stops a file that includes itself. A missing file is
            // sorted out before this test and stays as text at any depth.
            if (static_cast<int>(levels.size()) >= MaxIncludeLevels) {
                Log("expandTheFile-TooDeep=" + pf::Trim(written));
                return TExpansion::Failed;
            }
            TTextFile next;
            bool ok = false;
            assignAndResetTextFile(next, file, ok);
            if (!ok) return TExpansion::Failed;
            // The rest of the line must be stored before the push below, which may move the vector
            // and leave level dangling.
            level.Remainder = std::move(rest);
            level.HasRemainder = true;
            levels.push_back({std::move(next), {}, false});
            included = true;
            continue;
        }
        // A missing include stays as written; its line keeps its line break like any other.
        out += found + rest;
        if (!level.File.Eof()) out += "\r\n";
    }
    return included ? TExpansion::Included : TExpansion::NothingIncluded;
}

// The page's own name: folder tokens replaced, relative to where the program runs.
std::string PageFileName(const std::string& file)
{
    return FromAppFolder(ReplaceFolderTokens(file));
}

// Gives the caller no sign of a failed read, so a viewer include is replaced even when its file
// cannot be read.
std::string ReadOrEmpty(const std::string& file)
{
    std::string bytes;
    pf::ReadFileBytes(file, bytes);
    return bytes;
}

// One viewer include command; false when it is none the browser knows.
bool ViewerInclude(const std::string& command, const std::vector<std::string>& params, const QDateTime& now,
                   std::string& text)
{
    if (pf::SameText(command, "Date")) {
        const QDate d = now.date();
        text = ShortDateText(FamilySettings.ShortDateFormat, d.year(), d.month(), d.day());
        return true;
    }
    if (pf::SameText(command, "Time")) {
        const QTime t = now.time();
        text = pf::Utf8ToCp1252(LongTimeText(t.hour(), t.minute(), t.second()));
        return true;
    }
    if (!pf::SameText(command, "Include")) return false;
    // True with text still empty removes the command from the page; the incomplete and refused
    // cases below do the same.
    if (params.empty()) return true;
    // The search runs on an upper-case copy, but the name is cut from the original to keep its
    // letters. For file="a.htm" at is 1, the copy starts at character 6, and dropping the quotes
    // leaves a.htm. A blank after the "=" puts the name in the next word, so nothing is included.
    const int at = pf::Pos("FILE=", pf::UpperCase(params[0]));
    if (at == 0) return true;
    std::string name = pf::Copy(params[0], at + 5, static_cast<int>(params[0].size()));
    if (!name.empty() && name[0] == '"') name.erase(0, 1);
    name = pf::Copy(name, 1, 255);
    const std::size_t quote = name.find('"');
    if (quote != std::string::npos) name.resize(quote);
    if (name.empty()) return true;
    const std::string file = FromAppFolder(IsAbsolutePath(name) ? name : Folders.HTMLFolder + name);
    // Both tests are needed: the first judges the name as the page wrote it, the second where it
    // leads once the folders are in front.
    if (WrittenAbsolute(name) || !InIncludeFolders(file)) {
        Log("FrameViewerInclude-Refused=" + name);
        return true;
    }
    text = ReadOrEmpty(file);
    return true;
}

// The blank-separated words of a command's parameters; a double-quoted stretch stays in its word.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (const char c : text) {
        // The quote flips the state and is also kept in the word, so Include FILE="my page.htm"
        // gives two words, the second with its quotes. An unclosed quote runs to the end of the
        // text.
        if (c == '"') quoted = !quoted;
        // Without the cast, accented characters would be negative where char is signed and would
        // split words like blanks.
        if (!quoted && static_cast<unsigned char>(c) <= ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // word.
            word.clear();
            continue;
        }
        word += c;
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Compares exactly, so ext must come in upper case and with its dot.
bool IsPictureExtension(const std::string& ext)
{
    for (const char* picture : {".BMP", ".GIF", ".JPG", ".JPEG", ".PNG"})
        if (ext == picture) return true;
    return false;
}

}  // namespace

std::vector<std::string> IncludeFolders()
{
    std::vector<std::string> folders;
    if (!pf::AppDir().empty()) folders.push_back(pf::AppDir());
    if (!Folders.HTMLFolder.empty()) folders.push_back(FromAppFolder(Folders.HTMLFolder));
    if (!LogOn.HTMLmenuFolder.empty()) folders.push_back(FromAppFolder(LogOn.HTMLmenuFolder));
    if (!SessionSettings.GlobalPathFolder.empty()) folders.push_back(FromAppFolder(SessionSettings.GlobalPathFolder));
    return folders;
}

bool expandTheFile(const std::string& file, std::string& out)
{
    Log("expandTheFile(" + file + ")");
    // Declared outside the try so that the handler can tell whether a temporary name was already
    // chosen and delete that file.
    std::string temp;
    try {
        const std::string named = ReplaceFolderTokens(file);
        const std::string page = FromAppFolder(named);
        if (!pf::FileExists(page)) {
            Log(named + "-doesNotExist");
            return false;
        }
        if (!InIncludeFolders(page)) {
            Log("expandTheFile-PageRefused=" + page);
            return false;
        }
        // For menu.htm this gives menu-tmp.htm in the same folder, which keeps the page's relative
        // links working.
        temp = pf::ChangeFileExt(page, "") + "-tmp" + pf::ExtractFileExt(page);
        // Set before anything is read, so out may name a file that does not exist. Callers must go
        // by the return value.
        out = temp;
        TTextFile level1;
        bool ok = false;
        assignAndResetTextFile(level1, page, ok);
        if (!ok) throw std::runtime_error("page unreadable");
        std::string expanded;
        const TExpansion result = Expand(std::move(level1), expanded);
        if (result == TExpansion::Failed) throw std::runtime_error("expansion failed");
        if (result == TExpansion::NothingIncluded) {
            // Nothing was written in this call; this removes a copy left by an earlier one.
            pf::DeleteFile(temp);
            return false;
        }
        if (!pf::WriteFileBytes(temp, expanded)) throw std::runtime_error("temporary page not written");
        return true;
    } catch (...) {
        Log("Exception-expandTheFile(" + file + ")");
        if (!temp.empty()) pf::DeleteFile(temp);
        return false;
    }
}

bool ExpandPageIncludes(const std::string& page, const std::string& fileName, std::string& expanded)
{
    // Set first so that each way out with false hands back the page unchanged. The expansion goes
    // to a separate string, which keeps a half-finished result from the caller.
    expanded = page;
    try {
        if (!InIncludeFolders(PageFileName(fileName))) return false;
        std::string result;
        switch (Expand(TTextFile::FromText(fileName, page), result)) {
        case TExpansion::Included: expanded = std::move(result); return true;
        case TExpansion::NothingIncluded: return false;
        case TExpansion::Failed: break;
        }
    } catch (...) {
        // Logged below, as for the file.
    }
    Log("Exception-expandTheFile(" + fileName + ")");
    return false;
}

bool handleSubstitute(TTextFile& templ, std::string& output, const std::string& beginLine)
{
    // The first colon ends the directive's word; a later one, as in a drive letter, stays in the
    // name.
    const std::size_t colon = beginLine.find(':');
    if (colon == std::string::npos) return true;
    const std::size_t close = beginLine.find("-->", colon + 1);
    if (close == std::string::npos) return true;
    const std::string name = pf::StringReplace(pf::Trim(beginLine.substr(colon + 1, close - colon - 1)), "<APPDIR>",
                                               pf::AppDir(), true, true);
    TTextFile data;
    bool ok = false;
    // The data file is opened before the template is touched, so when neither place has it the
    // template still stands right after the begin line.
    assignAndResetTextFile(data, FromAppFolder(name), ok);
    if (!ok) assignAndResetTextFile(data, pf::AppDir() + "\\runfiles\\" + name, ok);
    if (!ok) return true;

    std::vector<std::string> block;
    int blockLines = 0;
    while (!templ.Eof()) {
        std::string line = templ.ReadLn();
        if (line.find("<!-- Substitute-End -->") != std::string::npos) break;
        // Counting and reading go on past the limit while the extra lines are dropped, so the
        // template ends up after the block even when it is refused.
        if (++blockLines <= MaxSubstituteBlockLines) block.push_back(std::move(line));
    }
    if (blockLines > MaxSubstituteBlockLines) {
        Log("handleSubstitute-TooManyLines=" + std::to_string(blockLines));
        data.Close();
        return false;
    }
    while (!data.Eof()) {
        const std::string line = data.ReadLn();
        // Splits at the first caret: "Orders ^ 12" gives item "Orders" and send "12", and further
        // carets stay in the send string. Lines without a caret are skipped.
        const std::size_t caret = line.find('^');
        if (caret == std::string::npos) continue;
        const std::string item = pf::Trim(line.substr(0, caret));
        const std::string send = pf::Trim(line.substr(caret + 1));
        for (const std::string& blockLine : block) {
            // The order shows in the result: "SendString" inside an item text survives, while
            // "ItemText" inside a send string is replaced by the next step.
            const std::string sent = pf::StringReplace(blockLine, "SendString", send, true, true);
            output += pf::StringReplace(sent, "ItemText", item, true, true) + "\r\n";
        }
    }
    data.Close();
    return true;
}

std::string ExpandViewerIncludes(const std::string& page, const std::string& fileName, const QDateTime& now)
{
    if (!InIncludeFolders(PageFileName(fileName))) return page;
    std::string out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = page.find("<!--#", from);
        // With no opening found, close takes the same npos and ends the loop. A command without
        // its "-->" ends it too and is copied with the tail.
        const std::size_t close = open == std::string::npos ? open : page.find("-->", open + 5);
        if (close == std::string::npos) break;
        std::vector<std::string> words = Words(page.substr(open + 5, close - open - 5));
        std::string text;
        // Copied out before the first word is erased, leaving just the parameters in words.
        const std::string command = words.empty() ? std::string() : words.front();
        if (!words.empty()) words.erase(words.begin());
        out.append(page, from, open - from);
        if (ViewerInclude(command, words, now, text))
            out += text;
        else
            out.append(page, open, close + 3 - open);
        // Moves on in the original page, not in out, which is why inserted text is not searched
        // again.
        from = close + 3;
    }
    out.append(page, from, std::string::npos);
    return out;
}

bool LoadFileWithSubstitution(const std::string& file, TPageLoad& load)
{
    // Cleared first, so an empty name or a failure leaves Kind at Nothing and no text from an
    // earlier load.
    load = TPageLoad{};
    if (file.empty()) return true;
    const std::string ext = pf::UpperCase(pf::ExtractFileExt(file));
    if (IsPictureExtension(ext)) {
        // Tests existence alone; the picture's bytes are not read here, the page merely refers to
        // them.
        if (!pf::FileExists(file)) return false;
        const std::string name = pf::ExtractFileName(pf::ResolveName(file));
        // Percent-encoding makes the name a valid URL, so "my pic.gif" becomes "my%20pic.gif";
        // HtmlEscape then fits it into the attribute. The bare file name suffices because the page
        // is shown under the picture's own name.
        const QByteArray url = QByteArray::fromStdString(name).toPercentEncoding();
        load = {TPageLoadKind::Picture, file,
                "<html><body><img src=\"" + HtmlEscape(url.toStdString()) + "\"></body></html>"};
        return true;
    }
    std::string shown = file;
    if (ext != ".TXT" && Families.SubstituteFromCUI) {
        std::string copy;
        // When no template is applied, the original file is shown.
        if (ApplyScreenTemplate(file, copy)) shown = copy;
    }
    std::string bytes;
    if (!pf::ReadFileBytes(shown, bytes)) return false;
    if (ext == ".TXT")
        load = {TPageLoadKind::PlainText, file, "<html><body><pre>" + HtmlEscape(bytes) + "</pre></body></html>"};
    else
        load = {TPageLoadKind::Html, shown, std::move(bytes)};
    return true;
}
