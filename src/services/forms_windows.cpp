/*
 * Raises windows, duplicates menus and sends text to another window. CopyMenuItem calls itself for
 * submenus, and CopyMenuItems empties the target before adding one copy per source item. The
 * messaging part shares WindowLinks: the two find functions store window references there and
 * SendCopyDataMsg reads both, so a send uses whatever the last searches found.
 */
#include "services/forms_windows.h"

#include "services/logging.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>

TWindowLinks WindowLinks;

namespace {
const char* const HelpContextProperty = "helpContext";
const QString VexmoorCaption = QStringLiteral("Vexmoor");
const QString OwnMainCaption = QStringLiteral("Quillon");
}  // namespace

void BringFormToFront(QWidget* form)
{
    if (!form) return;
    if (form->isMinimized()) form->showNormal();
    form->raise();
    // A hidden form that is not minimised is raised but stays hidden; showing it is left to the
    // caller.
    if (form->isVisible()) form->activateWindow();
}

QAction* CopyMenuItem(QAction* item, QWidget* owner)
{
    auto* copy = new QAction(item->text(), owner);
    copy->setObjectName(item->objectName() + QStringLiteral("Copy"));
    copy->setShortcut(item->shortcut());
    copy->setCheckable(item->isCheckable());
    copy->setChecked(item->isChecked());
    copy->setEnabled(item->isEnabled());
    copy->setSeparator(item->isSeparator());
    copy->setProperty(HelpContextProperty, item->property(HelpContextProperty));
    // The copy runs the original's click handlers, as the copied handler would.
    QObject::connect(copy, &QAction::triggered, item, &QAction::triggered);
    if (QMenu* sub = item->menu()) {
        auto* subCopy = new QMenu(sub->title(), owner);
        for (QAction* a : sub->actions())
            subCopy->addAction(CopyMenuItem(a, subCopy));
        copy->setMenu(subCopy);
    }
    return copy;
}

void CopyMenuItems(QWidget* source, QWidget* target)
{
    // This list is a snapshot, so removing actions inside the loop does not disturb the iteration.
    const QList<QAction*> old = target->actions();
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        target->removeAction(*it);
        // Actions with another parent are only detached, because their owner may still use them.
        if ((*it)->parent() == target) delete *it;
    }
    for (QAction* a : source->actions())
        target->addAction(CopyMenuItem(a, target));
}

int TextWidthInFont(QWidget* /*form*/, const QString& text, const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

void FindVexmoorWindow()
{
    WindowLinks.VexmoorWindow = pf::FindTopLevelWindow(VexmoorCaption);
}

void FindOwnMainWindow()
{
    WindowLinks.OwnMainWindow = pf::FindTopLevelWindow(OwnMainCaption);
}

void SendCopyDataMsg(int msgId, const std::string& text)
{
    WriteLogLine("SendCopyDataMsg MsgID=" + std::to_string(msgId) + " " + text);
    // The block carries the text and its closing zero byte; longer texts are not cut.
    std::string data = text;
    // The text "AB" therefore goes out as three bytes.
    data += '\0';
    const QString sender = WindowLinks.OwnMainWindow.IsNull() ? QString() : OwnMainCaption;
    pf::SendCopyData(WindowLinks.VexmoorWindow, sender, static_cast<uint32_t>(msgId), data);
}
