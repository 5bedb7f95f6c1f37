/*
 * Rebuilds the table of drop-down definitions from an alternative set's file followed by the saved
 * default set. Lines are cut at their TABs, screened, and collected in a local vector that
 * replaces the shared table at the very end, together with both counts. An unknown name or an
 * unreadable file returns before that, so the old table stays whole. The saved set is just read
 * here and must be filled beforehand.
 */
#include "services/special_fields.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/strings.h"
#include "services/logging.h"
#include "services/records/session_state.h"

TSpecialFieldsState SpecialFields;

namespace {

constexpr int FieldsPerLine = 8;

// The fields after the leading TAB and the line number; missing ones are empty.
std::array<std::string, FieldsPerLine> LineFields(const std::string& line)
{
    std::array<std::string, FieldsPerLine> fields;
    // Position 0 is the leading TAB, so the search from 1 finds the one after the line number. For
    // TAB, 1, TAB, True, TAB, City, from is 2, fields[0] is "True" and fields[1] is "City".
    size_t from = line.find('\t', 1);  // skip the line number
    for (int i = 0; i < FieldsPerLine && from != std::string::npos; ++i) {
        const size_t next = line.find('\t', from + 1);
        fields[i] = line.substr(from + 1, next == std::string::npos ? std::string::npos : next - from - 1);
        from = next;
    }
    return fields;
}

std::vector<std::string> DefinitionLines(const std::string& bytes)
{
    pf::TStringList lines;
    lines.SetText(bytes);
    std::vector<std::string> result;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] != '\t') break;
        result.push_back(line);
    }
    return result;
}

}  // namespace

void LoadSpecialDataEntryFields(const std::string& listName)
{
    std::string path;
    for (int i = 0; i < SpecialFieldListPairs; ++i) {
        if (pf::SameText(SpecialFields.DDlistNames[i], listName)) {
            path = SpecialFields.DDlistPaths[i];
            break;
        }
    }
    path = pf::StringReplace(path, "$appdir", pf::AppDir(), true, true);
    std::string bytes;
    // A name that matched no set has left path empty and ends here.
    if (path.empty() || !pf::FileExists(path) || !pf::ReadFileBytes(path, bytes)) return;

    std::vector<TSpecialDataEntryField> loaded;
    for (const std::string& line : DefinitionLines(bytes)) {
        if (static_cast<int>(loaded.size()) >= MaxSpecialDataEntryFields) break;
        const std::array<std::string, FieldsPerLine> f = LineFields(line);
        // "True" must match exactly. f[3], the description, is not used.
        if (f[0] != "True" || f[1].empty() || f[4].empty()) continue;
        std::string source;
        if (!ExpandLogInSourcePath(f[4], SessionState.CurrentUserName, source)) continue;
        // A path still holding the placeholder cannot be looked up on disk yet, so it is let
        // through.
        if (!pf::FileExists(source) && pf::Pos("$PATH", pf::UpperCase(source)) == 0) continue;
        TSpecialDataEntryField& d = loaded.emplace_back();
        d.InUse = 1;
        d.Label = f[1];
        d.LabelPosition = f[2];
        d.SourcePath = source;
        d.Title = f[5];
        d.Delimiter = f[6];
        d.IgnoreLines = pf::StrToIntDef(pf::Trim(f[7]), 0);
    }
    for (const TSpecialDataEntryField& saved : SpecialFields.SavedSpecialDataEntryFields) {
        // The alternative set has first claim on the 2000 places: after 1500 loaded entries, 500
        // saved ones still fit.
        if (static_cast<int>(loaded.size()) >= MaxSpecialDataEntryFields) break;
        loaded.push_back(saved);
    }
    // Saved entries carry numbers from their own table, so the whole list is renumbered: after
    // three loaded entries the first saved one becomes 4.
    for (size_t i = 0; i < loaded.size(); ++i)
        loaded[i].EntryNumber = static_cast<int>(i) + 1;
    SpecialFields.SpecialDataEntryFields = std::move(loaded);
    // Counted from the shared table, because loaded has been moved from.
    SpecialFields.DDdefCount = static_cast<int>(SpecialFields.SpecialDataEntryFields.size());
    SpecialFields.DDCount = SpecialFields.DDdefCount;
}

void ResetSpecialFieldsForTests()
{
    SpecialFields = TSpecialFieldsState{};
}

bool ExpandLogInSourcePath(const std::string& path, const std::string& userName, std::string& out)
{
    // The search is case-sensitive, and without "$log" the user name is not checked at all. On a
    // refusal below, out stays untouched.
    if (path.find("$log") == std::string::npos) {
        out = path;
        return true;
    }
    // The name becomes part of a path: it must not leave the folder the definition names.
    if (userName.find_first_of("/\\:") != std::string::npos || userName.find("..") != std::string::npos) {
        toLog("DDSource-UserNameRefused=" + userName);
        return false;
    }
    out = pf::StringReplace(path, "$log", userName, true, false);
    return true;
}
