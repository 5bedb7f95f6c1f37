/*
 * Gives menu captions accelerator marks without using a key twice by itself. WithAutomaticHotkeys
 * works on plain strings in two passes: it first collects the keys already marked, then walks the
 * captions in order and marks each unmarked one at its first free letter or digit.
 * AssignAutomaticHotkeys feeds it the texts of a widget's actions and writes back those that
 * changed.
 */
#include "platform/widgets/menu_hotkeys.h"

#include <QAction>
#include <QWidget>

#include <set>

namespace pf {

namespace {

// The character after a single "&", or a null character when there is none ("&&" is a literal).
QChar MarkedKey(const QString& caption)
{
    // Stopping one short of the end means a lone "&" as the last character is no mark.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

bool IsSeparator(const QString& caption)
{
    return caption == QLatin1String("-");
}

}  // namespace

QStringList WithAutomaticHotkeys(const QStringList& captions)
{
    std::set<char16_t> used;
    for (const QString& c : captions) {
        const QChar key = MarkedKey(c);
        if (!key.isNull()) used.insert(key.unicode());
    }
    QStringList out = captions;
    for (QString& c : out) {
        if (IsSeparator(c) || !MarkedKey(c).isNull()) continue;
        for (qsizetype i = 0; i < c.size(); ++i) {
            // A literal "&&" is two characters of the caption, not a place for a mark.
            if (c[i] == QLatin1Char('&')) {
                ++i;
                continue;
            }
            if (!c[i].isLetterOrNumber()) continue;
            const char16_t key = c[i].toUpper().unicode();
            // Keys compare in upper case: "Open" then "Options" become "&Open" and "O&ptions".
            if (used.count(key)) continue;
            used.insert(key);
            c.insert(i, QLatin1Char('&'));
            break;
        }
    }
    return out;
}

void AssignAutomaticHotkeys(QWidget& menu)
{
    // Separators stay out of both lists, so index i names the same action in each.
    QList<QAction*> actions;
    QStringList captions;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) continue;
        actions.append(a);
        captions.append(a->text());
    }
    const QStringList marked = WithAutomaticHotkeys(captions);
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (marked[i] != captions[i]) actions[i]->setText(marked[i]);
}

}  // namespace pf
