#pragma once
// What the main window's commands ask of the auxiliary windows: the report window's column fonts and
// clock, the user prompt window's clock, the HTML viewer window and the configuration table dialog (not
// built yet; settings/aux_windows.cpp).
#include <string>

class QLabel;

// The report window's "80 Col" (condensed: "132 Col") label whose font the report terminal takes; null
// while the report window does not exist.
QLabel* ReportWindowColumnLabel(bool condensed);
// Creates the report window (not shown).
void CreateReportWindow();
// TReportWindowForm.Btn80ColClick / Btn132ColClick: the report terminal takes the label's font.
void ReportWindowColumnsClick(bool condensed);
// The clock edits of the report window and the user prompt window, when they exist.
void SetAuxiliaryClocksVisible(bool visible);
// THTMLForm: the start document set, the viewer window found or created, shown and restored.
void ShowHTMLFormDocument(const std::string& startDocument);
// TSetKeysForm ("Application Configuration Table "): created, shown modally, released.
void ShowSetKeysFormModal();

// The grid window of the developer test forms (not built yet): its grid filled from a tab-separated
// file, or the file's rows added below the grid's.
void SGridFormLoadGridFromFile(const std::string& fileName, bool append);
