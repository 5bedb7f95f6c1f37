/*
 * Each chooser tries the same steps in turn: an installed responder, then a check that a widget
 * application exists, then Qt's modal dialog over the active window. The caller's variables are
 * written only after a dialog was accepted, while a responder works on the caller's references
 * directly. The responders sit in function-local statics, which the setters overwrite and the
 * choosers read anew on every call.
 */
#include "platform/app/choose_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace pf {

namespace {

TFontResponder& FontResponder()
{
    static TFontResponder responder;
    return responder;
}

TColorResponder& ColorResponder()
{
    static TColorResponder responder;
    return responder;
}

TOpenFileResponder& OpenFileResponder()
{
    static TOpenFileResponder responder;
    return responder;
}

// The cast gives null both without an application object and for a plain QCoreApplication, neither
// of which can show a widget.
bool HaveWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

TChooseResult ChooseFont(QFont& font, QColor& colour)
{
    // The responder is copied before the call, so it may install or clear a responder without
    // destroying the function that is running.
    if (TFontResponder responder = FontResponder()) return responder(font, colour);
    if (!HaveWidgets()) return TChooseResult::Failed;
    // Qt's font dialog has no colour choice: the colour stays as it came.
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (!ok) return TChooseResult::Cancel;
    font = chosen;
    return TChooseResult::Ok;
}

TChooseResult ChooseColor(QColor& colour)
{
    if (TColorResponder responder = ColorResponder()) return responder(colour);
    if (!HaveWidgets()) return TChooseResult::Failed;
    const QColor chosen = QColorDialog::getColor(colour, QApplication::activeWindow());
    // Qt reports a cancelled colour dialog by an invalid colour, not by a flag.
    if (!chosen.isValid()) return TChooseResult::Cancel;
    colour = chosen;
    return TChooseResult::Ok;
}

TChooseResult ChooseOpenFile(const QString& title, const QString& filter, const QString& folder,
                             QString& chosen)
{
    if (TOpenFileResponder responder = OpenFileResponder()) return responder(title, filter, folder, chosen);
    if (!HaveWidgets()) return TChooseResult::Failed;
    const QString name = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
    if (name.isEmpty()) return TChooseResult::Cancel;
    chosen = name;
    return TChooseResult::Ok;
}

void SetOpenFileResponder(TOpenFileResponder responder)
{
    OpenFileResponder() = std::move(responder);
}

void SetFontResponder(TFontResponder responder)
{
    FontResponder() = std::move(responder);
}

void SetColorResponder(TColorResponder responder)
{
    ColorResponder() = std::move(responder);
}

}  // namespace pf
