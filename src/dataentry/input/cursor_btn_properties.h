#pragma once
// The "Cursor Button Properties" dialog: the size of the button that stands for the host cursor over a
// background picture (not built yet).

// Found or created, shown modally, then freed.
void ShowCursorBtnPropertiesForm();
