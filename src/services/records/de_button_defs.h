#pragma once
// The data-entry form's function-key button definitions: labelled actions configured per installation,
// loaded at start-up (TGUIform::InitDEbtnsInfo) and read by the button bar, the host message protocol's
// host-defined buttons and the ordering by identifying-string length.
#include <string>
#include <vector>

struct TDEbtnInfoType
{
    bool Valid = false;
    bool Always = false;         // "Always Enable?": no identifying string on the screen needed
    bool CaseSensitive = false;  // the identifying string is matched with case
    int Row = -1;                // row the identifying string is searched on: 0 any, -1 not set
    int FKeyNumber = 0;          // 1..9 from a one-digit function-key token of the key text, else 0
    std::string Label;           // caption; in graphic mode also the picture file name
    std::string SendText;        // the key text with its tokens expanded, or "help"
    std::string IDString;
    std::string Hint;
    bool EraseID = false;
    bool HostDefined = false;   // filled by a host-defined button
    int HostButtonNumber = 0;   // the host-defined button (0..49) this entry stands for
    int SearchOrder = 0;
    int IDLength = 0;
};
using TDEbtnInfoArray = std::vector<TDEbtnInfoType>;

// The definitions: [Keys] NumDEbtns + 51 entries; the last 50 are reserved for host-defined buttons and
// the in-place browse buttons.
struct TDEButtonDefs
{
    TDEbtnInfoArray DEbtns;
    int NumDEbtns = 700;
    // The highest index, -1 while nothing is loaded.
    int High() const { return static_cast<int>(DEbtns.size()) - 1; }
    // The first reserved entry (the highest index - 49).
    int FirstReserved() const { return High() - 49; }
};
extern TDEButtonDefs DEButtonDefs;

void ResetDEButtonDefsForTests();
