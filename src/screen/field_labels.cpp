// Bold labels in front of input fields.
#include "screen/box_chars.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/records/current_screen.h"

#include <string>

void MarkBoldFieldLabel(int n)
{
    const TFinderSettings& s = FinderSettings;
    const TInputFieldTable& t = InputFields;
    if (s.NewDropdownModel || s.BoldLabels.empty() || n < 1 || n > t.BevelCount) return;
    const tBevels& f = t.Bevels[n];
    int left = 1;
    if (n > 1 && t.Bevels[n - 1].Row == f.Row) left = t.Bevels[n - 1].Col + t.Bevels[n - 1].Len;
    if (f.Col <= left) return;

    // Back from the field: the label ends at the first non-blank and starts after two blanks, after a
    // blank next to a frame character, after a frame character, or at the left limit.
    const TScreenPlane& chars = Screen.CurrScreenChars;
    int last = 0, first = 0;
    for (int b = f.Col - 1; b >= left; --b) {
        const unsigned char ch = chars(f.Row, b);
        if (IsBoxChar(ch)) {
            if (last > 0) first = b + 1;
            break;
        }
        if (last == 0 && ch != ' ') last = b;
        if (last > 0 && b > left && ch == ' ' &&
            (chars(f.Row, b - 1) == ' ' || IsBoxChar(chars(f.Row, b - 1)))) {
            first = b + 1;
            break;
        }
        if (b == left && last > 0) first = ch == ' ' ? left + 1 : left;
    }
    if (first == 0 || last == 0) return;
    std::string label;
    for (int c = first; c <= last; ++c)
        label += static_cast<char>(chars(f.Row, c));
    for (const std::string& bold : s.BoldLabels)
        if (label == bold) {
            for (int c = first; c <= last; ++c)
                Screen.CurrScreenXAttribs(f.Row, c) |= XAttrBold;
            return;
        }
}
