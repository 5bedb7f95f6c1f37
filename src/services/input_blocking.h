#pragma once
// Input blocking: the transparent overlay over the program's windows while it waits (not built yet).

// TIntroForm.EnableScreen: ends the input blocking.
void EnableScreen();
// TIntroForm.HideTransparentForm: the transparent overlay is hidden.
void HideTransparentForm();
