#pragma once
// One command of the index as its handler sees it (command_packets*.cpp): the packet, its fields and the
// failure log lines. Internal to the command packet interpreter.
#include "hostcmd/command_packet_text.h"
#include "services/logging.h"

#include <stdexcept>
#include <string>

class TGUIform;

struct TCommandCall
{
    TGUIform& Form;
    const TCommandPacket& Packet;

    int Count() const { return Packet.FieldCount(); }
    const std::string& F(int n) const { return Packet.Field(n); }
    const std::string& Word() const { return Packet.Word; }
    // A failure: the tag followed directly by the packet text.
    void Fail(const std::string& tag) const { toLog(tag + Packet.Text); }
};

// A field that should be a number and is not: the guarded commands log it with their msg1 tag.
struct TNotANumber : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
// The plain string-to-integer conversion: anything but a whole number in range throws TNotANumber.
int FieldNumber(const std::string& text);

// Runs a command's body; a run-time error inside it is logged with the tag.
template <class TBody> void Guarded(const TCommandCall& c, const std::string& tag, TBody body)
{
    try {
        body();
    } catch (const std::exception&) {
        c.Fail(tag);
    }
}

// The handlers, by group. Each checks its field count itself.
void RunCustomFormCommand(TCommandCall& c);  // command_packets_cde.cpp
void RunCSEDIT(TCommandCall& c);             // command_packets_cde.cpp
// The file, mail and program commands (command_packets_files.cpp).
void RunFileMailProgramCommand(TCommandCall& c);
// The window, page and menu commands (command_packets_later.cpp).
void RunWindowPageMenuCommand(TCommandCall& c);
