/*
 * Cuts a packet into fields at its commas and keeps the whole text beside them, so a command can
 * read one field or everything from a field on.
 */
#include "hostcmd/command_packet_text.h"

#include <algorithm>

namespace {

// Field returns a reference, so a missing field needs an empty string that outlives the call.
const std::string kNoField;

}  // namespace

const std::string& TCommandPacket::Field(int n) const
{
    if (n < 1 || n > FieldCount()) return kNoField;
    return Fields[static_cast<std::size_t>(n - 1)];
}

std::string TCommandPacket::RestFrom(int n) const
{
    if (n < 1 || n > FieldCount()) return {};
    // The fields were cut at commas, so field n starts after the first n - 1 fields and their commas.
    std::size_t start = 0;
    // For "FW,ab,c", field 3 starts at (2 + 1) + (2 + 1) = 6.
    for (int i = 1; i < n; ++i) start += Fields[static_cast<std::size_t>(i - 1)].size() + 1;
    return Text.substr(start);
}

std::string UpperCaseBytes(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

TCommandPacket ParseCommandPacket(const std::string& text, bool backquoteSeparates)
{
    TCommandPacket packet;
    packet.Text = text;
    if (backquoteSeparates) std::replace(packet.Text.begin(), packet.Text.end(), '`', ',');
    if (packet.Text.empty()) return packet;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = packet.Text.find(',', start);
        if (comma == std::string::npos) {
            // The remainder is the last field; after a trailing comma it is empty but still
            // counts.
            packet.Fields.push_back(packet.Text.substr(start));
            break;
        }
        packet.Fields.push_back(packet.Text.substr(start, comma - start));
        start = comma + 1;
    }
    packet.Word = UpperCaseBytes(packet.Fields.front());
    return packet;
}
