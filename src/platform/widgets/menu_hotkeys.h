#pragma once
// Menus made from files give their items accelerator keys of their own, as the platform's menus do:
// every item of one menu level that has no "&" mark gets one before the first letter or digit of its
// caption that no other item of that level uses yet.
#include <QString>
#include <QStringList>

class QWidget;

namespace pf {

// The captions of one menu level with the missing marks added. "-" (a separator) and captions whose
// only "&" are doubled ("&&" shows one ampersand) are left as they are when nothing is free.
QStringList WithAutomaticHotkeys(const QStringList& captions);

// The same over the actions of a menu or menu bar (separators skipped).
void AssignAutomaticHotkeys(QWidget& menu);

}  // namespace pf
