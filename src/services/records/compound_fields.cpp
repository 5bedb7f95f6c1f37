/*
 * Builds the compound-field table from literal rows, clearing it before the Wynd switch is read so
 * that a call with the switch off leaves no stale rows.
 */
#include "services/records/compound_fields.h"

#include "services/records/families.h"

TCompoundFieldTable CompoundFields;

namespace {

TCompoundField Define(int total, const char* mask, TCompoundFieldPart p1, TCompoundFieldPart p2,
                      TCompoundFieldPart p3, TCompoundFieldSeparator s1, TCompoundFieldSeparator s2,
                      TCompoundFieldSeparator s3)
{
    TCompoundField f;
    f.TotalLength = total;
    f.EditMask = mask;
    // An empty third part, as in definition 5, means two parts.
    f.PartCount = p3.Length > 0 ? 3 : 2;
    f.Parts[0] = p1;
    f.Parts[1] = p2;
    f.Parts[2] = p3;
    f.Separators[0] = s1;
    f.Separators[0].InUse = true;
    f.Separators[1] = s2;
    f.Separators[2] = s3;
    return f;
}

}  // namespace

void SetUpCompoundFields()
{
    CompoundFields = TCompoundFieldTable{};
    if (!Families.WyndSwitch) return;
    TCompoundFieldTable& t = CompoundFields;
    t.Fields[1] = Define(11, "!000-00-0000;0; ", {1, 3}, {5, 2}, {8, 4}, {'-', 4, true}, {'-', 7, true}, {});
    t.Fields[2] = Define(11, "!000-000-000;0; ", {1, 3}, {5, 3}, {9, 3}, {'-', 4, true}, {'-', 8, true}, {});
    // In "(555) 123-4567" the parts start at 2, 7 and 11; the blank at 6 counts toward the length
    // of 14 but is not listed as a separator.
    t.Fields[3] = Define(14, "!\\(000\\) 000-0000;0; ", {2, 3}, {7, 3}, {11, 4}, {'(', 1, true},
                         {')', 5, true}, {'-', 10, true});
    t.Fields[4] = Define(10, "!00/00/0000;0; ", {1, 2}, {4, 2}, {7, 4}, {'/', 3, true}, {'/', 6, true}, {});
    t.Fields[5] = Define(7, "!00/0000;0; ", {1, 2}, {4, 4}, {}, {'/', 3, true}, {}, {});
    t.Count = MaxCompoundFields;
}

void ResetCompoundFieldsForTests()
{
    CompoundFields = TCompoundFieldTable{};
}
