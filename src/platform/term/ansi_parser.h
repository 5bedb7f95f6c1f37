#pragma once
// The ECMA-48 escape-sequence recogniser shared by the ANSI, VT100 and SCO ANSI emulations. It only
// classifies bytes and collects parameters; what a sequence means is the emulation's business.
// Fixed storage: feeding it any byte stream never allocates.
#include <cstddef>

namespace pf {

// What the byte just fed asked the emulation to do.
enum class TAnsiEvent : unsigned char {
    None,         // the byte advanced, ended or aborted a sequence
    Print,        // show the byte
    Execute,      // a control byte (C0, DEL, or CAN/SUB outside a sequence)
    EscDispatch,  // ESC [intermediates] final
    CsiDispatch,  // CSI [marker] [params] [intermediates] final
};

class TAnsiParser
{
public:
    static constexpr int MaxParams = 16;        // further parameters are dropped
    static constexpr int MaxParamValue = 9999;  // larger values are clamped
    static constexpr int MaxIntermediates = 2;  // a sequence with more is not dispatched

    // Printable ASCII in ground state is by far the most common byte; it skips the transition table.
    TAnsiEvent Feed(unsigned char byte)
    {
        return PrintsDirectly(byte) ? TAnsiEvent::Print : FeedTransition(byte);
    }
    // Feeds bytes until one gives an event other than None; returns how many were fed, with that
    // event (None when every byte was fed without one).
    std::size_t FeedUntilEvent(const unsigned char* data, std::size_t length, TAnsiEvent& event);
    void Reset();
    bool InSequence() const { return State != 0; }

    // The sequence just dispatched; valid until the next Feed.
    unsigned char Final() const { return FinalByte; }
    unsigned char Marker() const { return PrivateMarker; }  // 0, or one of < = > ? right after CSI
    int IntermediateCount() const { return Intermediates; }
    unsigned char Intermediate(int index) const;  // 0 when absent
    bool TooManyIntermediates() const { return IntermediateOverflow; }
    int ParamCount() const { return Params; }
    int Param(int index) const { return index >= 0 && index < Params ? ParamValues[index] : 0; }  // 0 when missing

private:
    bool PrintsDirectly(unsigned char byte) const { return State == 0 && static_cast<unsigned>(byte - 0x20) < 0x5Fu; }
    TAnsiEvent FeedTransition(unsigned char byte);
    TAnsiEvent Transit(unsigned char byte);  // FeedTransition's body, inlined where the parser loops
    void Clear();
    void Collect(unsigned char byte);
    void AddDigit(unsigned char byte);
    void NextParam();

    unsigned char State = 0;  // a state of the transition table in ansi_parser.cpp; 0 is ground
    unsigned char FinalByte = 0;
    unsigned char PrivateMarker = 0;
    unsigned char IntermediateBytes[MaxIntermediates] = {};
    int Intermediates = 0;
    bool IntermediateOverflow = false;
    int ParamValues[MaxParams] = {};
    int Params = 0;
    bool DropDigits = false;  // beyond the last parameter slot
};

}  // namespace pf
