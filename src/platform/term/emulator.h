#pragma once
// Terminal emulators: each turns host bytes, one at a time, into the command records that the terminal
// buffer executes. The emulators know nothing of the buffer, the screen model or the port.
#include <cstddef>
#include <functional>
#include <memory>

namespace pf {

// Emulator kinds, numbered as the buffer and the stored settings know them.
enum TEmuType : unsigned char {
    etNone = 0,
    etANSI = 1,
    etVT52 = 2,
    etVT100 = 3,
    etANSIBBS = 4,
    etSCO = 5,
    et3151 = 6,
};

// Command codes of TEmulatorCommand::Cmd, as the terminal buffer executes them. X and Y are 1-based screen
// positions where they are positions, counts otherwise.
namespace ecmd {
constexpr unsigned char Nothing = 0;           // the byte only advanced a sequence
constexpr unsigned char DisplayChar = 1;       // show Ch
constexpr unsigned char CursorPosition = 2;    // column X, row Y (0 counts as 1)
constexpr unsigned char CursorUp = 3;          // by Y
constexpr unsigned char CursorDown = 4;        // by Y
constexpr unsigned char CursorRight = 5;       // by X
constexpr unsigned char CursorLeft = 6;        // by X
constexpr unsigned char EraseDisplay = 7;      // X: 0 cursor to end, 1 start to cursor, 2 whole page
constexpr unsigned char EraseLine = 10;        // X: 0 cursor to end, 1 start to cursor, 2 whole line
constexpr unsigned char SetMode = 13;          // X = 2 locks the keyboard
constexpr unsigned char SetAttributes = 16;    // FColor, BColor, ExtAttr (SCO: X/Y clear colours)
constexpr unsigned char SaveCursor = 17;
constexpr unsigned char RestoreCursor = 18;
constexpr unsigned char DeviceStatusReport = 19;  // X = 6: report the cursor position
constexpr unsigned char WriteString = 20;      // Other as text
constexpr unsigned char HorizontalTab = 21;
constexpr unsigned char CarriageReturn = 22;
constexpr unsigned char LineFeed = 23;
constexpr unsigned char Backspace = 24;
constexpr unsigned char Bell = 25;
constexpr unsigned char DisplayCharCrLf = 26;  // show Ch, then CR LF
constexpr unsigned char BackTab = 31;          // X times
constexpr unsigned char CursorColumn = 33;     // column X
constexpr unsigned char ForwardTab = 34;       // X times
constexpr unsigned char CursorNextLine = 35;   // down Y, to the origin column
constexpr unsigned char CursorPrevLine = 36;   // up Y, to the origin column
constexpr unsigned char CursorReport = 37;     // X, Y to the owner window
constexpr unsigned char TabControl = 39;       // X: 0 set h, 1 set v, 2 clear h, 3 clear v, 4/5 reset h, 6 clear all v
constexpr unsigned char VerticalTab = 40;
constexpr unsigned char Identify = 41;         // X = 0: Y = 0 sends ESC "/Z", Y = 1 sends ESC "[?1;0c"
constexpr unsigned char DeleteChars = 43;      // X
constexpr unsigned char DeleteLines = 45;      // Y
constexpr unsigned char EraseChars = 49;       // X
constexpr unsigned char InsertToTabStop = 64;
constexpr unsigned char SetTabStop = 65;
constexpr unsigned char InsertChars = 66;      // X
constexpr unsigned char InsertLines = 67;      // Y
constexpr unsigned char NextLine = 76;
constexpr unsigned char ReverseIndex = 77;     // up one row; on the top margin the region scrolls down
constexpr unsigned char TerminalReset = 89;    // FColor/BColor, ExtAttr
constexpr unsigned char ResetMode = 90;        // X = 2 unlocks the keyboard
constexpr unsigned char ScrollDown = 92;       // Y
constexpr unsigned char ScrollUp = 105;        // Y
constexpr unsigned char TabClear = 106;        // X: 0 h at cursor, 1 v at row, 2 all h + every 8, 3 all h + col 1, 4 all v
constexpr unsigned char CursorRow = 111;       // row Y
constexpr unsigned char SetVerticalTab = 112;
constexpr unsigned char ScrollRegion = 113;    // top X, bottom Y
constexpr unsigned char AutoWrapOn = 114;
constexpr unsigned char AutoWrapOff = 115;
constexpr unsigned char Columns132 = 116;
constexpr unsigned char Columns80 = 117;
constexpr unsigned char SendPosition = 118;    // X, blank, Y, LF to the host
constexpr unsigned char RestoreSnapshot = 252;
constexpr unsigned char TakeSnapshot = 253;
}  // namespace ecmd

// Extended-attribute bits carried in ExtAttr.
constexpr unsigned char AttrBlink = 1;
constexpr unsigned char AttrInverse = 2;
constexpr unsigned char AttrBold = 4;  // also the bit the protected-clear mode tests
constexpr unsigned char AttrUnderline = 16;

// One command, filled by the emulator for each byte. No member allocates: Other is a fixed,
// length-prefixed buffer.
struct TEmulatorCommand
{
    unsigned char Ch = 0;
    unsigned char Cmd = ecmd::Nothing;
    unsigned char X = 0;
    unsigned char Y = 0;
    unsigned char FColor = 7;
    unsigned char BColor = 0;
    unsigned char ExtAttr = 0;
    unsigned char EmuType = etNone;
    unsigned char OtherLength = 0;
    char Other[255] = {};
};

// Switches the emulator sets and the buffer reads.
struct TEmulatorSwitches
{
    bool LineDrawActive = false;    // the line-drawing character set is selected
    bool UpperHalfShift = false;    // bytes below 128 are shown from the upper half (SGR 12; 10 and 0 end it)
    bool ProtectedClear = false;    // erases spare cells without the protect bit (private mode 6)
    bool AttributePending = false;  // cleared at each SGR; set in the GUI mode when it held a colour 30..49
    bool ZebrinGUIMode = false;     // configuration: an attribute change takes one cell on the screen
};

class TEmulator
{
public:
    virtual ~TEmulator();
    virtual TEmuType Type() const = 0;
    // Turns one host byte into at most one command. cmd is overwritten: Cmd is Nothing when the byte
    // only advanced an escape sequence or was dropped. Never fails, whatever the byte stream.
    virtual void ProcessChar(unsigned char byte, TEmulatorCommand& cmd) = 0;
    // The same, for the bytes of a block up to the first that gives a command (or reports a media copy):
    // returns how many were taken, at least one for a non-empty block. cmd is then what ProcessChar left
    // for the last byte taken. A host's escape sequences cost one call instead of one per byte.
    virtual std::size_t ProcessChars(const unsigned char* data, std::size_t length, TEmulatorCommand& cmd);
    // Takes a run of printable ASCII bytes (0x20 to 0x7E) at once when every one of them would give
    // DisplayChar of the byte itself with the same colours, and returns the run's length, with cmd as
    // ProcessChar left it for the run's last byte; otherwise takes nothing and returns 0.
    virtual std::size_t TakePrintableRun(const unsigned char* data, std::size_t length, TEmulatorCommand& cmd);
    // Back to the power-on state (ground state, default colours, switches off but ZebrinGUIMode).
    virtual void Reset() = 0;

    TEmulatorSwitches Switches;
    // Every media-copy sequence ESC "[" p1 ";" p2 "i" (ESC "[" p1 "i": p2 = 0) is reported as
    // p1 + 256 * p2: transparent print (5 start, 4 end) and the data tunnel (85 + 256 * type opens it,
    // 86 + 256 closes it) are driven from it.
    std::function<void(int mode)> OnMediaCopy;
};

// The emulator for a kind: etANSI, etVT100, etSCO and et3151 are built; any other kind gets etANSI.
std::unique_ptr<TEmulator> CreateEmulator(TEmuType type);

}  // namespace pf
