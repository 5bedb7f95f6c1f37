#include "platform/term/ansi_emulator.h"

#include "platform/term/ansi_parser.h"

#include <algorithm>

namespace pf {
namespace {

unsigned char ClampByte(int v)
{
    return static_cast<unsigned char>(std::clamp(v, 0, 255));
}

// SCO numbers colours in the PC adapter order (1 blue, 4 red); the buffer's palette is in ANSI order
// (1 red, 4 blue): bits 0 and 2 trade places.
unsigned char ScoToAnsiColour(int c)
{
    return static_cast<unsigned char>((c & 0x0A) | ((c & 1) << 2) | ((c & 4) >> 2));
}

// DEC special graphics other than the box lines, as CP437 bytes (after the "ansi" terminal's
// alternate character map). The box letters j k l m n q t u v w x stay letters: the buffer draws them.
unsigned char DecGraphic(unsigned char b)
{
    switch (b) {
    case '_': return ' ';   // blank
    case '`': return 0x04;  // diamond
    case 'a': return 0xB1;  // checker board
    case 'f': return 0xF8;  // degree
    case 'g': return 0xF1;  // plus/minus
    case 'h': return 0xB0;  // board of squares
    case 'o': return '~';   // scan line 1
    case 'p': return 0xC4;  // scan line 3
    case 'r': return 0xC4;  // scan line 7
    case 's': return '_';   // scan line 9
    case 'y': return 0xF3;  // less or equal
    case 'z': return 0xF2;  // greater or equal
    case '{': return 0xE3;  // pi
    case '|': return 0xD8;  // not equal
    case '}': return 0x9C;  // pound
    case '~': return 0xFE;  // bullet
    default: return b;
    }
}

// Control bytes that the PC glyph fonts (SGR 11, 12) show as characters: all but the formatting ones.
bool IsGlyphControl(unsigned char b)
{
    switch (b) {
    case 0x00:  // NUL
    case 0x07:  // BEL
    case 0x08:  // BS
    case 0x09:  // HT
    case 0x0A:  // LF
    case 0x0B:  // VT
    case 0x0C:  // FF
    case 0x0D:  // CR
    case 0x1B:  // ESC
        return false;
    default: return b < 0x20;
    }
}

struct TColourPair
{
    unsigned char Fg;
    unsigned char Bg;
};

struct TRendition
{
    unsigned char Fg = 7;
    unsigned char Bg = 0;
    bool Bold = false;
    bool Underline = false;
    bool Blink = false;
    bool Inverse = false;

    unsigned char ExtAttr() const
    {
        return static_cast<unsigned char>((Blink ? AttrBlink : 0) | (Inverse ? AttrInverse : 0) |
                                          (Bold ? AttrBold : 0) | (Underline ? AttrUnderline : 0));
    }
};

// The VT100's character sets: what G0 and G1 hold and which one SO/SI has shifted in.
struct TCharsets
{
    bool G0Graphics = false;
    bool G1Graphics = false;
    bool ShiftedOut = false;
    bool GraphicsActive() const { return ShiftedOut ? G1Graphics : G0Graphics; }
};

// SGR 10, 11, 12.
enum TFont : unsigned char { fPrimary = 10, fFirstAlternate = 11, fSecondAlternate = 12 };

// What the buffer keeps with a saved cursor, mirrored so that the colours of the next SetAttributes
// agree with the ones the buffer restored.
struct TSavedState
{
    TRendition Rendition;
    TCharsets Charsets;
    bool Valid = false;
};

class TAnsiFamilyEmulator : public TEmulator
{
public:
    explicit TAnsiFamilyEmulator(TEmuType kind) : Kind(kind) {}
    TEmuType Type() const override { return Kind; }
    void ProcessChar(unsigned char byte, TEmulatorCommand& cmd) override;
    std::size_t ProcessChars(const unsigned char* data, std::size_t length, TEmulatorCommand& cmd) override;
    std::size_t TakePrintableRun(const unsigned char* data, std::size_t length, TEmulatorCommand& cmd) override;
    void Reset() override;

protected:
    // Printable ASCII in ground state shows as itself with the current colours.
    virtual bool PrintsAsIs() const { return true; }
    // The emulation's own tables.
    virtual void Print(unsigned char byte, TEmulatorCommand& cmd) = 0;
    virtual void Execute(unsigned char byte, TEmulatorCommand& cmd);
    virtual void DispatchEsc(TEmulatorCommand& cmd) = 0;
    virtual void DispatchCsi(TEmulatorCommand& cmd) = 0;
    virtual void DispatchCsiEquals(TEmulatorCommand& cmd);
    virtual void SelectFont(TFont font);
    virtual bool SelectExtraRendition(int) { return false; }
    virtual TColourPair DefaultColours() const { return {7, 0}; }
    virtual void StampColours(TEmulatorCommand& cmd) const;
    virtual void MirrorRestoreCursor();
    virtual void ResetState();

    // Handlers shared by the tables.
    int P(int index) const { return Parser.Param(index); }
    int N(int index) const { return std::max(1, Parser.Param(index)); }  // a count: 0 or missing is 1
    static void Emit(TEmulatorCommand& cmd, unsigned char code, int x = 0, int y = 0);
    void Display(TEmulatorCommand& cmd, unsigned char ch);
    void CursorPosition(TEmulatorCommand& cmd);
    void EraseInDisplay(TEmulatorCommand& cmd);
    void EraseInLine(TEmulatorCommand& cmd);
    void SelectGraphicRendition(TEmulatorCommand& cmd);
    int ExtendedColour(int index, int count, unsigned char& target) const;
    void ResetRendition();
    void SetScrollRegion(TEmulatorCommand& cmd);
    void DeviceAttributes(TEmulatorCommand& cmd);
    void DeviceStatusReport(TEmulatorCommand& cmd);
    void TabClear(TEmulatorCommand& cmd);
    void TabControl(TEmulatorCommand& cmd);
    void MediaCopy();
    void SetAnsiModes(TEmulatorCommand& cmd, bool on);
    void SetDecModes(TEmulatorCommand& cmd, bool on);
    void SetPcModes(TEmulatorCommand& cmd, bool on);
    void SaveCursor(TEmulatorCommand& cmd);
    void RestoreCursor(TEmulatorCommand& cmd);
    void Repeat(TEmulatorCommand& cmd, unsigned char ch, int count);
    void TerminalReset(TEmulatorCommand& cmd);

    const TEmuType Kind;
    TAnsiParser Parser;
    TRendition Rendition;
    TFont Font = fPrimary;
    TCharsets Charsets;
    TSavedState Saved;
    unsigned char LastChar = 0;  // for REP
    bool HasLastChar = false;
    bool GlyphShown = false;  // the command being built shows a glyph of an alternate font

private:
    void Handle(TAnsiEvent event, unsigned char byte, TEmulatorCommand& cmd);
    bool ReportMediaCopy();
    void DispatchControlSequence(TEmulatorCommand& cmd);
    void DispatchDecPrivate(TEmulatorCommand& cmd);

    int PendingMediaCopy = -1;
};

void TAnsiFamilyEmulator::ProcessChar(unsigned char byte, TEmulatorCommand& cmd)
{
    Handle(Parser.Feed(byte), byte, cmd);
    ReportMediaCopy();
}

void TAnsiFamilyEmulator::Handle(TAnsiEvent event, unsigned char byte, TEmulatorCommand& cmd)
{
    cmd.Ch = 0;
    cmd.Cmd = ecmd::Nothing;
    cmd.X = 0;
    cmd.Y = 0;
    cmd.EmuType = Kind;
    cmd.OtherLength = 0;
    GlyphShown = false;
    switch (event) {
    case TAnsiEvent::None: break;
    case TAnsiEvent::Print: Print(byte, cmd); break;
    case TAnsiEvent::Execute: Execute(byte, cmd); break;
    case TAnsiEvent::EscDispatch:
        if (!Parser.TooManyIntermediates()) DispatchEsc(cmd);
        break;
    case TAnsiEvent::CsiDispatch: DispatchControlSequence(cmd); break;
    }
    StampColours(cmd);
}

bool TAnsiFamilyEmulator::ReportMediaCopy()
{
    // Last, so that an owner who switches the byte stream elsewhere finds the emulator in ground state.
    if (PendingMediaCopy < 0) return false;
    const int mode = PendingMediaCopy;
    PendingMediaCopy = -1;
    if (OnMediaCopy) OnMediaCopy(mode);
    return true;
}

std::size_t TAnsiFamilyEmulator::ProcessChars(const unsigned char* data, std::size_t length,
                                              TEmulatorCommand& cmd)
{
    if (length == 0) return 0;
    std::size_t taken = 0;
    for (;;) {
        // A byte that only advances a sequence changes nothing but the parser: its record is written
        // only when it is the last one taken.
        TAnsiEvent event;
        taken += Parser.FeedUntilEvent(data + taken, length - taken, event);
        Handle(event, data[taken - 1], cmd);
        if (ReportMediaCopy() || cmd.Cmd != ecmd::Nothing || taken == length) return taken;
    }
}

std::size_t TAnsiFamilyEmulator::TakePrintableRun(const unsigned char* data, std::size_t length,
                                                  TEmulatorCommand& cmd)
{
    if (length == 0 || Parser.InSequence() || !PrintsAsIs()) return 0;
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned>(data[i] - 0x20) >= 0x5Fu) return 0;
    // In ground state a printable byte only becomes the last character (for REP): the last byte's own
    // pass leaves the emulator and the record as the whole run would.
    ProcessChar(data[length - 1], cmd);
    return length;
}

void TAnsiFamilyEmulator::Reset()
{
    Parser.Reset();
    Saved = {};
    PendingMediaCopy = -1;
    ResetState();
}

void TAnsiFamilyEmulator::ResetState()
{
    ResetRendition();
    Font = fPrimary;
    Charsets = {};
    HasLastChar = false;
    LastChar = 0;
    const bool gui = Switches.ZebrinGUIMode;
    Switches = {};
    Switches.ZebrinGUIMode = gui;
}

void TAnsiFamilyEmulator::DispatchControlSequence(TEmulatorCommand& cmd)
{
    // None of these hosts sends a control sequence with intermediates (DECSTR, DECSCUSR ...): consumed.
    if (Parser.TooManyIntermediates() || Parser.IntermediateCount() > 0) return;
    switch (Parser.Marker()) {
    case 0: DispatchCsi(cmd); break;
    case '?': DispatchDecPrivate(cmd); break;
    case '=': DispatchCsiEquals(cmd); break;
    default: break;  // '>' and '<': secondary device attributes and the like
    }
}

void TAnsiFamilyEmulator::DispatchDecPrivate(TEmulatorCommand& cmd)
{
    switch (Parser.Final()) {
    case 'h': SetDecModes(cmd, true); break;   // DECSET
    case 'l': SetDecModes(cmd, false); break;  // DECRST
    default: break;  // DECSED, DECSEL, DECDSR, autoprint, device-attribute replies: consumed
    }
}

// CSI = ...: the PC console's screen modes; SCO adds its colour sequences.
void TAnsiFamilyEmulator::DispatchCsiEquals(TEmulatorCommand& cmd)
{
    switch (Parser.Final()) {
    case 'h': SetPcModes(cmd, true); break;   // set screen mode
    case 'l': SetPcModes(cmd, false); break;  // reset screen mode
    default: break;
    }
}

void TAnsiFamilyEmulator::Execute(unsigned char byte, TEmulatorCommand& cmd)
{
    switch (byte) {
    case 0x07: Emit(cmd, ecmd::Bell); break;            // BEL
    case 0x08: Emit(cmd, ecmd::Backspace); break;       // BS
    case 0x09: Emit(cmd, ecmd::HorizontalTab); break;   // HT
    case 0x0A:                                          // LF
    case 0x0B:                                          // VT
    case 0x0C: Emit(cmd, ecmd::LineFeed); break;        // FF
    case 0x0D: Emit(cmd, ecmd::CarriageReturn); break;  // CR
    default: break;  // NUL, ENQ, DEL, CAN/SUB outside a sequence and the other unused controls
    }
}

void TAnsiFamilyEmulator::Emit(TEmulatorCommand& cmd, unsigned char code, int x, int y)
{
    cmd.Cmd = code;
    cmd.X = ClampByte(x);
    cmd.Y = ClampByte(y);
}

void TAnsiFamilyEmulator::Display(TEmulatorCommand& cmd, unsigned char ch)
{
    cmd.Cmd = ecmd::DisplayChar;
    cmd.Ch = ch;
    LastChar = ch;
    HasLastChar = true;
}

void TAnsiFamilyEmulator::StampColours(TEmulatorCommand& cmd) const
{
    cmd.FColor = Rendition.Fg;
    cmd.BColor = Rendition.Bg;
    cmd.ExtAttr = Rendition.ExtAttr();
}

void TAnsiFamilyEmulator::CursorPosition(TEmulatorCommand& cmd)
{
    Emit(cmd, ecmd::CursorPosition, N(1), N(0));
}

void TAnsiFamilyEmulator::EraseInDisplay(TEmulatorCommand& cmd)
{
    if (P(0) <= 2) Emit(cmd, ecmd::EraseDisplay, P(0));  // 3 (scroll-back) and beyond: nothing
}

void TAnsiFamilyEmulator::EraseInLine(TEmulatorCommand& cmd)
{
    if (P(0) <= 2) Emit(cmd, ecmd::EraseLine, P(0));
}

void TAnsiFamilyEmulator::ResetRendition()
{
    Rendition = {};
    const TColourPair normal = DefaultColours();
    Rendition.Fg = normal.Fg;
    Rendition.Bg = normal.Bg;
}

// 38/48 ; 5 ; n (an indexed colour: the first 16 are ours) and 38/48 ; 2 ; r ; g ; b (dropped).
// Returns how many parameters after index the form used.
int TAnsiFamilyEmulator::ExtendedColour(int index, int count, unsigned char& target) const
{
    if (index + 1 >= count) return 0;
    if (P(index + 1) == 5) {
        if (index + 2 < count && P(index + 2) < 16) target = static_cast<unsigned char>(P(index + 2));
        return 2;
    }
    if (P(index + 1) == 2) return 4;
    return 0;
}

void TAnsiFamilyEmulator::SelectGraphicRendition(TEmulatorCommand& cmd)
{
    Switches.AttributePending = false;
    bool colour = false;
    const int count = std::max(1, Parser.ParamCount());  // "CSI m" is "CSI 0 m"
    for (int i = 0; i < count; ++i) {
        const int p = P(i);
        if (p >= 30 && p <= 49) colour = true;
        switch (p) {
        case 0:  // all attributes off; the upper-half shift ends with them
            ResetRendition();
            if (Font == fSecondAlternate) SelectFont(fPrimary);
            break;
        case 1: Rendition.Bold = true; break;
        case 4: Rendition.Underline = true; break;
        case 5:                                 // slow blink
        case 6: Rendition.Blink = true; break;  // rapid blink
        case 7: Rendition.Inverse = true; break;
        case 2:         // dim
        case 3:         // italic
        case 8:         // invisible
        case 9: break;  // crossed out: the cells have no attribute for these four
        case 10:        // primary font
        case 11:        // first alternate font
        case 12: SelectFont(static_cast<TFont>(p)); break;  // second alternate font
        case 22: Rendition.Bold = false; break;             // normal intensity
        case 24: Rendition.Underline = false; break;
        case 25: Rendition.Blink = false; break;
        case 27: Rendition.Inverse = false; break;
        case 38: i += ExtendedColour(i, count, Rendition.Fg); break;
        case 39: Rendition.Fg = DefaultColours().Fg; break;  // default foreground
        case 48: i += ExtendedColour(i, count, Rendition.Bg); break;
        case 49: Rendition.Bg = DefaultColours().Bg; break;  // default background
        default:
            if (p >= 30 && p <= 37)
                Rendition.Fg = static_cast<unsigned char>(p - 30);
            else if (p >= 40 && p <= 47)
                Rendition.Bg = static_cast<unsigned char>(p - 40);
            else if (p >= 90 && p <= 97)
                Rendition.Fg = static_cast<unsigned char>(p - 90 + 8);
            else if (p >= 100 && p <= 107)
                Rendition.Bg = static_cast<unsigned char>(p - 100 + 8);
            else
                SelectExtraRendition(p);
            break;
        }
    }
    if (colour && Switches.ZebrinGUIMode) Switches.AttributePending = true;
    Emit(cmd, ecmd::SetAttributes);
}

void TAnsiFamilyEmulator::SelectFont(TFont font)
{
    Font = font;
    Switches.UpperHalfShift = font == fSecondAlternate;
}

void TAnsiFamilyEmulator::SetScrollRegion(TEmulatorCommand& cmd)
{
    const int top = N(0);
    const int bottom = P(1) == 0 ? 255 : P(1);  // missing: down to the last row
    if (top < bottom) Emit(cmd, ecmd::ScrollRegion, top, bottom);
}

void TAnsiFamilyEmulator::DeviceAttributes(TEmulatorCommand& cmd)
{
    if (P(0) == 0) Emit(cmd, ecmd::Identify, 0, 1);  // the buffer answers ESC [ ? 1 ; 0 c
}

void TAnsiFamilyEmulator::DeviceStatusReport(TEmulatorCommand& cmd)
{
    if (P(0) == 6) Emit(cmd, ecmd::DeviceStatusReport, 6);  // cursor position report
}

// TBC: the buffer's clear codes differ from the parameter's.
void TAnsiFamilyEmulator::TabClear(TEmulatorCommand& cmd)
{
    switch (P(0)) {
    case 0: Emit(cmd, ecmd::TabClear, 0); break;  // horizontal stop at the cursor
    case 1: Emit(cmd, ecmd::TabClear, 1); break;  // vertical stop at the cursor row
    case 2:                                       // all horizontal stops of the line
    case 3:                                       // all horizontal stops
    case 5: Emit(cmd, ecmd::TabClear, 3); break;  // all stops
    case 4: Emit(cmd, ecmd::TabClear, 4); break;  // all vertical stops
    default: break;
    }
}

// CTC: the buffer takes the parameter as it is.
void TAnsiFamilyEmulator::TabControl(TEmulatorCommand& cmd)
{
    if (P(0) <= 6) Emit(cmd, ecmd::TabControl, P(0));
}

void TAnsiFamilyEmulator::MediaCopy()
{
    PendingMediaCopy = P(0) + 256 * P(1);
}

// SM / RM: only the keyboard action mode has a command; insert and new-line modes are dropped.
void TAnsiFamilyEmulator::SetAnsiModes(TEmulatorCommand& cmd, bool on)
{
    const int count = std::max(1, Parser.ParamCount());
    for (int i = 0; i < count; ++i)
        if (P(i) == 2 && cmd.Cmd == ecmd::Nothing) Emit(cmd, on ? ecmd::SetMode : ecmd::ResetMode, 2);  // KAM
}

// DECSET / DECRST. A byte gives at most one command: with several modes in one sequence the first that
// has one wins; the switches are set for all.
void TAnsiFamilyEmulator::SetDecModes(TEmulatorCommand& cmd, bool on)
{
    const int count = std::max(1, Parser.ParamCount());
    for (int i = 0; i < count; ++i) {
        unsigned char code = ecmd::Nothing;
        switch (P(i)) {
        case 3: code = on ? ecmd::Columns132 : ecmd::Columns80; break;    // DECCOLM
        case 6: Switches.ProtectedClear = on; break;                      // protected clear
        case 7: code = on ? ecmd::AutoWrapOn : ecmd::AutoWrapOff; break;  // DECAWM
        default: break;  // cursor keys, scrolling, screen, origin, repeat, cursor shown: no effect here
        }
        if (cmd.Cmd == ecmd::Nothing) cmd.Cmd = code;
    }
}

// CSI = Ps h / l: 7 is line wrap; the others are video modes of the PC adapter.
void TAnsiFamilyEmulator::SetPcModes(TEmulatorCommand& cmd, bool on)
{
    const int count = std::max(1, Parser.ParamCount());
    for (int i = 0; i < count; ++i)
        if (P(i) == 7 && cmd.Cmd == ecmd::Nothing) cmd.Cmd = on ? ecmd::AutoWrapOn : ecmd::AutoWrapOff;
}

void TAnsiFamilyEmulator::SaveCursor(TEmulatorCommand& cmd)
{
    Saved = {Rendition, Charsets, true};
    Emit(cmd, ecmd::SaveCursor);
}

void TAnsiFamilyEmulator::RestoreCursor(TEmulatorCommand& cmd)
{
    MirrorRestoreCursor();
    Emit(cmd, ecmd::RestoreCursor);
}

// What the buffer does to colours on RestoreCursor for etANSI: the saved ones once, else 7 on 0.
void TAnsiFamilyEmulator::MirrorRestoreCursor()
{
    if (Saved.Valid)
        Rendition = Saved.Rendition;
    else
        Rendition = {};
    Saved.Valid = false;
}

// REP: the buffer writes Other as plain text, so a shift the buffer would apply to a shown byte is
// applied here.
void TAnsiFamilyEmulator::Repeat(TEmulatorCommand& cmd, unsigned char ch, int count)
{
    if (Switches.UpperHalfShift && ch < 0x80 && Kind != etSCO) ch = static_cast<unsigned char>(ch + 0x80);
    const int n = std::min(count, static_cast<int>(sizeof cmd.Other));
    for (int i = 0; i < n; ++i)
        cmd.Other[i] = static_cast<char>(ch);
    cmd.OtherLength = static_cast<unsigned char>(n);
    Emit(cmd, ecmd::WriteString);
}

// RIS. The saved cursor survives: the buffer keeps its own.
void TAnsiFamilyEmulator::TerminalReset(TEmulatorCommand& cmd)
{
    ResetState();
    Emit(cmd, ecmd::TerminalReset);
}

// ---------------------------------------------------------------------------------------------------
// etANSI: the PC console as the "ansi" terminal type and BBS hosts drive it.

class TAnsiEmulator : public TAnsiFamilyEmulator
{
public:
    explicit TAnsiEmulator(TEmuType kind = etANSI) : TAnsiFamilyEmulator(kind) {}

protected:
    void Print(unsigned char byte, TEmulatorCommand& cmd) override { Display(cmd, byte); }
    void Execute(unsigned char byte, TEmulatorCommand& cmd) override;
    void DispatchEsc(TEmulatorCommand& cmd) override;
    void DispatchCsi(TEmulatorCommand& cmd) override;
};

void TAnsiEmulator::Execute(unsigned char byte, TEmulatorCommand& cmd)
{
    // Outside a sequence DEL is the house glyph, and the alternate fonts show control bytes.
    if (!Parser.InSequence() && (byte == 0x7F || (Font != fPrimary && IsGlyphControl(byte)))) {
        Print(byte, cmd);
        return;
    }
    TAnsiFamilyEmulator::Execute(byte, cmd);
}

void TAnsiEmulator::DispatchEsc(TEmulatorCommand& cmd)
{
    if (Parser.IntermediateCount() > 0) return;  // ESC ( B and the other set designations: one set here
    switch (Parser.Final()) {
    case '7': SaveCursor(cmd); break;                     // DECSC
    case '8': RestoreCursor(cmd); break;                  // DECRC
    case 'D': Emit(cmd, ecmd::LineFeed); break;           // IND
    case 'E': Emit(cmd, ecmd::NextLine); break;           // NEL
    case 'H': Emit(cmd, ecmd::SetTabStop); break;         // HTS
    case 'M': Emit(cmd, ecmd::ReverseIndex); break;       // RI
    case 'c': TerminalReset(cmd); break;                  // RIS
    default: break;                                       // ST, keypad modes and the rest
    }
}

void TAnsiEmulator::DispatchCsi(TEmulatorCommand& cmd)
{
    switch (Parser.Final()) {
    case '@': Emit(cmd, ecmd::InsertChars, N(0)); break;        // ICH
    case 'A': Emit(cmd, ecmd::CursorUp, 0, N(0)); break;        // CUU
    case 'B': Emit(cmd, ecmd::CursorDown, 0, N(0)); break;      // CUD
    case 'C': Emit(cmd, ecmd::CursorRight, N(0)); break;        // CUF
    case 'D': Emit(cmd, ecmd::CursorLeft, N(0)); break;         // CUB
    case 'E': Emit(cmd, ecmd::CursorNextLine, 0, N(0)); break;  // CNL
    case 'F': Emit(cmd, ecmd::CursorPrevLine, 0, N(0)); break;  // CPL
    case 'G': Emit(cmd, ecmd::CursorColumn, N(0)); break;       // CHA
    case 'H': CursorPosition(cmd); break;                       // CUP
    case 'I': Emit(cmd, ecmd::ForwardTab, N(0)); break;         // CHT
    case 'J': EraseInDisplay(cmd); break;                       // ED
    case 'K': EraseInLine(cmd); break;                          // EL
    case 'L': Emit(cmd, ecmd::InsertLines, 0, N(0)); break;     // IL
    case 'M': Emit(cmd, ecmd::DeleteLines, 0, N(0)); break;     // DL
    case 'P': Emit(cmd, ecmd::DeleteChars, N(0)); break;        // DCH
    case 'S': Emit(cmd, ecmd::ScrollUp, 0, N(0)); break;        // SU
    case 'T': Emit(cmd, ecmd::ScrollDown, 0, N(0)); break;      // SD
    case 'W': TabControl(cmd); break;                           // CTC
    case 'X': Emit(cmd, ecmd::EraseChars, N(0)); break;         // ECH
    case 'Z': Emit(cmd, ecmd::BackTab, N(0)); break;            // CBT
    case '`': Emit(cmd, ecmd::CursorColumn, N(0)); break;       // HPA
    case 'a': Emit(cmd, ecmd::CursorRight, N(0)); break;        // HPR
    case 'b':                                                   // REP
        if (HasLastChar) Repeat(cmd, LastChar, N(0));
        break;
    case 'c': DeviceAttributes(cmd); break;                 // DA
    case 'd': Emit(cmd, ecmd::CursorRow, 0, N(0)); break;   // VPA
    case 'e': Emit(cmd, ecmd::CursorDown, 0, N(0)); break;  // VPR
    case 'f': CursorPosition(cmd); break;                   // HVP
    case 'g': TabClear(cmd); break;                         // TBC
    case 'h': SetAnsiModes(cmd, true); break;               // SM
    case 'i': MediaCopy(); break;                           // MC
    case 'l': SetAnsiModes(cmd, false); break;              // RM
    case 'm': SelectGraphicRendition(cmd); break;           // SGR
    case 'n': DeviceStatusReport(cmd); break;               // DSR
    case 's': SaveCursor(cmd); break;                       // SCOSC
    case 'u': RestoreCursor(cmd); break;                    // SCORC
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------------
// etVT100.

class TVt100Emulator final : public TAnsiFamilyEmulator
{
public:
    TVt100Emulator() : TAnsiFamilyEmulator(etVT100) {}

protected:
    void Print(unsigned char byte, TEmulatorCommand& cmd) override;
    void Execute(unsigned char byte, TEmulatorCommand& cmd) override;
    void DispatchEsc(TEmulatorCommand& cmd) override;
    void DispatchCsi(TEmulatorCommand& cmd) override;
    void DispatchCsiEquals(TEmulatorCommand&) override {}
    void SelectFont(TFont font) override;
    void MirrorRestoreCursor() override;
    bool PrintsAsIs() const override { return !Charsets.GraphicsActive(); }

private:
    void Designate(bool& set);
    void ShowCharset() { Switches.LineDrawActive = Charsets.GraphicsActive(); }
};

void TVt100Emulator::Print(unsigned char byte, TEmulatorCommand& cmd)
{
    Display(cmd, byte < 0x80 && Charsets.GraphicsActive() ? DecGraphic(byte) : byte);
}

void TVt100Emulator::Execute(unsigned char byte, TEmulatorCommand& cmd)
{
    switch (byte) {
    case 0x0E:  // SO: G1 in
        Charsets.ShiftedOut = true;
        ShowCharset();
        break;
    case 0x0F:  // SI: G0 in
        Charsets.ShiftedOut = false;
        ShowCharset();
        break;
    default: TAnsiFamilyEmulator::Execute(byte, cmd); break;
    }
}

// SCS final bytes: 0 and 2 are the special graphics sets, the others (B ASCII, A UK, 1) plain text.
void TVt100Emulator::Designate(bool& set)
{
    set = Parser.Final() == '0' || Parser.Final() == '2';
    ShowCharset();
}

void TVt100Emulator::DispatchEsc(TEmulatorCommand& cmd)
{
    if (Parser.IntermediateCount() > 0) {
        switch (Parser.Intermediate(0)) {
        case '(': Designate(Charsets.G0Graphics); break;  // SCS G0
        case ')': Designate(Charsets.G1Graphics); break;  // SCS G1
        default: break;                                   // ESC # 3..8: double size lines, screen alignment
        }
        return;
    }
    switch (Parser.Final()) {
    case '7': SaveCursor(cmd); break;                     // DECSC
    case '8': RestoreCursor(cmd); break;                  // DECRC
    case 'D': Emit(cmd, ecmd::LineFeed); break;           // IND
    case 'E': Emit(cmd, ecmd::NextLine); break;           // NEL
    case 'H': Emit(cmd, ecmd::SetTabStop); break;         // HTS
    case 'M': Emit(cmd, ecmd::ReverseIndex); break;       // RI
    case 'Z': Emit(cmd, ecmd::Identify, 0, 1); break;     // DECID: the VT100 answers it as DA
    case 'c': TerminalReset(cmd); break;                  // RIS
    default: break;  // DECKPAM, DECKPNM, leave VT52 mode, ST, single shifts
    }
}

void TVt100Emulator::DispatchCsi(TEmulatorCommand& cmd)
{
    switch (Parser.Final()) {
    case 'A': Emit(cmd, ecmd::CursorUp, 0, N(0)); break;    // CUU
    case 'B': Emit(cmd, ecmd::CursorDown, 0, N(0)); break;  // CUD
    case 'C': Emit(cmd, ecmd::CursorRight, N(0)); break;    // CUF
    case 'D': Emit(cmd, ecmd::CursorLeft, N(0)); break;     // CUB
    case 'H': CursorPosition(cmd); break;                   // CUP
    case 'J': EraseInDisplay(cmd); break;                   // ED
    case 'K': EraseInLine(cmd); break;                      // EL
    case 'c': DeviceAttributes(cmd); break;                 // DA
    case 'f': CursorPosition(cmd); break;                   // HVP
    case 'g': TabClear(cmd); break;                         // TBC
    case 'h': SetAnsiModes(cmd, true); break;               // SM
    case 'i': MediaCopy(); break;                           // MC
    case 'l': SetAnsiModes(cmd, false); break;              // RM
    case 'm': SelectGraphicRendition(cmd); break;           // SGR
    case 'n': DeviceStatusReport(cmd); break;               // DSR
    case 'r': SetScrollRegion(cmd); break;                  // DECSTBM
    default: break;                                         // DECLL, DECREQTPARM, DECTST and the rest
    }
}

// The VT100 has no PC fonts; SGR 10 and 12 still drive the buffer's upper-half shift.
void TVt100Emulator::SelectFont(TFont font)
{
    if (font != fFirstAlternate) TAnsiFamilyEmulator::SelectFont(font);
}

// The buffer restores a saved VT100 cursor with its colours once and does nothing when none is saved.
void TVt100Emulator::MirrorRestoreCursor()
{
    if (!Saved.Valid) return;
    Rendition = Saved.Rendition;
    Charsets = Saved.Charsets;
    Saved.Valid = false;
    ShowCharset();
}

// ---------------------------------------------------------------------------------------------------
// etSCO: the SCO console ("scoansi"), which also gets the "ansi" terminal type's sequences.

class TScoEmulator final : public TAnsiEmulator
{
public:
    TScoEmulator() : TAnsiEmulator(etSCO) {}

protected:
    void Print(unsigned char byte, TEmulatorCommand& cmd) override;
    void DispatchCsi(TEmulatorCommand& cmd) override;
    void DispatchCsiEquals(TEmulatorCommand& cmd) override;
    void SelectFont(TFont font) override;
    bool SelectExtraRendition(int p) override;
    TColourPair DefaultColours() const override { return Normal; }
    void StampColours(TEmulatorCommand& cmd) const override;
    void MirrorRestoreCursor() override {}  // the buffer restores the position only
    bool PrintsAsIs() const override { return Font == fPrimary; }
    void ResetState() override;

private:
    void SetColour(TEmulatorCommand& cmd, unsigned char& target, bool* isSet);
    TColourPair Drawn() const;

    TColourPair Normal{7, 0};   // ESC [ = F / G; SGR 0 returns to them
    TColourPair Reverse{0, 7};  // ESC [ = H / I: reverse video once set; before, the colours swap
    TColourPair Graphic{7, 0};  // ESC [ = J / K: glyphs of the alternate fonts once set
    bool ReverseSet = false;
    bool GraphicSet = false;
};

void TScoEmulator::ResetState()
{
    Normal = {7, 0};
    Reverse = {0, 7};
    Graphic = {7, 0};
    ReverseSet = false;
    GraphicSet = false;
    TAnsiEmulator::ResetState();
}

// The buffer writes SCO bytes as they come, so the second alternate font's high-bit toggle is done here.
void TScoEmulator::Print(unsigned char byte, TEmulatorCommand& cmd)
{
    Display(cmd, Font == fSecondAlternate ? static_cast<unsigned char>(byte ^ 0x80) : byte);
    GlyphShown = Font != fPrimary;
}

void TScoEmulator::SelectFont(TFont font)
{
    TAnsiFamilyEmulator::SelectFont(font);
    Switches.LineDrawActive = font == fFirstAlternate;
}

bool TScoEmulator::SelectExtraRendition(int p)
{
    switch (p) {
    case 50:  // back to the normal colours
        Rendition.Fg = Normal.Fg;
        Rendition.Bg = Normal.Bg;
        return true;
    case 51:  // every colour pair back to its power-on value
        Normal = {7, 0};
        Reverse = {0, 7};
        ReverseSet = false;
        GraphicSet = false;
        Rendition.Fg = Normal.Fg;
        Rendition.Bg = Normal.Bg;
        return true;
    default: return false;
    }
}

// The colours cells are drawn (and erased) with: the buffer does not swap them for reverse video.
TColourPair TScoEmulator::Drawn() const
{
    if (!Rendition.Inverse) return {Rendition.Fg, Rendition.Bg};
    if (ReverseSet) return Reverse;
    return {Rendition.Bg, Rendition.Fg};
}

void TScoEmulator::StampColours(TEmulatorCommand& cmd) const
{
    const TColourPair drawn = Drawn();
    const TColourPair shown = GlyphShown && GraphicSet ? Graphic : drawn;
    cmd.FColor = shown.Fg;
    cmd.BColor = shown.Bg;
    cmd.ExtAttr = Rendition.ExtAttr();
    if (cmd.Cmd == ecmd::SetAttributes) {
        cmd.X = drawn.Fg;  // the clear colours: the console erases with the current colours
        cmd.Y = drawn.Bg;
    }
}

void TScoEmulator::DispatchCsi(TEmulatorCommand& cmd)
{
    switch (Parser.Final()) {
    case 'b':  // REP; SCO's own form names the character: CSI Pc ; Pn b
        if (Parser.ParamCount() >= 2) {
            LastChar = ClampByte(P(0));
            HasLastChar = true;
            Repeat(cmd, LastChar, N(1));
        } else if (HasLastChar) {
            Repeat(cmd, LastChar, N(0));
        }
        break;
    case 'r': SetScrollRegion(cmd); break;  // DECSTBM, as the later consoles have it
    default: TAnsiEmulator::DispatchCsi(cmd); break;
    }
}

// A colour number of CSI = Ps F..K in SCO order; out of range changes nothing.
void TScoEmulator::SetColour(TEmulatorCommand& cmd, unsigned char& target, bool* isSet)
{
    if (Parser.ParamCount() == 0 || P(0) > 15) return;
    target = ScoToAnsiColour(P(0));
    if (isSet) *isSet = true;
    Emit(cmd, ecmd::SetAttributes);
}

void TScoEmulator::DispatchCsiEquals(TEmulatorCommand& cmd)
{
    switch (Parser.Final()) {
    case 'F':  // normal foreground
        SetColour(cmd, Normal.Fg, nullptr);
        if (cmd.Cmd != ecmd::Nothing) Rendition.Fg = Normal.Fg;
        break;
    case 'G':  // normal background
        SetColour(cmd, Normal.Bg, nullptr);
        if (cmd.Cmd != ecmd::Nothing) Rendition.Bg = Normal.Bg;
        break;
    case 'H': SetColour(cmd, Reverse.Fg, &ReverseSet); break;  // reverse foreground
    case 'I': SetColour(cmd, Reverse.Bg, &ReverseSet); break;  // reverse background
    case 'J': SetColour(cmd, Graphic.Fg, &GraphicSet); break;  // graphic foreground
    case 'K': SetColour(cmd, Graphic.Bg, &GraphicSet); break;  // graphic background
    case 'g':                                                  // display the glyph Ps
        Display(cmd, ClampByte(P(0)));
        GlyphShown = true;
        break;
    case 'h':  // screen mode
    case 'l': TAnsiEmulator::DispatchCsiEquals(cmd); break;
    default: break;  // A border, B bell, C cursor shape, D/E intensity, L erase mode, M query, c cursor
    }
}

}  // namespace

std::unique_ptr<TEmulator> CreateAnsiFamilyEmulator(TEmuType type)
{
    switch (type) {
    case etVT100: return std::make_unique<TVt100Emulator>();
    case etSCO: return std::make_unique<TScoEmulator>();
    default: return std::make_unique<TAnsiEmulator>();
    }
}

}  // namespace pf
