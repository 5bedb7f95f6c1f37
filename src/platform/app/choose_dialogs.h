// The font and colour choosers. Like the message boxes, every one goes through here, so a responder
// installed by tests or headless runs sees and answers each of them.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

namespace pf {

enum class TChooseResult { Ok, Cancel, Failed };

// The font dialog started on font and colour (the colour of the text); on Ok both hold the choice.
// Failed: the dialog could not be shown (no widgets).
TChooseResult ChooseFont(QFont& font, QColor& colour);
// The colour dialog started on colour; on Ok it holds the choice.
TChooseResult ChooseColor(QColor& colour);
// The open dialog: title, the file name filter it starts with ("*.html"), the folder it starts in; on Ok
// chosen holds the full path of the file picked.
TChooseResult ChooseOpenFile(const QString& title, const QString& filter, const QString& folder,
                             QString& chosen);

// Receives the starting values and answers in place of a dialog.
using TFontResponder = std::function<TChooseResult(QFont& font, QColor& colour)>;
using TColorResponder = std::function<TChooseResult(QColor& colour)>;
using TOpenFileResponder = std::function<TChooseResult(const QString& title, const QString& filter,
                                                       const QString& folder, QString& chosen)>;
// An empty function restores the real dialogs.
void SetFontResponder(TFontResponder responder);
void SetColorResponder(TColorResponder responder);
void SetOpenFileResponder(TOpenFileResponder responder);

}  // namespace pf
