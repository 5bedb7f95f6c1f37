#include "platform/term/ansi_parser.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace pf {
namespace {

enum TState : unsigned char {
    Ground,
    Escape,
    EscInter,  // ESC followed by intermediates (ESC ( 0, ESC # 8)
    CsiEntry,  // just after CSI: a private marker may come
    CsiParam,
    CsiInter,
    CsiIgnore,  // malformed: swallowed up to its final byte
    String,     // OSC, DCS, SOS, PM, APC: skipped up to ST (ESC \) or BEL
    StateCount
};

// Byte classes, the columns of the transition table.
enum TClass : unsigned char {
    C0,   // control bytes without a role of their own in the parser
    Bel,  // BEL: a control byte, but it also ends an OSC string
    Can,  // CAN, SUB: abort a sequence
    Esc,
    Int,  // 0x20-0x2F intermediates
    Dig,  // 0-9
    Col,  // ':' sub-parameter separator: not supported, the sequence is ignored
    Sem,  // ';'
    Mrk,  // < = > ?
    Csi,  // '[' after ESC
    Osc,  // ']' after ESC
    Str,  // P X ^ _ after ESC: DCS, SOS, PM, APC
    Fin,  // any other 0x40-0x7E
    Del,
    Hi,  // 0x80-0xFF: CP437 glyphs for these hosts, never C1 controls
    ClassCount
};

enum TAction : unsigned char {
    aIgnore,
    aPrint,
    aExecute,
    aClear,      // start a new sequence
    aCollect,    // an intermediate byte
    aMarker,     // the private marker right after CSI
    aParam,      // a digit
    aSeparator,  // ';'
    aEscDispatch,
    aCsiDispatch,
    aAbort,       // CAN/SUB: drop the sequence
    aAbortPrint,  // a glyph byte inside a sequence: drop the sequence, show the byte
};

struct TTransition
{
    TAction Action;
    TState Next;
};

constexpr TClass ClassOf(unsigned char b)
{
    if (b >= 0x80) return Hi;
    if (b == 0x07) return Bel;
    if (b == 0x18 || b == 0x1A) return Can;
    if (b == 0x1B) return Esc;
    if (b < 0x20) return C0;
    if (b < 0x30) return Int;
    if (b < 0x3A) return Dig;
    if (b == ':') return Col;
    if (b == ';') return Sem;
    if (b < 0x40) return Mrk;
    if (b == '[') return Csi;
    if (b == ']') return Osc;
    if (b == 'P' || b == 'X' || b == '^' || b == '_') return Str;
    if (b < 0x7F) return Fin;
    return Del;
}

constexpr std::array<TClass, 256> MakeByteClasses()
{
    std::array<TClass, 256> classes{};
    for (int b = 0; b < 256; ++b)
        classes[b] = ClassOf(static_cast<unsigned char>(b));
    return classes;
}
constexpr std::array<TClass, 256> ByteClasses = MakeByteClasses();

using TTransitionTable = std::array<std::array<TTransition, ClassCount>, StateCount>;

// The transitions, state by state: first what a state does with any byte, then its exceptions. C0
// controls are executed in every state (inside a sequence too, as the terminals did), ESC always
// starts a new sequence, CAN and SUB abort one.
constexpr TTransitionTable MakeTransitions()
{
    TTransitionTable t{};
    auto on = [&t](TState state, std::initializer_list<TClass> classes, TAction action, TState next) {
        for (TClass c : classes)
            t[state][c] = {action, next};
    };
    const std::initializer_list<TClass> any = {C0,  Bel, Can, Esc, Int, Dig, Col, Sem,
                                               Mrk, Csi, Osc, Str, Fin, Del, Hi};
    const std::initializer_list<TClass> finals = {Csi, Osc, Str, Fin};  // '[' etc. end a CSI

    on(Ground, any, aPrint, Ground);
    on(Ground, {C0, Bel, Can, Del}, aExecute, Ground);
    on(Ground, {Esc}, aClear, Escape);

    for (TState s : {Escape, EscInter, CsiEntry, CsiParam, CsiInter, CsiIgnore}) {
        on(s, {C0, Bel}, aExecute, s);
        on(s, {Can}, aAbort, Ground);
        on(s, {Esc}, aClear, Escape);
        on(s, {Del}, aIgnore, s);
        on(s, {Hi}, aAbortPrint, Ground);
    }

    on(Escape, {Int}, aCollect, EscInter);
    on(Escape, {Dig, Col, Sem, Mrk, Fin}, aEscDispatch, Ground);  // ESC 7, ESC =, ESC M ...
    on(Escape, {Csi}, aClear, CsiEntry);
    on(Escape, {Osc, Str}, aIgnore, String);

    on(EscInter, {Int}, aCollect, EscInter);
    on(EscInter, {Dig, Col, Sem, Mrk, Csi, Osc, Str, Fin}, aEscDispatch, Ground);  // ESC ( 0, ESC # 8

    on(CsiEntry, {Int}, aCollect, CsiInter);
    on(CsiEntry, {Dig}, aParam, CsiParam);
    on(CsiEntry, {Sem}, aSeparator, CsiParam);
    on(CsiEntry, {Mrk}, aMarker, CsiParam);
    on(CsiEntry, {Col}, aIgnore, CsiIgnore);
    on(CsiEntry, finals, aCsiDispatch, Ground);

    on(CsiParam, {Int}, aCollect, CsiInter);
    on(CsiParam, {Dig}, aParam, CsiParam);
    on(CsiParam, {Sem}, aSeparator, CsiParam);
    on(CsiParam, {Col, Mrk}, aIgnore, CsiIgnore);  // a marker after a digit is malformed
    on(CsiParam, finals, aCsiDispatch, Ground);

    on(CsiInter, {Int}, aCollect, CsiInter);
    on(CsiInter, {Dig, Col, Sem, Mrk}, aIgnore, CsiIgnore);
    on(CsiInter, finals, aCsiDispatch, Ground);

    on(CsiIgnore, {Int, Dig, Col, Sem, Mrk}, aIgnore, CsiIgnore);
    on(CsiIgnore, finals, aIgnore, Ground);

    on(String, any, aIgnore, String);
    on(String, {C0}, aExecute, String);
    on(String, {Bel}, aIgnore, Ground);  // the OSC terminator some hosts use instead of ST
    on(String, {Can}, aAbort, Ground);
    on(String, {Esc}, aClear, Escape);  // ESC \ then ends it as an (ignored) escape sequence
    return t;
}

constexpr TTransitionTable Transitions = MakeTransitions();

}  // namespace

[[gnu::always_inline]] inline void TAnsiParser::Clear()
{
    FinalByte = 0;
    PrivateMarker = 0;
    Intermediates = 0;
    IntermediateOverflow = false;
    // Only the slots up to Params are ever read; each is zeroed as it comes into use.
    ParamValues[0] = 0;
    Params = 0;
    DropDigits = false;
}

void TAnsiParser::Reset()
{
    State = Ground;
    Clear();
}

void TAnsiParser::Collect(unsigned char byte)
{
    if (Intermediates < MaxIntermediates)
        IntermediateBytes[Intermediates++] = byte;
    else
        IntermediateOverflow = true;
}

[[gnu::always_inline]] inline void TAnsiParser::AddDigit(unsigned char byte)
{
    if (Params == 0) Params = 1;
    if (DropDigits) return;
    int& p = ParamValues[Params - 1];
    p = p * 10 + (byte - '0');
    if (p > MaxParamValue) p = MaxParamValue;
}

void TAnsiParser::NextParam()
{
    if (Params == 0) Params = 1;  // "CSI ; 5 H": the first parameter is there, empty
    if (Params < MaxParams)
        ParamValues[Params++] = 0;
    else
        DropDigits = true;
}

unsigned char TAnsiParser::Intermediate(int index) const
{
    return index >= 0 && index < Intermediates ? IntermediateBytes[index] : 0;
}

[[gnu::always_inline]] inline TAnsiEvent TAnsiParser::Transit(unsigned char byte)
{
    const TTransition t = Transitions[State < StateCount ? State : 0][ByteClasses[byte]];
    State = t.Next;
    switch (t.Action) {
    case aIgnore: return TAnsiEvent::None;
    case aPrint: return TAnsiEvent::Print;
    case aExecute: return TAnsiEvent::Execute;
    case aClear: Clear(); return TAnsiEvent::None;
    case aCollect: Collect(byte); return TAnsiEvent::None;
    case aMarker: PrivateMarker = byte; return TAnsiEvent::None;
    case aParam: AddDigit(byte); return TAnsiEvent::None;
    case aSeparator: NextParam(); return TAnsiEvent::None;
    case aEscDispatch: FinalByte = byte; return TAnsiEvent::EscDispatch;
    case aCsiDispatch: FinalByte = byte; return TAnsiEvent::CsiDispatch;
    case aAbort: return TAnsiEvent::None;
    case aAbortPrint: return TAnsiEvent::Print;
    }
    return TAnsiEvent::None;
}

TAnsiEvent TAnsiParser::FeedTransition(unsigned char byte)
{
    return Transit(byte);
}

// The digits of a parameter are most of a control sequence's bytes: the loop below takes them without
// the table's dispatch, as the table itself has them.
static_assert(Transitions[CsiParam][Dig].Action == aParam && Transitions[CsiParam][Dig].Next == CsiParam);

std::size_t TAnsiParser::FeedUntilEvent(const unsigned char* data, std::size_t length, TAnsiEvent& event)
{
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char byte = data[i];
        if (State == CsiParam && static_cast<unsigned>(byte - '0') < 10u) {
            AddDigit(byte);
            continue;
        }
        event = PrintsDirectly(byte) ? TAnsiEvent::Print : Transit(byte);
        if (event != TAnsiEvent::None) return i + 1;
    }
    event = TAnsiEvent::None;
    return length;
}

}  // namespace pf
