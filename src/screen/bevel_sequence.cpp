// Column groups and tab order of the input fields: fields stacked in one screen column form a group, and
// the tab order runs down each group before the next.
#include "screen/field_finders.h"
#include "screen/finder_settings.h"
#include "services/logging.h"
#include "services/records/current_screen.h"

#include <algorithm>

namespace {

// Both ends are included; an empty range (first > last) counts as blank.
bool Blanks(int row, int first, int last)
{
    for (int c = first; c <= last; ++c)
        if (Screen.CurrScreenChars(row, c) != ' ') return false;
    return true;
}

// Blank once its vertical lines are taken out.
bool BlankRowButLines(int row)
{
    const int cols = CurrScreenColsInUse();
    for (int c = 1; c <= cols; ++c) {
        const unsigned char ch = Screen.CurrScreenChars(row, c);
        if (ch != ' ' && ch != FrameVert) return false;
    }
    return true;
}

// Opens group g with field i and walks the rest of the table once, taking in fields that fit
// beside or below what it has so far. The span widens as fields join, so the table's order affects
// the result. Field and group numbers start at 1; ColumnGroup 0 means not grouped.
void BuildBevelGroup(int i, int g)
{
    TInputFieldTable& t = InputFields;
    TBevelGroup& group = FieldFinders.BevelGroups[g];
    const tBevels& start = t.Bevels[i];
    group.InUse = true;
    group.FirstRow = group.LastRow = start.Row;
    group.LeftCol = start.Col;
    group.RightCol = start.Col + start.Len;
    t.Bevels[i].ColumnGroup = g;
    int lastRow = start.Row, last = i;
    for (int j = i + 1; j <= t.BevelCount; ++j) {
        tBevels& f = t.Bevels[j];
        if (f.ColumnGroup != 0) continue;
        bool join = false;
        if (f.Row == lastRow) {
            const int prevEnd = t.Bevels[last].Col + t.Bevels[last].Len;
            // prevEnd is the first column after the last field taken. With that field at column
            // 10, length 5, and this one at 20, the gap is 5 and columns 15 to 18 must be blank;
            // column 19 is not looked at. A field starting within the group's span joins whatever
            // the gap.
            join = (f.Col - prevEnd < FinderSettings.MaxGap && Blanks(f.Row, prevEnd, f.Col - 2)) ||
                   f.Col < group.RightCol + 1;
        } else {
            if (f.Row > lastRow + 1) {
                bool gap = false;
                for (int r = lastRow + 1; r < f.Row && !gap; ++r)
                    gap = BlankRowButLines(r);
                // A separating row closes the group for good; the fields below it are left for
                // later groups.
                if (gap) break;
            }
            const int end = f.Col + f.Len - 1;
            // Either end of the field within the span, widened by one column on each side, is
            // enough.
            join = (f.Col >= group.LeftCol - 1 && f.Col <= group.RightCol + 1) ||
                   (end >= group.LeftCol - 1 && end <= group.RightCol + 1);
        }
        if (!join) continue;
        group.RightCol = std::max(group.RightCol, f.Col + f.Len - 1);
        group.LeftCol = std::min(group.LeftCol, f.Col);
        last = j;
        f.ColumnGroup = g;
        lastRow = f.Row;
    }
}

}  // namespace

// With fewer than two fields nothing is touched, TabSeq included.
void SetUpBevelSequence()
{
    TInputFieldTable& t = InputFields;
    if (t.BevelCount < 2) return;
    for (TBevelGroup& g : FieldFinders.BevelGroups)
        g.InUse = false;
    for (tBevels& b : t.Bevels)
        b.ColumnGroup = 0;
    int g = 0;
    for (int i = 1; i <= t.BevelCount; ++i) {
        if (t.Bevels[i].ColumnGroup != 0) continue;
        if (g == MaxBevelGroups) {
            // The group table is full: the fields left over follow the groups in table order.
            if (LogState.LoggingEnabled) toLog("BevelGroupsFull_at_field=" + std::to_string(i));
            break;
        }
        BuildBevelGroup(i, ++g);
    }
    int seq = 0;
    // Three fields in group 1 and two in group 2 get 1 to 3 and 4 to 5, wherever they stand in the
    // table.
    for (int k = 1; k <= MaxBevelGroups && FieldFinders.BevelGroups[k].InUse; ++k)
        for (int i = 1; i <= t.BevelCount; ++i)
            if (t.Bevels[i].ColumnGroup == k) t.Bevels[i].TabSeq = ++seq;
    for (int i = 1; i <= t.BevelCount; ++i)
        if (t.Bevels[i].ColumnGroup == 0) t.Bevels[i].TabSeq = ++seq;
}
