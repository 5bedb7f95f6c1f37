#pragma once
// The screen-to-form pass: turns the current host screen into the state of the data-entry form. It
// decides whether the screen changed at all, keeps the title bar in step with screen row 1, lets the host
// families turn parts of the screen into menus or lookups, has the field controls reconciled and placed,
// has the panels painted, and records the screen it has shown so that the next pass can tell what
// changed. It does not find input fields: the table is filled before it runs.
//
// The pass is not re-entrant. A message box shown inside it runs a modal loop, in which the idle step
// may ask for the pass again; such a request is remembered and run once the pass has ended (see
// TUpdateDisplayState::RerunRequested).
#include "screen/popup_recognisers.h"
#include "services/records/current_screen.h"

#include <QFont>

#include <functional>
#include <string>

class TDataEntryForm;

// What the platform's window manager would tell about the caption bar, fixed here because the program
// draws no caption of its own: the caption font and the widths the caption needs besides its text.
struct TTitleBarMetrics
{
    const char* CaptionFontFamily = "Liberation Sans";
    int CaptionFontPixelSize = 12;
    int CaptionButtonWidth = 36;
    int SmallIconWidth = 16;
    int FrameWidth = 8;
};
inline constexpr TTitleBarMetrics TitleBarMetrics{};
QFont TitleBarCaptionFont();

// The texts the caption is made of and how it is measured; pure, so it can be tested without a form.
struct TTitleBarInput
{
    std::string Row1;  // 132 cells of screen row 1
    std::string Row2;  // 132 cells of screen row 2
    int AppTypeCode = 0;
    bool Tolva = false;
    bool Hanvor = false;
    int ScreenCols = 80;
    int FormWidth = 800;
};
// The caption for screen row 1 (the title bar steps); `textWidth` measures a text in the caption font.
std::string TitleBarCaption(const TTitleBarInput& in,
                            const std::function<int(const std::string&)>& textWidth);
// The same with the caption font of TitleBarMetrics.
std::string TitleBarCaption(const TTitleBarInput& in);

// State the pass keeps from one run to the next, besides the previous-screen planes (Screen.LastBuilt*)
// and the previous field table (DEFormState.PrevBevels / BevelCountPrev).
struct TUpdateDisplayState
{
    bool Running = false;         // a pass is under way
    bool RerunRequested = false;  // a pass was asked for while one ran
    // The delimiter the field pass splits drop-down items with.
    std::string DropDownItemDelimiter = ";";
    // Set by the field pass when the cells painted one by one changed.
    bool CharByCharRegionChanged = false;
    // The designer's capture waits for the screen to be shown (the idle step then captures it).
    bool CaptureCUIpending2 = false;
    // The pop-up records as the last pass saw them.
    TPopupWindowRec PrevPopupWindows[PopupWindowCount + 1];
    // The Qadrik family's menu screens.
    bool QadrikMenuShown = false;
    bool QadrikCustomHTMLmenuInUse = false;
    std::string Qadrik74row5Str;
    // The Ulvaro family: an embedded menu is expected on the screen.
    bool EmbeddedMenuExpected = false;
    // The title bar's blank width and padding as last computed.
    int TitleBarBlankWidth = 0;
    std::string TitleBarPadding;
    // The planes as the pass worked on them, kept when a message box let the screen change meanwhile.
    bool PlanesKept = false;
    TScreenPlane KeptChars, KeptAttribs, KeptXAttribs;
};
extern TUpdateDisplayState UpdateDisplayState;

// Answers of recognisers the pass asks; null means the recogniser itself (tests put in answers that a
// recogniser gives for a screen they cannot build yet).
struct TUpdateDisplayAnswers
{
    std::function<bool()> TrimbelMenuInUse;
    std::function<bool(int& firstRow, int& lastRow, int& leftCol, int& rightCol)> Pelkmenu;
};
extern TUpdateDisplayAnswers UpdateDisplayAnswers;

// The pass. `form` may be null (no form yet): then the steps that only move the form's own controls are
// left out and the rest runs on the program-wide state.
void RunUpdateDisplay(TDataEntryForm* form);

void ResetUpdateDisplayForTests();
