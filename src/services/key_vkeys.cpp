/*
 * Loads the virtual-key table of KeyMap from a text file and answers look-ups from it.
 * LoadVKeysFile has to run before GetVKeySequence can find anything, since the entries start out
 * empty.
 */
#include "services/key_vkeys.h"

#include "platform/app/virtual_key_map.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/text/string_list.h"
#include "platform/text/strings.h"
#include "services/key_map.h"
#include "services/key_tokens.h"
#include "services/message_boxes.h"

namespace {

constexpr int kLastEntry = 165;
constexpr int kSequenceLength = 5;

std::string StoredSequence(const std::string& field)
{
    // Tokens are translated before the cut to five characters. "<CMD5>" becomes ESC ESC "K05",
    // which just fits; cut first, it would be "<CMD5" and no longer a token.
    std::string sequence = field;
    TranslateCmdTokens(sequence);
    return pf::Copy(sequence, 1, kSequenceLength);
}

std::string CmdSequence(int n)
{
    std::string sequence = "<CMD" + pf::IntToStr(n) + ">";
    TranslateCmdTokens(sequence);
    return sequence;
}

}  // namespace

void LoadVKeysFile()
{
    const std::string path = pf::ResolveName(pf::AppDir() + "\\runfiles\\vkeys.txt");
    pf::TStringList lines;
    if (!pf::FileExists(path) || !lines.LoadFromFile(path)) {
        ShowMessageText("File " + path + " is not found.");
        return;
    }

    for (int i = 1; i < lines.Count(); ++i) {
        std::string line = lines[i];
        if (pf::Trim(line).empty()) continue;
        // Without this a line ending in a comma would lose its last, empty field.
        if (line.back() == ',') line += "\"\"";
        pf::TStringList fields;
        fields.SetCommaText(line);
        int index = 0;
        if (!pf::TryStrToInt(fields[1], index)) {
            // Entries from earlier lines stay in the table, but the function keys below are not
            // set.
            ShowMessageText("runfiles\\VKeys.Text contains an invalid Index =" + fields[1]);
            return;
        }
        if (index < 1 || index > kLastEntry) continue;
        TVKeyEntry& entry = KeyMap.VKeysTable[index];
        entry.Plain = StoredSequence(fields[2]);
        // The file's column order is plain, Shift, Ctrl, Shift with Ctrl, which differs from the
        // member order of TVKeyEntry.
        entry.Shift = StoredSequence(fields[3]);
        entry.Ctrl = StoredSequence(fields[4]);
        entry.ShiftCtrl = StoredSequence(fields[5]);
    }

    // The function keys always send the block-mode command keys.
    for (int vk = 112; vk <= 123; ++vk) {
        // F1 is 112, giving command 1 plain and 13 with Shift; F12 is 123, giving 12 and 24. The
        // two Ctrl forms keep what the file gave them.
        KeyMap.VKeysTable[vk].Plain = CmdSequence(vk - 111);
        KeyMap.VKeysTable[vk].Shift = CmdSequence(vk - 99);
    }
}

std::string GetVKeySequence(int virtualKey, bool shift)
{
    if (virtualKey < 1 || virtualKey >= kLastEntry) return std::string();
    const TVKeyEntry& entry = KeyMap.VKeysTable[virtualKey];
    const bool ctrl = pf::LiveShiftState() & pf::ssCtrl;
    if (shift) return ctrl ? entry.ShiftCtrl : entry.Shift;
    return ctrl ? entry.Ctrl : entry.Plain;
}
