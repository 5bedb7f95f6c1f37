/*
 * Fills the packet table with the start text, end text, maximum and flags of the packets that suit
 * the application type and the family switches. DefinePacketTable and DefineZebrinPackets each
 * build their list of rows afresh on every call and hand it row by row to DefinePacket. Both write
 * by packet number into the same table, and number 41 occurs in both lists, so when both define it
 * the later call decides what it holds.
 */
#include "services/packet_table_setup.h"

#include "services/app_type.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/packet_table.h"
#include "services/subsystem_calls.h"

#include <vector>

const std::string PacketStartOne = "\x1b(:\x08\x08\x1b):";
const std::string PacketStartTwo = "\x1b(;\x08\x06\x1b);";

namespace {

// The AppTypeCode value that selects packet 32; the other type tests in PacketRows use bare
// numbers.
constexpr int kDataFlexType = 6;
// The number of the "(@" ... "@)" row. Defining it also clears the packet command flags, so the
// two must change together if the row is ever renumbered.
constexpr int kCommandPacket = 5;

// --- The packet table -------------------------------------------------------------------------------

enum class TRowKind {
    Define,      // write the whole definition
    DisableOnly  // only clear the enabled flag
};
// A row carries this instead of a bool so that DefinePacketTable can look up the setting when it
// writes the row. IfHalbekAbortMsg still defines the packet when the setting is off, but leaves it
// disabled.
enum class TOn {
    No,
    Yes,
    IfHalbekAbortMsg  // as [Messages] EnableHalbekabortMsg
};

// One line of the table in PacketRows. The fields are filled by position, so their order here must
// match the columns there; On, S, N and D are On, KeepStart, KeepEnd and StoreData.
struct TPacketRow
{
    // A false condition does not keep the row from being built, only from being applied:
    // DefinePacketTable passes over it.
    bool When;  // the row's condition, evaluated when the table is built
    int No;
    std::string Start;
    std::string End;
    int Max;
    TOn On;
    bool KeepStart, KeepEnd, StoreData;
    // The default lets ordinary rows leave out the last column; only the row that switches packet
    // 7 off names a kind.
    TRowKind Kind = TRowKind::Define;
};

// Built at program start like PacketStartOne and PacketStartTwo, so the table functions must not
// be called from another file's static initialiser, where these strings may not exist yet.
const std::string ESC = "\x1b";
// Makes a one-byte string from a code above 127, such as 0xD9, so that it can stand in a Start or
// End column like any other text.
std::string Ch(unsigned char c)
{
    return std::string(1, static_cast<char>(c));
}

// The rows in their fixed order; a later row for the same number replaces an earlier one.
std::vector<TPacketRow> PacketRows()
{
    // Several numbers are shared between families, and there the row order is the priority. With
    // KelmarSwitch and CorvaneSwitch both on, packet 27 is first defined with "^" and then again
    // with "SELECT", which stays. Packets 29, 30 and 31 work the same way: the QueskSwitch,
    // WyndSwitch and HalbekSwitch rows come last and win. Moving a row can therefore change the
    // result for a host with more than one switch on.
    const TFamilySwitches& f = Families;
    const TFamilySettings& s = FamilySettings;
    const int type = f.AppTypeCode;
    // Exactly one of the three rows for packet 7 applies: with progressOk true, ProgressNT picks
    // between the coloured button text and "<OK"; with it false, the packet is switched off. Type
    // 3 without UseProgressOkBtn thus takes the DisableOnly row.
    const bool progressOk = type == 3 && f.UseProgressOkBtn;
    constexpr TOn Y = TOn::Yes, N = TOn::No;
    constexpr bool o = false, I = true;
    // clang-format off
    return {
        // When                               No  Start                                                      End                            Max   On  S  N  D
        {f.Pelkapp,                           40, ESC + "[1;1H" + ESC + "[2J" + ESC + "[H" + ESC + "[25;1H", "Press space bar to continue", 50,   Y, o, o, o},
        {f.Pelkapp,                           41, ":",                                                       ESC + "[4m",                   25,   N, o, o, o},
        {f.KelmarSwitch,                      12, ":",                                                       ESC + "[4m",                   25,   N, o, o, o},
        {f.KelmarSwitch,                      27, "^",                                                       "",                            1,    Y, o, o, o},
        {type == 2,                            1, ESC + "[?-" + ESC + "[?",                                  "+",                           0,    Y, o, o, I},
        {type == 2,                            2, ESC + "[?w1",                                              "%",                           0,    Y, o, o, I},
        {type == 2,                            3, ESC + "[?w0",                                              "%",                           0,    Y, I, I, I},
        {type == 2,                           10, ESC + ESC + ESC + ESC + ESC,                               "[c",                          7,    Y, o, o, o},
        {type == 2,                           17, PacketStartOne,                                            "",                            7,    Y, o, o, o},
        {type == 2,                           18, PacketStartTwo,                                            "",                            7,    Y, o, o, o},
        {true,                                 4, "login",                                                   ":",                           6,    N, o, o, o},
        {true,                                 5, "(@",                                                      "@)",                          1000, Y, o, o, I},
        {type == 4,                           22, ESC + "[=6;",                                              "7C",                          7,    Y, o, o, o},
        {type == 4,                           23, "Select ",                                                 "printer",                     20,   Y, o, o, o},
        {type == 4,                           24, "Printing ",                                               "complete",                    20,   Y, o, o, o},
        {type == 4,                           25, "Exit Classic ",                                           "$ ",                          230,  Y, o, o, o},
        {f.CorvaneSwitch,                     27, "SELECT",                                                  ":",                           15,   Y, o, o, o},
        {f.Mirlowapp,                         27, ESC + "[16;29HRELEASE THIS TERMINAL? ",                    "(Y/N) ",                      40,   Y, o, o, o},
        {f.HanvorSwitch && !f.UseCSforYesNoMsgs, 27, "Do you really wish",                                   " to exit? (Y/N):",            36,   Y, o, o, o},
        {f.UseGenericBrowseLookup,            28, s.GenericBrowseLookupStr,                                  "",   static_cast<int>(s.GenericBrowseLookupStr.size()), Y, o, o, o},
        {f.MarliskSwitch,                     27, "\n|UW",                                                   "|",                           45,   Y, o, o, I},
        {f.Trequaapp && f.ProgressNT,         29, ESC + "[0;",                                               "30;47m",                      11,   N, o, o, o},
        {f.Trequaapp && !f.ProgressNT,        29, ESC + "[4",                                                "m",                           4,    N, o, o, o},
        {f.QueskSwitch,                       29, "^^^",                                                     "",                            3,    Y, o, o, o},
        {progressOk && f.ProgressNT,           7, ESC + "[1;33;41m<" + ESC + "[1;37;44mO",                   ESC + "[1;33;41mK>",           34,   Y, o, o, o},
        {progressOk && !f.ProgressNT,          7, "<OK",                                                     ">",                           20,   Y, o, o, o},
        {!progressOk,                          7, "",                                                        "",                            0,    N, o, o, o, TRowKind::DisableOnly},
        {type == 3,                           16, Ch(FrameBottomRight),                                      "",                            2,    N, o, o, o},
        {type == 1,                            8, "Press ",                                                  "To Continue",                 60,   Y, I, I, I},
        {type == 1,                            9, "Press ",                                                  "to continue",                 60,   Y, I, I, I},
        {type == 1,                           11, ESC + "[41m Arrows " + ESC + "[44m ",                      "",                            25,   Y, o, o, o},
        {type == 1,                           14, ESC + "[41m ARROWS " + ESC + "[44m",                       "",                            20,   Y, I, I, I},
        {type == 1,                           15, "Enter Index Search Data",                                 Ch(FrameBottomRight),          1000, Y, I, I, I},
        {type == 1,                           19, Ch(FrameVert),                                             "",                            10,   N, o, o, o},
        {type == 1,                           21, Ch(FrameHoriz),                                            "",                            10,   N, o, o, o},
        {type == 1,                           20, ESC + "[42m Press " + ESC + "[41m Enter ",                 Ch(0xD9),                      60,   Y, o, o, o},
        {true,                                26, "\xff\xfemqinit",                                          "\xfe\xff",                    10,   Y, o, o, o},
        {f.Pevra2,                            30, ESC,                                                       "[25;79H",                     18,   N, o, o, o},
        {f.Pevra2,                            31, ESC,                                                       "[4m",                         18,   N, o, o, o},
        {f.HalbekSwitch,                      31, "\r\n!",                                                   "",                            3,    TOn::IfHalbekAbortMsg, o, o, o},
        {f.WyndSwitch && f.SwitchesReloaded,  30, "tnw",                                                     "tnw",                         6,    Y, o, o, o},
        {type == kDataFlexType,               32, "Systems Logon",                                           "Module",                      20,   Y, I, I, I},
    };
    // clang-format on
}

// A shorter row than TPacketRow: it has no condition, and it adds EndByCount, which DefinePacket
// does not take.
struct TZebrinRow
{
    int No;
    std::string Start;
    std::string End;
    int Max;
    bool StoreData, EndByCount;
};

// Tenzor's windowed-terminal packets; all enabled, start and end not kept.
std::vector<TZebrinRow> ZebrinRows()
{
    // A NUL needs its own string: a literal beginning with a zero byte would convert to an empty
    // std::string. NUL + "\xfe" gives the two-byte end that packets 48 and 49 need. Packets 44 and
    // 48 have the same start, ESC X 01, and differ in end and maximum. Packet 41 is the one row
    // with an empty end, and the one with EndByCount set.
    const std::string NUL(1, '\0');
    // clang-format off
    return {
        // No  Start                      End              Max  D      C
        {41, ESC + "M!",                  "",              18,  true,  true},
        {42, ESC + "M\"",                 "\x7f",          15,  true,  false},
        {43, "\x1fZ!",                    "\x7f",          4,   false, false},
        {44, ESC + "X\x01",               "\x03",          12,  true,  false},
        {45, ESC + "X\x02",               "\x03",          12,  true,  false},
        {46, ESC + "[2J" + ESC,           "[H",            7,   false, false},
        {47, ESC + "J\r",                 "\x7f",          100, true,  false},
        {48, ESC + "X\x01",               NUL + "\xfe",    7,   true,  false},
        {49, ESC + "X\x12",               NUL + "\xfe",    7,   true,  false},
    };
    // clang-format on
}

}  // namespace

void DefinePacketTable()
{
    for (const TPacketRow& row : PacketRows()) {
        // A row passed over leaves its packet as it was, with whatever an earlier call defined.
        // Switching a packet off takes a row of its own, as packet 7 has.
        if (!row.When) continue;
        if (row.Kind == TRowKind::DisableOnly) {
            // Start, end and the other fields of the entry stay untouched; only a Define row
            // rewrites them.
            MyPacket(row.No).pEnabled = false;
            continue;
        }
        // For packet 31 of HalbekSwitch this follows EnableHalbekabortMsg as it stands now, so a
        // changed setting takes effect only when the table is defined again.
        const bool on =
            row.On == TOn::Yes || (row.On == TOn::IfHalbekAbortMsg && Families.EnableHalbekabortMsg);
        DefinePacket(row.No, row.Start, row.End, row.Max, on, row.KeepStart, row.KeepEnd, row.StoreData);
        // The row for packet 5 has no condition, so this runs once in every call of
        // DefinePacketTable, after the packet has its new definition.
        if (row.No == kCommandPacket) ClearPacketCommandFlags();
    }
}

void DefineZebrinPackets()
{
    for (const TZebrinRow& row : ZebrinRows()) {
        // The three constants are enabled, start not kept and end not kept, the same for all nine
        // rows.
        DefinePacket(row.No, row.Start, row.End, row.Max, true, false, false, row.StoreData);
        // Set after DefinePacket and for every row, false included, so that a number never keeps
        // the flag from an earlier use. Packet 41 gets true, 42 to 49 get false.
        MyPacket(row.No).pEndByCount = row.EndByCount;
    }
}
