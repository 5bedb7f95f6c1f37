#pragma once
// The input-field finders: they turn the current-screen model into the input-field table
// (InputFields.Bevels / BevelCount). Exactly one finder runs per screen, chosen by the settings: runs of
// one colour byte, bracket pairs, the colons of an index-search screen, or the field lists the host sends
// (Unibol packet, Zebrin data-tunnel message). Family pre-tests (Trequa editor region and add-mode box,
// Kelmar selection box) run before it, post-passes (colours, Wynd enabling, field-number hiding, disabled
// fields by extended attribute) after it. The field-cell map is DEMaps.FieldCells.
#include "services/records/input_fields.h"

// TDataEntryForm.FindInputFields.
void FindInputFields();
// The finders; each but the disabled-field pass first empties the table and the field-cell map.
void FindAttribRegions(int wantedColour);    // a value outside 0..255 matches no cell
void FindDisabledXattribRegions(int xattr);  // appends
void FindBracketedDataEntryRegions();
void FindMQIndexSearchField();
void ParseUnibolInputFields();
void FindZebrininputFields();

// The Trequa pre-test: an add-mode box or an editor region on the current screen.
void findTrequaeditorRegion();
// Region tests from start row `row`, start column `colBefore` + 1: colour variant (ProgressNT) and
// extended-attribute variant. True when a region was recognised (and marked).
bool isNTeditorRegion(int row, int colBefore);
bool isUNIXeditorRegion(int row, int colBefore);

// Sets the bold bit on the label in front of field n when it is one of the configured bold labels.
void MarkBoldFieldLabel(int n);
// Column groups and tab order (ColumnGroup, TabSeq) of the fields in the table.
void SetUpBevelSequence();

// Column-group records of SetUpBevelSequence.
struct TBevelGroup
{
    bool InUse = false;
    int FirstRow = 0, LastRow = 0, LeftCol = 0, RightCol = 0;
};
constexpr int MaxBevelGroups = 10;

// A staged entry of the Zebrin field list.
struct TZebrinField
{
    bool InUse = false;
    int Row = 0, Col = 0, Len = 0, Number = 0;
    bool Flag = false;
};

struct TFieldFinderState
{
    // The Trequa pre-test's results; kept from screen to screen so that changes can be reported.
    bool TrequaEditorRegion = false;
    bool AddModeScreen = false;
    int eTRow = 0, eBRow = 0, eLCol = 0, eRCol = 0;
    // The slot the first field found by the disabled-field pass took.
    int FirstDisabledFieldNdx = 0;
    TBevelGroup BevelGroups[MaxBevelGroups + 1];  // 1-based
    TZebrinField ZebrinStaging[MaxBevels + 1];    // 1-based
};
extern TFieldFinderState FieldFinders;

void ResetFieldFindersForTests();
