/*
 * Drives TCalculator with key characters, then the edits that open a calculator and a calendar.
 * Start gives the calculator its opening text, Press feeds it keys, and Display is what the cases
 * compare. TCalcEdit starts the calculator from its own text and takes the result back on '='. The
 * widget tests need a QApplication to exist before they run.
 */
#include "platform/widgets/calc_edit.h"
#include "platform/widgets/date_edit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Calculate(const std::string& start, const std::string& keys)
{
    pf::TCalculator c;
    c.Start(start);
    for (char k : keys)
        c.Press(k);
    return c.Display();
}

TEST(Calculator, WorksLeftToRightLikeAPocketCalculator)
{
    // Operators apply as they come: 7+8*2 is 15*2 = 30. "2+=" reuses the shown 2 and gives 4. A
    // second point is ignored, and after Error either C or a digit starts afresh.
    struct Case
    {
        const char* Start;
        const char* Keys;
        const char* Display;
    } cases[] = {{"12", "*3=", "36"},          {"12", "", "12"},        {"", "7+8*2=", "30"},
                 {"abc", "5", "5"},            {"1.5", "+1.25=", "2.75"}, {"10", "/4=", "2.5"},
                 {"10", "/0=", "Error"},       {"10", "/0=C", "0"},     {"10", "/0=4", "4"},
                 {"0", "12B", "1"},            {"0", "1.2.3", "1.23"},  {"9", "N", "-9"},
                 {"0", "3-5=", "-2"},          {"0", "2+=", "4"},       {" 42 ", "", "42"}};
    for (const Case& c : cases)
        EXPECT_EQ(Calculate(c.Start, c.Keys), c.Display) << c.Start << " " << c.Keys;
}

TEST(CalcEdit, TheCalculatorsResultReplacesTheTextAndEscKeepsIt)
{
    // window is declared before edit so that edit is destroyed first; the other way round, the
    // parent would delete a child that lives on the stack.
    QWidget window;
    window.resize(200, 100);
    pf::TCalcEdit edit(&window);
    edit.SetTextQuietly("12");
    window.show();
    QSignalSpy changed(&edit, &pf::TCalcEdit::Changed);
    edit.OpenCalculator();
    ASSERT_TRUE(edit.CalculatorOpen());
    edit.CalculatorKey('+');
    edit.CalculatorKey('1');
    edit.CancelCalculator();
    EXPECT_EQ(edit.Text(), "12");
    EXPECT_EQ(changed.count(), 0);
    edit.OpenCalculator();
    edit.CalculatorKey('+');
    edit.CalculatorKey('1');
    // '=' accepts 12+1 and closes the calculator, with one Changed for the whole entry.
    edit.CalculatorKey('=');
    EXPECT_FALSE(edit.CalculatorOpen());
    EXPECT_EQ(edit.Text(), "13");
    EXPECT_EQ(changed.count(), 1);
    // Division by zero changes nothing.
    edit.OpenCalculator();
    for (char k : std::string("/0="))
        edit.CalculatorKey(k);
    EXPECT_TRUE(edit.CalculatorOpen());
    EXPECT_EQ(edit.Calculator().Display(), "Error");
    edit.AcceptCalculator();
    EXPECT_EQ(edit.Text(), "13");
}

TEST(DateEditCalendar, CodeOpensTheCalendarAsTheButtonDoes)
{
    QWidget window;
    window.resize(300, 100);
    pf::TDateEdit edit(&window);
    edit.setGeometry(10, 10, 120, 22);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy opened(&edit, &pf::TDateEdit::ButtonClicked);
    EXPECT_FALSE(edit.CalendarOpen());
    EXPECT_TRUE(edit.OpenCalendar());
    EXPECT_TRUE(edit.CalendarOpen());
    EXPECT_EQ(opened.count(), 1);
    EXPECT_TRUE(edit.OpenCalendar());  // already open: not opened twice
    EXPECT_EQ(opened.count(), 1);
    // window() climbs from the calendar to the top-level window that holds it, so the popup is
    // hidden before edit is destroyed.
    edit.Calendar()->window()->hide();
}

}  // namespace
