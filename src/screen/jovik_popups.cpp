// The Jovik family's pop-ups and menus: its fixed screen layout is told by the corners of its six boxes.
#include "screen/jovik_popups.h"

#include "services/gui_form.h"
#include "services/not_yet_built.h"
#include "services/records/current_screen.h"

namespace {

// The standard layout's six boxes, each as its top, bottom, left and right.
struct TJovikBox
{
    int Top, Bottom, Left, Right;
};
constexpr TJovikBox JovikLayout[] = {{8, 22, 2, 39},   {8, 11, 42, 59},  {8, 11, 62, 79},
                                     {13, 16, 42, 59}, {13, 16, 62, 79}, {19, 22, 42, 79}};

}  // namespace

int TGUIform::JovikcornersMatched()
{
    const TScreenPlane& chars = Screen.CurrScreenChars;
    int n = 0;
    for (const TJovikBox& b : JovikLayout) {
        n += chars(b.Top, b.Left) == FrameTopLeft;
        n += chars(b.Top, b.Right) == FrameTopRight;
        n += chars(b.Bottom, b.Left) == FrameBottomLeft;
        n += chars(b.Bottom, b.Right) == FrameBottomRight;
    }
    return n;
}

void DEPrepareJovikSubMenuFooter(int, int, int, int, bool)
{
    NotYetBuilt("TDataEntryForm.PrepareJovikSubMenuFooter");
}
