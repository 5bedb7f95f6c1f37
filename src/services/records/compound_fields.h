#pragma once
// The compound-field definitions of the Wynd family: host fields whose text is made of two or three parts
// between fixed separators (a social security number, a telephone number, a date). The main window's
// creation sets them up; the data-entry form marks a plain edit with the number of the definition its
// field matches (its Tag) and lays a mask edit over it.
#include <string>

struct TCompoundFieldPart
{
    int Start = 0;  // 1-based position in the field's text
    int Length = 0;
};

struct TCompoundFieldSeparator
{
    char Text = 0;
    int Position = 0;  // 1-based position in the field's text
    bool InUse = false;
};

struct TCompoundField
{
    int TotalLength = 0;
    std::string EditMask;
    int PartCount = 0;  // 2 or 3
    TCompoundFieldPart Parts[3];
    TCompoundFieldSeparator Separators[3];  // the first is always in use
};

constexpr int MaxCompoundFields = 5;

struct TCompoundFieldTable
{
    TCompoundField Fields[MaxCompoundFields + 1];  // 1-based
    int Count = 0;
};
extern TCompoundFieldTable CompoundFields;

// All five definitions while the Wynd family is on, none otherwise.
void SetUpCompoundFields();

void ResetCompoundFieldsForTests();
