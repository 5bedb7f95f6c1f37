#include "platform/term/ibm3151_emulator.h"

#include <array>

namespace pf {
namespace {

// Control bytes with a meaning of their own.
constexpr unsigned char NUL = 0x00;
constexpr unsigned char DLE = 0x10;
constexpr unsigned char DC2 = 0x12;
constexpr unsigned char DC4 = 0x14;
constexpr unsigned char CAN = 0x18;
constexpr unsigned char SUB = 0x1A;
constexpr unsigned char ESC = 0x1B;
constexpr unsigned char DEL = 0x7F;

// Where the parser is between bytes.
enum TState : unsigned char {
    sGround,
    sEscape,      // after ESC
    sCursorRow,   // ESC Y: the row byte comes next
    sCursorCol,   // ESC Y row: the column byte comes next
    sInsertChar,  // ESC P: the character to insert comes next
    sAttribute,   // ESC 4: attribute bytes up to a final byte
    sCharSetG1,   // ESC >: the character set selector comes next
    sCharSetG0,   // ESC <: the character set selector comes next
    sSpace,       // ESC SP: one function byte comes next
    sSetUp,       // ESC !: set-up bytes up to a final byte
    sCsi,         // ESC [: an ANSI-style control sequence
    sDle,         // DLE: DC2 or DC4 may follow
};

// C0 controls that act on their own, in the ground state and inside sequences alike. ESC, DLE, CAN and
// SUB steer the parser and are handled by it; every other control is dropped.
struct TControlRow
{
    unsigned char Byte;
    unsigned char Cmd;
};
constexpr TControlRow ControlRows[] = {
    {0x07, ecmd::Bell},            // BEL (bel)
    {0x08, ecmd::Backspace},       // BS
    {0x09, ecmd::HorizontalTab},   // HT
    {0x0A, ecmd::LineFeed},        // LF (ind)
    {0x0B, ecmd::LineFeed},        // VT
    {0x0C, ecmd::LineFeed},        // FF
    {0x0D, ecmd::CarriageReturn},  // CR (cr)
};

// ESC and one byte: the command it gives, or the state that collects its parameter bytes. Bytes not
// listed end the sequence with nothing done.
struct TEscapeRow
{
    unsigned char Byte = 0;
    unsigned char Cmd = ecmd::Nothing;
    unsigned char X = 0;
    unsigned char Y = 0;
    TState Next = sGround;
};
constexpr TEscapeRow EscapeRows[] = {
    {'A', ecmd::CursorUp, 0, 1, sGround},         // cuu1
    {'B', ecmd::CursorDown, 0, 1, sGround},       // cud1
    {'C', ecmd::CursorRight, 1, 0, sGround},      // cuf1
    {'D', ecmd::CursorLeft, 1, 0, sGround},       // cub1
    {'H', ecmd::CursorPosition, 1, 1, sGround},   // home
    {'I', ecmd::EraseLine, 0, 0, sGround},        // el: erase to the end of the line
    {'J', ecmd::EraseDisplay, 0, 0, sGround},     // ed: erase to the end of the page
    {'K', ecmd::EraseDisplay, 2, 0, sGround},     // erase input: every cell is input here
    {'L', ecmd::EraseDisplay, 2, 0, sGround},     // clear all
    {'N', ecmd::InsertLines, 0, 1, sGround},      // il1
    {'O', ecmd::DeleteLines, 0, 1, sGround},      // dl1
    {'P', ecmd::InsertChars, 1, 0, sInsertChar},  // ich1: the blank opens now, the next byte fills it
    {'Q', ecmd::DeleteChars, 1, 0, sGround},      // dch1
    {'0', ecmd::SetTabStop, 0, 0, sGround},       // tab set at the cursor
    {'1', ecmd::TabClear, 0, 0, sGround},         // tab clear at the cursor
    {'2', ecmd::BackTab, 1, 0, sGround},          // back tab
    {'Y', ecmd::Nothing, 0, 0, sCursorRow},       // cup
    {'4', ecmd::Nothing, 0, 0, sAttribute},       // set attributes
    {'>', ecmd::Nothing, 0, 0, sCharSetG1},       // smacs / rmacs
    {'<', ecmd::Nothing, 0, 0, sCharSetG0},       // normal character set
    {' ', ecmd::Nothing, 0, 0, sSpace},           // is2 / rs2, clear all tabs
    {'!', ecmd::Nothing, 0, 0, sSetUp},           // set-up commands
    {'[', ecmd::Nothing, 0, 0, sCsi},             // ANSI-style control sequence
};

// acsc: the bytes the host sends for the line characters in the alternate set, and the letters that the
// buffer draws as lines.
struct TLineRow
{
    unsigned char Byte;
    unsigned char Letter;
};
constexpr TLineRow LineRows[] = {
    {0xEA, 'j'},  // lower right corner
    {0xEB, 'k'},  // upper right corner
    {0xEC, 'l'},  // upper left corner
    {0xED, 'm'},  // lower left corner
    {0xEE, 'n'},  // crossing lines
    {0xF1, 'q'},  // horizontal line
    {0xF4, 't'},  // left tee
    {0xF5, 'u'},  // right tee
    {0xF6, 'v'},  // bottom tee
    {0xF7, 'w'},  // top tee
    {0xF8, 'x'},  // vertical line
};

// The 3151's attribute bits and the buffer's cell bits. Invisible has no cell bit: it is kept so that
// ESC 4 'b' masks behave, but it changes nothing on the screen.
constexpr unsigned char A3151Reverse = 0x01;
constexpr unsigned char A3151Underline = 0x02;
constexpr unsigned char A3151Blink = 0x04;
constexpr unsigned char A3151Bright = 0x08;
constexpr unsigned char A3151Invisible = 0x10;
constexpr unsigned char A3151Visible = A3151Reverse | A3151Underline | A3151Blink | A3151Bright;
struct TAttributeRow
{
    unsigned char Bit3151;
    unsigned char CellBit;
};
constexpr TAttributeRow AttributeRows[] = {
    {A3151Reverse, AttrInverse},
    {A3151Underline, AttrUnderline},
    {A3151Blink, AttrBlink},
    {A3151Bright, AttrBold},
};

constexpr std::array<unsigned char, 32> BuildControlTable()
{
    std::array<unsigned char, 32> table{};
    for (const TControlRow& row : ControlRows)
        table[row.Byte] = row.Cmd;
    return table;
}
constexpr std::array<TEscapeRow, 128> BuildEscapeTable()
{
    std::array<TEscapeRow, 128> table{};
    for (const TEscapeRow& row : EscapeRows)
        table[row.Byte] = row;
    return table;
}
constexpr std::array<unsigned char, 256> BuildLineTable()
{
    std::array<unsigned char, 256> table{};
    for (const TLineRow& row : LineRows)
        table[row.Byte] = row.Letter;
    return table;
}
constexpr std::array<unsigned char, 32> BuildCellAttrTable()
{
    std::array<unsigned char, 32> table{};
    for (unsigned bits = 0; bits < table.size(); ++bits)
        for (const TAttributeRow& row : AttributeRows)
            if (bits & row.Bit3151) table[bits] |= row.CellBit;
    return table;
}
constexpr auto ControlTable = BuildControlTable();
constexpr auto EscapeTable = BuildEscapeTable();
constexpr auto LineTable = BuildLineTable();
constexpr auto CellAttrTable = BuildCellAttrTable();

// Limits that keep any byte stream in bounds.
constexpr int MaxParams = 16;
constexpr int MaxParamValue = 9999;
constexpr int MaxAttributeBytes = 3;

unsigned char ClampByte(int value, int low)
{
    if (value < low) return static_cast<unsigned char>(low);
    return static_cast<unsigned char>(value > 255 ? 255 : value);
}

class TIbm3151Emulator final : public TEmulator
{
public:
    TIbm3151Emulator() { Reset(); }

    TEmuType Type() const override { return et3151; }
    void ProcessChar(unsigned char byte, TEmulatorCommand& cmd) override;
    void Reset() override;

private:
    void Ground(unsigned char byte, TEmulatorCommand& cmd);
    void Display(unsigned char byte, TEmulatorCommand& cmd);
    void SequenceControl(unsigned char byte, TEmulatorCommand& cmd);
    void Escape(unsigned char byte, TEmulatorCommand& cmd);
    void Attribute(unsigned char byte, TEmulatorCommand& cmd);
    void ApplyAttribute(unsigned char final, TEmulatorCommand& cmd);
    void CharSet(unsigned char byte);
    void Space(unsigned char byte, TEmulatorCommand& cmd);
    void Csi(unsigned char byte, TEmulatorCommand& cmd);
    void DispatchCsi(unsigned char final, TEmulatorCommand& cmd);
    void SelectGraphicRendition(TEmulatorCommand& cmd);
    void SetPrivateModes(bool set, TEmulatorCommand& cmd);
    void ResetState();
    void SetAttributesCommand(TEmulatorCommand& cmd);
    int Param(int index) const { return index < ParamCount ? Params[index] : 0; }

    TState State = sGround;

    // Rendition: the 3151 attribute bits, colours from ANSI-style SGR, and the cell bits they make.
    unsigned char Attr = 0;
    unsigned char FColor = 7;
    unsigned char BColor = 0;
    unsigned char CellAttr = 0;
    bool AlternateSet = false;

    // Parameter bytes of the sequence being collected.
    unsigned char Row = 0;
    unsigned char AttrBytes[MaxAttributeBytes] = {};
    int AttrByteCount = 0;
    int Params[MaxParams] = {};
    int ParamCount = 0;
    unsigned char Private = 0;
    bool Intermediate = false;
    bool Malformed = false;
};

void TIbm3151Emulator::Reset()
{
    State = sGround;
    ResetState();
}

void TIbm3151Emulator::ResetState()
{
    Attr = 0;
    FColor = 7;
    BColor = 0;
    CellAttr = 0;
    AlternateSet = false;
    const bool gui = Switches.ZebrinGUIMode;
    Switches = TEmulatorSwitches{};
    Switches.ZebrinGUIMode = gui;
}

void TIbm3151Emulator::ProcessChar(unsigned char byte, TEmulatorCommand& cmd)
{
    cmd.Ch = byte;
    cmd.Cmd = ecmd::Nothing;
    cmd.X = 0;
    cmd.Y = 0;
    cmd.FColor = FColor;
    cmd.BColor = BColor;
    cmd.ExtAttr = CellAttr;
    cmd.EmuType = et3151;
    cmd.OtherLength = 0;

    if (State == sGround) {
        Ground(byte, cmd);
        return;
    }
    if (State == sDle) {
        // A DLE that no DC2 or DC4 follows is dropped; the byte counts as if it came alone.
        State = sGround;
        if (byte == DC2 && OnMediaCopy)
            OnMediaCopy(5);  // mc5: transparent print on
        else if (byte == DC4 && OnMediaCopy)
            OnMediaCopy(4);  // mc4: transparent print off
        else if (byte != DC2 && byte != DC4)
            Ground(byte, cmd);
        return;
    }
    if (byte < 0x20) {
        SequenceControl(byte, cmd);
        return;
    }

    switch (State) {
    case sCursorRow:  // cup: row + 32
        Row = static_cast<unsigned char>(byte - 31);
        State = sCursorCol;
        return;
    case sCursorCol:  // cup: column + 32
        cmd.Cmd = ecmd::CursorPosition;
        cmd.X = static_cast<unsigned char>(byte - 31);
        cmd.Y = Row;
        State = sGround;
        return;
    default: break;
    }

    if (byte == DEL) return;  // padding inside a sequence
    if (byte >= 0x80 && State != sInsertChar) {
        State = sGround;
        Ground(byte, cmd);
        return;
    }

    switch (State) {
    case sEscape: Escape(byte, cmd); return;
    case sInsertChar:  // ich1: the inserted character
        State = sGround;
        Display(byte, cmd);
        return;
    case sAttribute: Attribute(byte, cmd); return;
    case sCharSetG1:
    case sCharSetG0: CharSet(byte); return;
    case sSpace: Space(byte, cmd); return;
    case sSetUp:  // ESC ! runs up to a final byte; the 3151 set-up has no effect on the screen
        if (byte >= 0x40) State = sGround;
        return;
    case sCsi: Csi(byte, cmd); return;
    default: State = sGround; return;
    }
}

void TIbm3151Emulator::Ground(unsigned char byte, TEmulatorCommand& cmd)
{
    if (byte >= 0x20) {
        if (byte != DEL) Display(byte, cmd);
        return;
    }
    switch (byte) {
    case ESC: State = sEscape; return;
    case DLE: State = sDle; return;  // mc5 / mc4 prefix
    default: cmd.Cmd = ControlTable[byte]; return;
    }
}

void TIbm3151Emulator::Display(unsigned char byte, TEmulatorCommand& cmd)
{
    cmd.Cmd = ecmd::DisplayChar;
    if (!AlternateSet) return;
    const unsigned char letter = LineTable[byte];
    Switches.LineDrawActive = letter != 0;
    if (letter != 0) cmd.Ch = letter;
}

// A C0 control inside a sequence.
void TIbm3151Emulator::SequenceControl(unsigned char byte, TEmulatorCommand& cmd)
{
    switch (byte) {
    case ESC: State = sEscape; return;  // a new sequence
    case DLE: State = sDle; return;
    case CAN:
    case SUB: State = sGround; return;  // abort
    case NUL: return;                   // padding
    default: cmd.Cmd = ControlTable[byte]; return;
    }
}

void TIbm3151Emulator::Escape(unsigned char byte, TEmulatorCommand& cmd)
{
    const TEscapeRow& row = EscapeTable[byte];
    cmd.Cmd = row.Cmd;
    cmd.X = row.X;
    cmd.Y = row.Y;
    State = row.Next;
    switch (State) {
    case sAttribute: AttrByteCount = 0; break;
    case sCsi:
        for (int& p : Params)
            p = 0;
        ParamCount = 0;
        Private = 0;
        Intermediate = false;
        Malformed = false;
        break;
    default: break;
    }
}

void TIbm3151Emulator::Attribute(unsigned char byte, TEmulatorCommand& cmd)
{
    if (byte < 0x40) {
        if (AttrByteCount < MaxAttributeBytes) AttrBytes[AttrByteCount] = byte;
        if (AttrByteCount <= MaxAttributeBytes) ++AttrByteCount;
        return;
    }
    State = sGround;
    ApplyAttribute(byte, cmd);
}

void TIbm3151Emulator::ApplyAttribute(unsigned char final, TEmulatorCommand& cmd)
{
    if (AttrByteCount == 0) {
        if (final >= 0x60) return;  // no 3151 form
        Attr = final & 0x1F;        // sgr0, sgr: the byte is the whole rendition
        SetAttributesCommand(cmd);
        return;
    }
    if (AttrByteCount != 1) return;  // the colour forms of other models
    const unsigned char bits = AttrBytes[0] & 0x1F;
    switch (final) {
    case 'a':  // add: smso, smul, bold, blink, rev, invis
        Attr |= bits;
        if (bits & A3151Visible) SetAttributesCommand(cmd);
        return;
    case 'b':  // keep only: rmso, rmul
        Attr &= bits;
        if (~bits & A3151Visible) SetAttributesCommand(cmd);
        return;
    default: return;
    }
}

void TIbm3151Emulator::SetAttributesCommand(TEmulatorCommand& cmd)
{
    CellAttr = CellAttrTable[Attr & 0x1F];
    cmd.Cmd = ecmd::SetAttributes;
    cmd.FColor = FColor;
    cmd.BColor = BColor;
    cmd.ExtAttr = CellAttr;
}

void TIbm3151Emulator::CharSet(unsigned char byte)
{
    const bool g1 = State == sCharSetG1;
    State = sGround;
    if (g1 && byte == 'A') {  // smacs: ESC > A
        AlternateSet = true;
        Switches.LineDrawActive = true;
    } else if ((g1 && byte == 'B') || (!g1 && byte == '@')) {  // rmacs: ESC > B; ESC < @
        AlternateSet = false;
        Switches.LineDrawActive = false;
    }
}

void TIbm3151Emulator::Space(unsigned char byte, TEmulatorCommand& cmd)
{
    State = sGround;
    switch (byte) {
    case 'S':  // is2, rs2: reset
        ResetState();
        cmd.Cmd = ecmd::TerminalReset;
        cmd.FColor = FColor;
        cmd.BColor = BColor;
        cmd.ExtAttr = CellAttr;
        return;
    case '1':  // clear all tab stops
        cmd.Cmd = ecmd::TabClear;
        cmd.X = 3;
        return;
    default: return;
    }
}

void TIbm3151Emulator::Csi(unsigned char byte, TEmulatorCommand& cmd)
{
    if (byte >= '0' && byte <= '9') {
        if (ParamCount == 0) ParamCount = 1;
        if (ParamCount <= MaxParams) {
            int& p = Params[ParamCount - 1];
            p = p * 10 + (byte - '0');
            if (p > MaxParamValue) p = MaxParamValue;
        }
        return;
    }
    if (byte == ';') {
        if (ParamCount == 0) ParamCount = 1;
        if (ParamCount <= MaxParams) ++ParamCount;  // parameters past the sixteenth are dropped
        return;
    }
    if (byte >= '<' && byte <= '?') {
        if (ParamCount == 0 && Private == 0 && !Intermediate)
            Private = byte;
        else
            Malformed = true;
        return;
    }
    if (byte == ':') {
        Malformed = true;
        return;
    }
    if (byte < 0x30) {
        Intermediate = true;
        return;
    }
    State = sGround;
    if (ParamCount > MaxParams) ParamCount = MaxParams;
    if (!Malformed && !Intermediate) DispatchCsi(byte, cmd);
}

void TIbm3151Emulator::DispatchCsi(unsigned char final, TEmulatorCommand& cmd)
{
    if (final == 'h' || final == 'l') {
        const bool set = final == 'h';
        if (Private == '?') {
            SetPrivateModes(set, cmd);
        } else if (Private == 0 && Param(0) == 2) {  // KAM: keyboard lock
            cmd.Cmd = set ? ecmd::SetMode : ecmd::ResetMode;
            cmd.X = 2;
        }
        return;
    }
    if (Private != 0) return;

    switch (final) {
    case 'A':  // CUU
        cmd.Cmd = ecmd::CursorUp;
        cmd.Y = ClampByte(Param(0), 1);
        return;
    case 'B':  // CUD
        cmd.Cmd = ecmd::CursorDown;
        cmd.Y = ClampByte(Param(0), 1);
        return;
    case 'C':  // CUF
        cmd.Cmd = ecmd::CursorRight;
        cmd.X = ClampByte(Param(0), 1);
        return;
    case 'D':  // CUB
        cmd.Cmd = ecmd::CursorLeft;
        cmd.X = ClampByte(Param(0), 1);
        return;
    case 'H':  // CUP
    case 'f':  // HVP
        cmd.Cmd = ecmd::CursorPosition;
        cmd.Y = ClampByte(Param(0), 1);
        cmd.X = ClampByte(Param(1), 1);
        return;
    case 'J':  // ED
        if (Param(0) > 2) return;
        cmd.Cmd = ecmd::EraseDisplay;
        cmd.X = static_cast<unsigned char>(Param(0));
        return;
    case 'K':  // EL
        if (Param(0) > 2) return;
        cmd.Cmd = ecmd::EraseLine;
        cmd.X = static_cast<unsigned char>(Param(0));
        return;
    case 'm':  // SGR
        SelectGraphicRendition(cmd);
        return;
    case 'n':  // DSR: only the cursor position report has a reply
        if (Param(0) != 6) return;
        cmd.Cmd = ecmd::DeviceStatusReport;
        cmd.X = 6;
        return;
    case 'c':  // DA: the buffer answers ESC [?1;0c
        if (Param(0) != 0) return;
        cmd.Cmd = ecmd::Identify;
        cmd.X = 0;
        cmd.Y = 1;
        return;
    case 'i':  // MC: transparent print and the data tunnel
        if (OnMediaCopy) OnMediaCopy(Param(0) + 256 * Param(1));
        return;
    default: return;
    }
}

void TIbm3151Emulator::SetPrivateModes(bool set, TEmulatorCommand& cmd)
{
    // One command per byte: when several modes give one, the first wins; switches all take effect.
    for (int i = 0; i < (ParamCount == 0 ? 1 : ParamCount); ++i) {
        unsigned char command = ecmd::Nothing;
        switch (Param(i)) {
        case 3: command = set ? ecmd::Columns132 : ecmd::Columns80; break;    // DECCOLM
        case 6: Switches.ProtectedClear = set; break;                         // protected clear
        case 7: command = set ? ecmd::AutoWrapOn : ecmd::AutoWrapOff; break;  // DECAWM
        default: break;
        }
        if (command != ecmd::Nothing && cmd.Cmd == ecmd::Nothing) cmd.Cmd = command;
    }
}

void TIbm3151Emulator::SelectGraphicRendition(TEmulatorCommand& cmd)
{
    Switches.AttributePending = false;
    bool colour = false;
    const int count = ParamCount == 0 ? 1 : ParamCount;
    for (int i = 0; i < count; ++i) {
        const int p = Param(i);
        if (p >= 30 && p <= 49) colour = true;
        switch (p) {
        case 0:  // all off
            Attr = 0;
            FColor = 7;
            BColor = 0;
            Switches.UpperHalfShift = false;
            break;
        case 1: Attr |= A3151Bright; break;
        case 4: Attr |= A3151Underline; break;
        case 5: Attr |= A3151Blink; break;
        case 7: Attr |= A3151Reverse; break;
        case 8: Attr |= A3151Invisible; break;
        case 10: Switches.UpperHalfShift = false; break;  // primary font
        case 12: Switches.UpperHalfShift = true; break;   // upper half of the character set
        case 22: Attr &= ~A3151Bright; break;
        case 24: Attr &= ~A3151Underline; break;
        case 25: Attr &= ~A3151Blink; break;
        case 27: Attr &= ~A3151Reverse; break;
        case 28: Attr &= ~A3151Invisible; break;
        case 38:  // extended colours: the palette has no room for them, skip their arguments
        case 48:
            if (Param(i + 1) == 5)
                i += 2;
            else if (Param(i + 1) == 2)
                i += 4;
            break;
        case 39: FColor = 7; break;
        case 49: BColor = 0; break;
        default:
            if (p >= 30 && p <= 37)
                FColor = static_cast<unsigned char>(p - 30);
            else if (p >= 40 && p <= 47)
                BColor = static_cast<unsigned char>(p - 40);
            else if (p >= 90 && p <= 97)
                FColor = static_cast<unsigned char>(p - 90 + 8);
            else if (p >= 100 && p <= 107)
                BColor = static_cast<unsigned char>(p - 100 + 8);
            break;
        }
    }
    if (colour && Switches.ZebrinGUIMode) Switches.AttributePending = true;
    SetAttributesCommand(cmd);
}

}  // namespace

std::unique_ptr<TEmulator> CreateIbm3151Emulator()
{
    return std::make_unique<TIbm3151Emulator>();
}

}  // namespace pf
