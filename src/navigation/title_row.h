#pragma once
// Terminal row 1 in the main window's caption and status bar (TGUIform.PutRow1inTitleBar, a member of
// services/gui_form.h): the row cut into a left, a middle and a right part at its double blanks; the
// middle part, centred, is the caption, the right part the status bar's fourth panel.
#include <functional>
#include <string>

struct TTitleRowParts
{
    std::string Left, Middle, Right;
};
// The parts of row 1 (its first `cols` characters, box characters above 175 as blanks), each without
// leading and trailing blanks.
TTitleRowParts SplitTitleRow(const std::string& row, int cols);

// The caption for the middle part: the caption pad, then the middle centred in the room the window's
// width leaves (three quarters of it, in blanks). textWidth measures a text in the caption font.
std::string Row1Caption(const std::string& middle, int windowWidth,
                        const std::function<int(const std::string&)>& textWidth);
