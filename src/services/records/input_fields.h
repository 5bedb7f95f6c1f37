#pragma once
// The input-field table of the current screen, filled by the field finders and read by the forms.
#include <string>

class QWidget;

struct tBevels
{
    int Row = 0;  // 1-based screen row
    int Col = 0;  // first screen column, 1-based
    int Len = 0;  // length in columns
    unsigned char Hidden = 0;
    int EditNdx = -1;     // the field's edit box on the data-entry form, -1 until one was created
    int SpecialNdx = -1;  // a special control standing in for the edit box, -1 when none
    QWidget* SpecialCtrl = nullptr;
    unsigned char PasswordChar = 0;
    unsigned char Kind = 0;  // 0 plain edit box, 1 and 2 drop-down kinds, 3 date field
    bool LabelLeft = false;
    std::string LabelText;
    int TabSeq = 0;
    int ColumnGroup = 0;
    int HostFieldNo = 0;
    unsigned char Changed = 0;  // 1 when the field's control was rebuilt by the last pass, 0 when kept
};

constexpr int MaxBevels = 200;      // slots
constexpr int MaxBevelsUsed = 199;  // finders add while BevelCount is below this

struct TInputFieldTable
{
    tBevels Bevels[MaxBevels + 1];  // 1-based; slot 0 unused
    int BevelCount = 0;
    int ActiveFieldNdx = 0;  // the field whose control has the focus, 0 none
};
extern TInputFieldTable InputFields;

void ResetInputFieldsForTests();
