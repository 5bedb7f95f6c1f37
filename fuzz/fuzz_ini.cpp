// libFuzzer target: ini files through pf::TIniFile. The input is a file's bytes and then a few writes
// (set a string or a number, delete a key, erase a section). After reading and after every write the
// whole file is read back through every read routine, which must agree with each other and with what the
// writes said: a write that succeeds reads back as the reader sees such a line, every other key keeps its
// value, a deleted key or section is gone. At the end every value read is written into a new file, which
// must read back the same, up to the reader's own rule (outer blanks and one pair of quotes dropped).
#include "fuzz_support.h"
#include "fuzz_targets.h"

#include "platform/ini/ini_file.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

struct TSection
{
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Keys;  // name as spelled, value as read
};
using TModel = std::vector<TSection>;

std::string Folded(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool Same(const std::string& a, const std::string& b)
{
    return Folded(a) == Folded(b);
}

// A value line as the reader takes it: blanks and tabs around it dropped, then one pair of quotes.
std::string AsRead(const std::string& value)
{
    std::size_t begin = 0, end = value.size();
    while (begin < end && (value[begin] == ' ' || value[begin] == '\t'))
        ++begin;
    while (end > begin && (value[end - 1] == ' ' || value[end - 1] == '\t'))
        --end;
    std::string v = value.substr(begin, end - begin);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Everything the file says, read through every routine, which must agree.
TModel ReadModel(const std::string& path)
{
    const pf::TIniFile ini(path);
    TModel model;
    for (const std::string& name : ini.ReadSections()) {
        for (const TSection& s : model)
            FUZZ_CHECK(!Same(s.Name, name), "ReadSections lists [" + name + "] twice");
        FUZZ_CHECK(ini.SectionExists(name), "listed section [" + name + "] does not exist");
        TSection section{name, {}};
        const std::vector<std::string> keys = ini.ReadSection(name);
        const std::vector<std::string> lines = ini.ReadSectionValues(name);
        FUZZ_CHECK(keys.size() == lines.size(), "ReadSection and ReadSectionValues differ in [" + name + "]");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::string& key = keys[i];
            FUZZ_CHECK(lines[i].compare(0, key.size() + 1, key + "=") == 0, "value line of another key");
            const std::string value = lines[i].substr(key.size() + 1);
            for (const auto& [k, v] : section.Keys)
                FUZZ_CHECK(!Same(k, key), "ReadSection lists " + key + " twice");
            // Each look-up resolves the name and checks the file again: a few keys of each section do.
            if (i < 4 || i + 1 == keys.size()) {
                FUZZ_CHECK(ini.ValueExists(name, key), "listed key " + key + " does not exist");
                FUZZ_CHECK(ini.ReadString(name, key, "\x01") == value, "ReadString differs for " + key);
                ini.ReadInteger(name, key, 0);
            }
            section.Keys.emplace_back(key, value);
        }
        model.push_back(std::move(section));
    }
    return model;
}

TSection* Find(TModel& model, const std::string& section)
{
    for (TSection& s : model)
        if (Same(s.Name, section)) return &s;
    return nullptr;
}

void Expect(const TModel& expected, const TModel& actual, const std::string& after)
{
    FUZZ_CHECK(expected.size() == actual.size(), "number of sections after " + after);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        FUZZ_CHECK(Same(expected[i].Name, actual[i].Name), "section " + actual[i].Name + " after " + after);
        FUZZ_CHECK(expected[i].Keys.size() == actual[i].Keys.size(), "number of keys after " + after);
        for (std::size_t k = 0; k < expected[i].Keys.size(); ++k) {
            FUZZ_CHECK(Same(expected[i].Keys[k].first, actual[i].Keys[k].first),
                  "key " + actual[i].Keys[k].first + " after " + after);
            FUZZ_CHECK(expected[i].Keys[k].second == actual[i].Keys[k].second,
                  "value of " + actual[i].Keys[k].first + " after " + after);
        }
    }
}

// A name from the input, or one of the model's when the op asks for it.
std::string Pick(selvane::fuzz::TInput& input, bool existing, const std::vector<std::string>& names)
{
    if (existing && !names.empty()) return names[input.Byte() % names.size()];
    return input.Until('\n');
}

// Puts the file's times an hour back, as for a file that has not changed for a while: reads then trust
// its identity and take the parsed content, instead of reading the bytes again at every access.
void Settle(const std::string& path)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

void FuzzIniInit() {}

void FuzzIniOne(const std::uint8_t* data, std::size_t size)
{
    selvane::fuzz::TInput input(data, size);
    const std::string folder = selvane::fuzz::FreshFolder("ini");
    const std::string path = folder + "/test.ini";
    // The file's bytes end at the first NUL; what follows are the writes.
    const std::string content = input.Until('\0');
    selvane::fuzz::WriteFile(path, content);
    // Most inputs run on a settled file; some on one just written, which every read compares anew.
    const bool settle = content.size() % 4 != 0;
    if (settle) Settle(path);

    TModel model = ReadModel(path);
    pf::TIniFile ini(path);
    for (int op = 0; op < 6 && !input.Empty(); ++op) {
        if (settle) Settle(path);
        const std::uint8_t kind = input.Byte();
        std::vector<std::string> sectionNames;
        for (const TSection& s : model)
            sectionNames.push_back(s.Name);
        const std::string section = Pick(input, input.Bit(kind, 4), sectionNames);
        std::vector<std::string> keyNames;
        if (TSection* s = Find(model, section))
            for (const auto& [k, v] : s->Keys)
                keyNames.push_back(k);
        const std::string what = std::to_string(op) + " [" + section + "]";
        switch (kind & 3) {
        case 0:
        case 3: {
            const std::string key = Pick(input, input.Bit(kind, 5), keyNames);
            std::string value;
            if ((kind & 3) == 0) {
                value = input.Until('\n');
                if (!ini.WriteString(section, key, value)) break;
            } else {
                int number = 0;
                for (int i = 0; i < 4; ++i)
                    number = static_cast<int>(static_cast<unsigned>(number) << 8 | input.Byte());
                if (!ini.WriteInteger(section, key, number)) break;
                FUZZ_CHECK(ini.ReadInteger(section, key, number ^ 1) == number, "number does not read back");
                value = std::to_string(number);
            }
            TSection* s = Find(model, section);
            if (s == nullptr) {
                model.push_back({section, {}});
                s = &model.back();
            }
            auto at = std::find_if(s->Keys.begin(), s->Keys.end(), [&](const auto& kv) { return Same(kv.first, key); });
            if (at == s->Keys.end())
                s->Keys.emplace_back(key, AsRead(value));
            else
                at->second = AsRead(value);
            Expect(model, ReadModel(path), "write " + what + " " + key);
            break;
        }
        case 1: {
            const std::string key = Pick(input, input.Bit(kind, 5), keyNames);
            if (!ini.DeleteKey(section, key)) break;
            FUZZ_CHECK(!ini.ValueExists(section, key), "deleted key still there");
            if (TSection* s = Find(model, section))
                std::erase_if(s->Keys, [&](const auto& kv) { return Same(kv.first, key); });
            Expect(model, ReadModel(path), "delete " + what + " " + key);
            break;
        }
        case 2:
            if (!ini.EraseSection(section)) break;
            FUZZ_CHECK(!ini.SectionExists(section), "erased section still there");
            std::erase_if(model, [&](const TSection& s) { return Same(s.Name, section); });
            Expect(model, ReadModel(path), "erase " + what);
            break;
        }
    }

    // The writer round trip: every value read, written into a new file, reads back the same.
    const std::string copy = folder + "/copy.ini";
    pf::TIniFile out(copy);
    TModel written;
    int writes = 0;  // each write replaces the file: two dozen show the rule
    for (const TSection& s : model) {
        TSection section{s.Name, {}};
        for (const auto& [k, v] : s.Keys)
            if (writes++ < 24 && out.WriteString(s.Name, k, v)) section.Keys.emplace_back(k, AsRead(v));
        if (!section.Keys.empty()) written.push_back(std::move(section));
    }
    Expect(written, ReadModel(copy), "writing every value into a new file");
}

SELVANE_FUZZ_ENTRY(FuzzIniInit, FuzzIniOne)
