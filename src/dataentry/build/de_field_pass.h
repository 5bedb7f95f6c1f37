#pragma once
// The field half of the build pass: reconciles the input-field table with the controls left from the
// previous screen, places a control over every field, fills the row strips and records the table for the
// next pass (PrevBevels, BevelCountPrev). It writes UpdateDisplayState.CharByCharRegionChanged when the
// cells painted one by one change. The block-mode focus that follows it is the pass's own step.
//
// A field keeps its control while its row, column and length stay the same and the control is still
// shown; a kept combo or date control only gets its value refreshed, a plain edit is placed and filled
// again on every pass. Without a form the bookkeeping runs and no control is touched.
//
// The text of a field with a password character never appears in a log line or a hint: logged texts of
// such a field are asterisks of the same length.
#include <string>

void DEReconcileAndPlaceFields();

// A row a recogniser hid whole (its question became a dialog) shows no field control either: the host's
// highlighted prompt line would otherwise stand there as an edit box.
void DEHideFieldsOnHiddenRows();

// The field text of field n as a log line may carry it (asterisks for a password field).
std::string DELoggedFieldText(int n, const std::string& text);
