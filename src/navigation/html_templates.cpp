/*
 * Turns a template into page text line by line and offers the helpers builders use to fill
 * placeholders and write links. ApplyTemplate does the reading and leaves the result in a string;
 * RunTemplatePass and WriteTemplatePass open the template, call it and write the file. They differ
 * on failure: the first has already emptied the page and still writes what was built before a
 * template error, while the second writes only a complete result.
 */
#include "navigation/html_templates.h"

#include "navigation/page_includes.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/logging.h"
#include "services/screen_templates.h"
#include "services/text_files.h"
#include "services/text_helpers.h"

#include <vector>

namespace {

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

bool Holds(const std::string& line, const char* marker)
{
    return line.find(marker) != std::string::npos;
}

void WriteLine(std::string& page, const std::string& line)
{
    page += line;
    page += "\r\n";
}

}  // namespace

TTemplateResult ApplyTemplate(TTextFile& templ, const TTemplatePass& pass, std::string& page)
{
    std::vector<std::string> block;
    bool substituting = false;
    while (!templ.Eof()) {
        std::string line = templ.ReadLn();
        if (pass.ScreenSubstitution) {
            // The marker line itself goes on unsubstituted.
            if (substituting)
                line = SubstituteScreenTextAsHtml(line);
            else if (Holds(line, ScreenSubstitutionMarker))
                substituting = true;
        }
        // Set when line now holds the template line after a substitution block, which must not go
        // through EveryLine but can still open a repeat block.
        bool afterSubstitution = false;
        if (pass.ListSubstitution && Holds(line, SubstituteBeginMarker)) {
            if (!handleSubstitute(templ, page, line)) return TTemplateResult::TemplateError;
            // The expanded block is already in page, so a template that ends here has no further
            // line to write.
            if (templ.Eof()) break;
            line = templ.ReadLn();
            afterSubstitution = true;
        }
        // Runs before the marker test, so a value it puts in can itself make the line a repeat
        // start.
        if (!afterSubstitution && pass.EveryLine) pass.EveryLine(line);
        if (!pass.RepeatBlock || !Holds(line, RepeatStartMarker)) {
            if (!pass.OtherLine || pass.OtherLine(line)) WriteLine(page, line);
            continue;
        }
        // The block's lines are stored as read. A block whose end marker never comes runs to the
        // template's end, its last line included.
        while (!templ.Eof()) {
            std::string blockLine = templ.ReadLn();
            if (Holds(blockLine, RepeatEndMarker)) break;
            // The end marker is tested first, so exactly 30 lines pass and the 31st fails. The
            // store is not cleared between blocks: after a first block of 20 lines a second has
            // room for 10.
            if (static_cast<int>(block.size()) >= MaxRepeatBlockLines) {
                Log("Error:RepeatBlockTooLong-" + templ.FileName());
                return TTemplateResult::TemplateError;
            }
            block.push_back(std::move(blockLine));
        }
        for (int item = 1; item <= pass.ItemCount; ++item) {
            for (const std::string& blockLine : block) {
                // Each item fills a fresh copy; filling the stored line itself would leave no
                // placeholders for item 2.
                std::string copy = blockLine;
                if (!pass.ItemLine || pass.ItemLine(item, copy)) WriteLine(page, copy);
            }
        }
    }
    return TTemplateResult::Written;
}

TTemplateResult RunTemplatePass(const std::string& templateFile, const std::string& pageFile,
                                const TTemplatePass& pass)
{
    try {
        // Emptying the page first means an unreadable template leaves no old page behind.
        if (!pf::WriteFileBytes(pageFile, "")) {
            Log("Error:PageNotCreated-" + pageFile);
            return TTemplateResult::PageNotWritten;
        }
        TTextFile templ;
        bool ok = false;
        assignAndResetTextFile(templ, templateFile, ok);
        if (!ok) return TTemplateResult::TemplateUnreadable;
        std::string page;
        const TTemplateResult result = ApplyTemplate(templ, pass, page);
        templ.Close();
        // Also reached after TemplateError, so the partial page is written; the pass's own result
        // is returned only if that write succeeds.
        if (!pf::WriteFileBytes(pageFile, page)) {
            Log("Error:PageNotWritten-" + pageFile);
            return TTemplateResult::PageNotWritten;
        }
        return result;
    } catch (...) {
        Log("Error:TemplatePass-" + templateFile);
        return TTemplateResult::TemplateError;
    }
}

bool WriteTemplatePass(const std::string& templateFile, const std::string& pageFile, const TTemplatePass& pass)
{
    try {
        TTextFile templ;
        bool ok = false;
        assignAndResetTextFile(templ, templateFile, ok);
        if (!ok) {
            toLog("TemplateNotRead-" + templateFile);
            return false;
        }
        std::string page;
        const TTemplateResult result = ApplyTemplate(templ, pass, page);
        templ.Close();
        // The partial page text is dropped here, which keeps the old file unchanged.
        if (result != TTemplateResult::Written) return false;
        if (pf::WriteFileBytes(pageFile, page)) return true;
        toLog("PageNotWritten-" + pageFile);
        return false;
    } catch (...) {
        Log("Error:TemplatePass-" + templateFile);
        return false;
    }
}

void PutMarkup(std::string& line, const std::string& placeholder, const std::string& markup)
{
    line = pf::StringReplace(line, placeholder, markup, true, false);
}

void PutText(std::string& line, const std::string& placeholder, const std::string& text)
{
    // Only the value is escaped, before it goes in, so the line's own markup stays markup.
    PutMarkup(line, placeholder, HtmlEscape(text));
}

std::string SendLink(const std::string& keys, const std::string& text)
{
    return "<a target=\"_top\" href=\"http://127.0.0.1/SEND=" + HtmlEscape(keys) + "\">" + HtmlEscape(text) +
           "</a>";
}

std::string StripLink(int row, int col, const std::string& text)
{
    // Row 5 and column 12 give SELECT=R5C12.
    return "<a href=\"SELECT=R" + std::to_string(row) + "C" + std::to_string(col) + "\">" + HtmlEscape(text) +
           "</a>";
}

// The link is closed: an open one would make the rest of the page around it part of the link.
std::string MailLink(const std::string& address)
{
    const std::string a = HtmlEscape(address);
    return "<a href=\"MAILTO:" + a + "\">" + a + "</a>";
}

std::string WebLink(const std::string& address)
{
    const std::string a = HtmlEscape(address);
    return "<a href=\"HTTP://" + a + "\">" + a + "</a>";
}
