/*
 * Checks the copying of a menu tree, the search for the emulator window and the reuse of on-demand
 * forms. The menu test builds a source with a sub-menu, copies it and compares texts, names and
 * states before triggering a copied item. The window tests share the global WindowLinks, which
 * FindVexmoorWindow fills, and reset it so that no link outlives its window.
 */
#include "support/shell_fixture.h"

#include "services/forms_windows.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

using FormsWindowsTest = ShellFixture;

TEST_F(FormsWindowsTest, CopyMenuItemsCopiesTheTreeAndItsHandlers)
{
    QWidget owner;
    QMenu source(&owner);
    QAction* open = source.addAction(QStringLiteral("&Open"));
    open->setObjectName(QStringLiteral("Open1"));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    open->setCheckable(true);
    open->setChecked(true);
    QMenu* sub = source.addMenu(QStringLiteral("&Views"));
    sub->menuAction()->setObjectName(QStringLiteral("Views1"));
    QAction* terminal = sub->addAction(QStringLiteral("Terminal"));
    terminal->setObjectName(QStringLiteral("Terminal1"));
    terminal->setEnabled(false);
    int clicks = 0;
    QObject::connect(open, &QAction::triggered, [&] { ++clicks; });

    QMenu target(&owner);
    // This item must be gone after the copy, so the target ends with two items and not three.
    target.addAction(QStringLiteral("stale"));
    CopyMenuItems(&source, &target);

    const QList<QAction*> items = target.actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Open"));
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("Open1Copy"));
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[1]->objectName(), QStringLiteral("Views1Copy"));
    ASSERT_NE(items[1]->menu(), nullptr);
    ASSERT_EQ(items[1]->menu()->actions().size(), 1);
    EXPECT_EQ(items[1]->menu()->actions()[0]->objectName(), QStringLiteral("Terminal1Copy"));
    EXPECT_FALSE(items[1]->menu()->actions()[0]->isEnabled());

    // The only handler is connected to the source item, so one click counted here shows that the
    // copy passes its trigger on. The trigger also unchecks the checkable copy, which must not
    // reach the source.
    items[0]->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(open->isChecked());  // the original's state is its own
}

TEST_F(FormsWindowsTest, CopyDataWithoutAnEmulatorWindowGoesNowhere)
{
    WindowLinks = TWindowLinks{};
    FindVexmoorWindow();
    EXPECT_TRUE(WindowLinks.VexmoorWindow.IsNull());
    SendCopyDataMsg(0, "VT100");  // must not crash or block
}

TEST_F(FormsWindowsTest, FindsOwnWindowsByCaption)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vexmoor"));
    window.show();
    FindVexmoorWindow();
    EXPECT_EQ(WindowLinks.VexmoorWindow.local.data(), &window);
    WindowLinks = TWindowLinks{};
}

// Gives the form template a type that no other code creates. Q_OBJECT in a .cpp file needs the
// generated .moc include at the end of that file.
class ProbeForm : public QWidget
{
    Q_OBJECT
};

TEST_F(FormsWindowsTest, FindOrCreateFormReusesTheFirstInstance)
{
    ProbeForm* first = FindOrCreateForm<ProbeForm>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(pf::Application().MainForm(), first);  // an on-demand form never becomes the main form
    // Minimized first, so that the second call has to restore the form as well as find it.
    first->showMinimized();
    EXPECT_EQ(FindOrCreateForm<ProbeForm>(), first);
    EXPECT_FALSE(first->isMinimized());
    delete first;
}

}  // namespace

#include "forms_windows_test.moc"
