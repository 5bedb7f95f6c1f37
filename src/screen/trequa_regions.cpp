// The Trequa family's add-mode box and editor region: the pre-test of the field search.
#include "platform/text/strings.h"
#include "platform/text/wildcard.h"
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "session/trigger_settings.h"

#include <string>

namespace {

constexpr int RegionLastCol = 80;

// The colour variant (ProgressNT) tests and marks colour bytes, the other one extended attributes.
struct TRegionPlane
{
    bool Colour;

    bool Passes(int r, int c) const
    {
        if (Colour) return Screen.CurrScreenAttribs(r, c) == TrigSettings.ProgressNTfieldColor;
        // Equality, not a bit test: a cell with any further attribute bit set does not pass.
        return Screen.CurrScreenXAttribs(r, c) == FinderSettings.InputFieldAttribMask;
    }
};

// Measures down the left column and along the top row, then checks the surroundings and the
// inside; the screen and FieldFinders are touched only after every test has passed.
bool RegionAt(const TRegionPlane& plane, int t, int colBefore)
{
    const int rows = CurrScreenRowsInUse();
    const int L = colBefore + 1;
    int b = t;
    while (b + 1 <= rows && plane.Passes(b + 1, L))
        ++b;
    if (b - t < 2) return false;
    int r = L;
    while (r + 1 <= RegionLastCol && plane.Passes(t, r + 1))
        ++r;
    // With the row test above, the smallest region is 3 rows by 23 columns: from L = 11, r must
    // reach 33.
    if (r - L < 22) return false;
    // It must stand alone: no passing cell on any side.
    for (int row = t; row <= b; ++row)
        if ((L > 1 && plane.Passes(row, L - 1)) || (r < RegionLastCol && plane.Passes(row, r + 1)))
            return false;
    for (int c = L; c <= r; ++c)
        if ((t > 1 && plane.Passes(t - 1, c)) || (b < rows && plane.Passes(b + 1, c))) return false;
    // Only the left column and the top row were measured, so holes further in show up here.
    for (int row = t; row <= b; ++row)
        for (int c = L; c <= r; ++c)
            if (!plane.Passes(row, c)) return false;

    TFieldFinderState& s = FieldFinders;
    s.eTRow = t;
    s.eBRow = b;
    s.eLCol = L;
    s.eRCol = r;
    for (int row = t; row <= b; ++row)
        for (int c = L; c <= r; ++c) {
            if (plane.Colour)
                Screen.CurrScreenAttribs(row, c) =
                    static_cast<unsigned char>(FamilySettings.TrequaeditorRegionAttr);
            else
                Screen.CurrScreenXAttribs(row, c) = 0;
        }
    s.TrequaEditorRegion = true;
    return true;
}

// The add-mode box: a bottom border holding "%%%" under a framed box.
bool FindAddModeBox(const TRegionPlane& plane)
{
    const std::string pattern = std::string(1, char(FrameBottomLeft)) + "*%%%*" + char(FrameBottomRight);
    for (int a = CurrScreenRowsInUse(); a >= 3; --a) {
        const std::string text(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(a)), 80);
        int L = 0, n = 0;
        if (!pf::WildcardSearch(text, pattern, 1, L, n)) continue;
        // L and n are the 1-based start and the length of the match: 5 and 30 put the right corner
        // in column 34.
        const int R = L + n - 1;
        int i = a - 1;
        while (i >= 1 && Screen.CurrScreenChars(i, L) == FrameVert &&
               Screen.CurrScreenChars(i, R) == FrameVert)
            --i;
        // i < 1 is tested first, as row 0 must not be read when the sides run off the top.
        if (i < 1 || Screen.CurrScreenChars(i, L) != FrameTopLeft ||
            Screen.CurrScreenChars(i, R) != FrameTopRight)
            continue;
        FieldFinders.AddModeScreen = true;
        const int mask = FinderSettings.InputFieldAttribMask;
        for (int row = i; row <= a; ++row)
            for (int c = L; c <= R; ++c) {
                if (plane.Colour) {
                    if (Screen.CurrScreenAttribs(row, c) == TrigSettings.ProgressNTfieldColor)
                        Screen.CurrScreenAttribs(row, c) =
                            static_cast<unsigned char>(FamilySettings.TrequaeditorRegionAttr);
                } else {
                    Screen.CurrScreenXAttribs(row, c) &= static_cast<unsigned char>(~mask);
                }
            }
        const int marker = pf::Pos("%%%", text);
        // The assignment replaces the whole attribute; a marker at 20 hides columns 20 to 22.
        for (int c = marker; c < marker + 3; ++c)
            Screen.CurrScreenXAttribs(a, c) = XAttrHidden;
        return true;
    }
    return false;
}

// Reads the same flag as the plane in findTrequaeditorRegion, so a start cell and its region are
// tested alike.
bool RegionFrom(int row, int colBefore)
{
    return Families.ProgressNT ? isNTeditorRegion(row, colBefore) : isUNIXeditorRegion(row, colBefore);
}

}  // namespace

// colBefore is the column left of the region, so 0 stands for a region starting in column 1.
bool isNTeditorRegion(int row, int colBefore)
{
    return RegionAt(TRegionPlane{true}, row, colBefore);
}

bool isUNIXeditorRegion(int row, int colBefore)
{
    return RegionAt(TRegionPlane{false}, row, colBefore);
}

// An add-mode box ends the search, so its screen gets no editor region. The bounds from eTRow to
// eRCol are not cleared here and hold good only while TrequaEditorRegion is true.
void findTrequaeditorRegion()
{
    FieldFinders.AddModeScreen = false;
    FieldFinders.TrequaEditorRegion = false;
    const TRegionPlane plane{Families.ProgressNT};
    if (FindAddModeBox(plane)) return;

    // Start cells: the top-left cell of a passing block, tried row by row.
    if (plane.Passes(1, 1) && RegionFrom(1, 0)) return;
    // k = 57 starts the region in column 58, the last that leaves room for 23 columns (58 to 80).
    for (int k = 1; k <= 57; ++k)
        if (plane.Passes(1, k + 1) && !plane.Passes(1, k) && RegionFrom(1, k)) return;
    const int rows = CurrScreenRowsInUse();
    // With 24 rows the last start is row 22, which leaves the required three. Column 1 has a pass
    // of its own because it has no left neighbour to test.
    for (int j = 2; j <= rows - 2; ++j)
        if (plane.Passes(j, 1) && RegionFrom(j, 0)) return;
    for (int j = 2; j <= rows - 2; ++j)
        for (int k = 1; k <= 57; ++k)
            if (plane.Passes(j, k + 1) && !plane.Passes(j, k) && !plane.Passes(j - 1, k + 1) &&
                RegionFrom(j, k))
                return;
}
