#pragma once
// The program's list editor window (TEditorForm): a plain text file edited and saved in place. Other
// forms use it for their small lists (the connection dialog for its address list).
#include <string>

class QDialog;
class QWidget;

// A new editor window owned by owner; the caller frees it when it is done with it. Null while the
// editor is not there.
QDialog* CreateListEditorForm(QWidget* owner);
// Captions the editor, hides its Open and Save As items, gives it the file (TEditorForm.SetFileName)
// and shows it modally; the file is saved in place before this returns.
void ShowListEditorForFile(QDialog& editor, const std::string& caption, const std::string& fileName);
