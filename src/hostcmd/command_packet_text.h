#pragma once
// The text of one command packet, "(@" WORD "," arguments "@)" without the markers, split the way every
// command reads it. Pure byte-string work: the text is never decoded, so bytes such as 0xFB, 0xFD and 0xFE
// reach the commands as the host sent them.
//
// Fields are the comma-separated parts; the count is the number of commas plus 1, and 0 for an empty
// text. Field 1 is the command word, compared upper-cased (ASCII letters only), so a host may write it in
// any case. The rest from field n is the text from the start of field n to the end, commas included.
#include <string>
#include <vector>

struct TCommandPacket
{
    std::string Text;                 // the packet text as it was collected
    std::vector<std::string> Fields;  // field 1 is Fields[0]
    std::string Word;                 // field 1, upper-cased; empty for an empty text

    int FieldCount() const { return static_cast<int>(Fields.size()); }
    // Field n (1-based); empty when there is no such field.
    const std::string& Field(int n) const;
    // The text from the start of field n to the end of the packet; empty past the last field.
    std::string RestFrom(int n) const;
};

// Splits a packet text. With `backquoteSeparates` (the DataFlex application type) every "`" is a comma
// first, so a field cannot hold that character there.
TCommandPacket ParseCommandPacket(const std::string& text, bool backquoteSeparates = false);

// The ASCII upper case of a byte string; other bytes are left as they are.
std::string UpperCaseBytes(const std::string& text);
