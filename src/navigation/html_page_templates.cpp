#include "navigation/html_page_templates.h"

#include "platform/fs/files.h"
#include "platform/text/string_list.h"
#include "services/logging.h"

#include <vector>

namespace {

const char* const RepeatStart = "<!-- repeat start -->";
const char* const RepeatEnd = "<!-- repeat end -->";

bool Holds(const std::string& line, const char* marker)
{
    return line.find(marker) != std::string::npos;
}

bool ReadTemplate(const std::string& templ, pf::TStringList& lines)
{
    std::string bytes;
    if (!pf::ReadFileBytes(templ, bytes)) {
        toLog("TemplateNotRead-" + templ);
        return false;
    }
    lines.SetText(bytes);
    return true;
}

bool WritePage(const std::string& page, const pf::TStringList& lines)
{
    if (pf::WriteFileBytes(page, lines.Text())) return true;
    toLog("PageNotWritten-" + page);
    return false;
}

void Put(pf::TStringList& out, const std::optional<std::string>& line)
{
    if (line) out.Add(*line);
}

}  // namespace

bool WriteTemplatePage(const std::string& templ, const std::string& page, const TTemplateLine& line)
{
    pf::TStringList in, out;
    if (!ReadTemplate(templ, in)) return false;
    for (const std::string& l : in)
        Put(out, line(l));
    return WritePage(page, out);
}

bool WriteRepeatTemplatePage(const std::string& templ, const std::string& page, int items,
                             const TTemplateLine& line, const TRepeatLine& block)
{
    pf::TStringList in, out;
    if (!ReadTemplate(templ, in)) return false;
    const std::vector<std::string>& lines = in.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!Holds(lines[i], RepeatStart)) {
            Put(out, line(lines[i]));
            continue;
        }
        std::size_t end = i + 1;
        while (end < lines.size() && !Holds(lines[end], RepeatEnd))
            ++end;
        for (int item = 1; item <= items; ++item)
            for (std::size_t b = i + 1; b < end; ++b)
                Put(out, block(item, lines[b]));
        i = end;  // the end marker (or the template's end) is passed over
    }
    return WritePage(page, out);
}
