#pragma once
// Finding and creating forms, copying menus, and the link to an external emulator window.
#include "platform/app/application.h"
#include "platform/app/window_link.h"

#include <QWidget>
#include <string>

class QAction;
class QFont;
class QObject;
class QString;

// Brings a minimised form back and puts it in front.
void BringFormToFront(QWidget* form);

// The first form of the application whose class is exactly T, else a new one owned by the application;
// brought to the front either way.
template <class T> T* FindOrCreateForm()
{
    T* form = pf::Application().FindForm<T>();
    if (!form) {
        form = new T();
        pf::Application().AdoptForm(form);
    }
    BringFormToFront(form);
    return form;
}

// A copy of a menu item (caption, shortcut, checked, enabled, help context, click handler, sub-items),
// named after the original with "Copy" appended.
QAction* CopyMenuItem(QAction* item, QWidget* owner);
// Replaces every item of the target menu (or menu bar) by copies of the source's items, in order.
void CopyMenuItems(QWidget* source, QWidget* target);

int TextWidthInFont(QWidget* form, const QString& text, const QFont& font);

struct TWindowLinks
{
    pf::TWindowRef VexmoorWindow;  // the external emulator
    pf::TWindowRef OwnMainWindow;
};
extern TWindowLinks WindowLinks;

void FindVexmoorWindow();
void FindOwnMainWindow();
// Sends a data block to the external emulator: id 0 carries the emulation name, 1 "host:port".
void SendCopyDataMsg(int msgId, const std::string& text);
