#include "platform/widgets/menu_hotkeys.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

TEST(MenuHotkeys, EachItemWithoutAMarkTakesItsFirstFreeCharacter)
{
    struct Case
    {
        QStringList in;
        QStringList out;
    };
    const Case cases[] = {
        {{"File", "Format", "Find"}, {"&File", "F&ormat", "F&ind"}},
        // A mark the file gave is kept and its letter is taken before any other item chooses.
        {{"Save", "&Send"}, {"S&ave", "&Send"}},
        {{"Print", "-", "Print setup"}, {"&Print", "-", "P&rint setup"}},
        // Blanks and punctuation are skipped; digits count.
        {{"  1 Order", "- list"}, {"  &1 Order", "- &list"}},
        // "&&" is a literal ampersand, not a mark.
        {{"A&&B", "AB"}, {"&A&&B", "A&B"}},
        // Nothing free: left as it is.
        {{"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}},
        {{"Über", "Uber"}, {"&Über", "&Uber"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(pf::WithAutomaticHotkeys(c.in), c.out);
    }
}

TEST(MenuHotkeys, AMenusActionsAreMarkedAndSeparatorsSkipped)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Copy"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Cut"));
    pf::AssignAutomaticHotkeys(menu);
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("&Copy"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("C&ut"));
}

}  // namespace
