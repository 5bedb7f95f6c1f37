#pragma once
// The field half of the build pass (not built yet): reconciles the input-field table with the controls
// left from the previous screen, places a control over every field, fills the row strips and records
// the table for the next pass (PrevBevels, BevelCountPrev). It writes
// UpdateDisplayState.CharByCharRegionChanged when the cells painted one by one change. The block-mode
// focus that follows it is the pass's own step.
void DEReconcileAndPlaceFields();
