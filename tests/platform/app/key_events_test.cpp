/*
 * Checks how a key travels from Qt through the form's handlers, then the control's own, and at
 * last into the line edit. The fixture installs form handlers that log each call in one shared
 * list and then pass the key by reference to a hook the test sets; a hook consumes a key by making
 * it 0 or swaps it by storing another code. Keys come in by three routes: QTest events sent
 * straight to a widget, keys posted to a given window with a shift state, and keys sent to the
 * focused control, which need Activate first.
 */
#include "platform/app/key_events.h"
#include "platform/app/virtual_keys.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace pf;

// A form with two line edits whose key handlers record what they see and act as the test says.
class KeyEventsTest : public ::testing::Test
{
protected:
    // The form is not shown here, because events that QTest sends straight to a widget need
    // neither visibility nor focus. Tests that depend on the focus call Activate.
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(form.get());  // owned by the form
        edit1 = new QLineEdit(form.get());
        edit2 = new QLineEdit(form.get());
        layout->addWidget(edit1);
        layout->addWidget(edit2);
        SetFormKeyPreview(form.get(), FormHandlers("form"));
    }

    // The keyboard state lives outside the fixture, so an override left behind would change the
    // shift state the next test sees.
    void TearDown() override { SetKeyboardState(std::nullopt); }

    // Shows the form and gives edit1 the focus, for keys that go to the focused widget.
    void Activate()
    {
        // The function returns void because gtest's ASSERT macros can only be used in functions
        // that do.
        form->show();
        form->activateWindow();
        // Window activation arrives asynchronously, and QApplication reports a focus widget only
        // for an active window, so the focus check below would fail without this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        edit1->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit1);
    }

    // Builds handlers that log under the given name. The hooks are looked up on each call, so a
    // test may set or replace them after SetUp has installed the handlers. Only the handlers named
    // "form" run the hooks; others just log. The handlers keep a pointer to the fixture and must
    // not be called after it is gone.
    TKeyHandlers FormHandlers(const std::string& who)
    {
        TKeyHandlers h;
        h.OnKeyDown = [this, who](QWidget*, int& key, TShiftState shift) {
            // Logged before the hook runs, so the entry shows the key as it arrived and not what
            // the hook made of it.
            seen.push_back(who + " down " + std::to_string(key) + "/" + std::to_string(shift));
            liveDuringDown.push_back(LiveShiftState());
            // An unset hook is skipped, since calling an empty std::function throws.
            if (who == "form" && onDown) onDown(key);
        };
        h.OnKeyPress = [this, who](QWidget*, char& key) {
            // Where char is signed, character 233 would be logged as -23 without the cast.
            seen.push_back(who + " press " + std::to_string(static_cast<unsigned char>(key)));
            if (who == "form" && onPress) onPress(key);
        };
        h.OnKeyUp = [this, who](QWidget*, int& key, TShiftState) {
            seen.push_back(who + " up " + std::to_string(key));
            if (who == "form" && onUp) onUp(key);
        };
        return h;
    }

    // Owns both edits through Qt's parent link, so the two plain pointers below are valid only as
    // long as the form is.
    std::unique_ptr<QWidget> form;
    QLineEdit* edit1 = nullptr;
    QLineEdit* edit2 = nullptr;
    std::vector<std::string> seen;
    // Gets one entry per key down call, from any handler, so its indexes count key downs and do
    // not match those of seen.
    std::vector<TShiftState> liveDuringDown;
    std::function<void(int&)> onDown;
    std::function<void(char&)> onPress;
    std::function<void(int&)> onUp;
};

// Key A gives code 65 for down and up, and character 97, a small "a", for the press.
TEST_F(KeyEventsTest, FormSeesKeyDownAndKeyPressBeforeTheControl)
{
    // Runs inside the key down, when the edit must still be empty. The log comparison below also
    // proves that the handler was called at all.
    onDown = [this](int&) { EXPECT_EQ(edit1->text(), ""); };
    QTest::keyClick(edit1, Qt::Key_A);
    EXPECT_EQ(edit1->text(), "a");
    EXPECT_EQ(seen, (std::vector<std::string>{"form down 65/0", "form press 97", "form up 65"}));
}

// Key down and character are decided separately: a consumed key down stops what acts on the key,
// such as an arrow, while a typed letter or Backspace is stopped only by consuming its character.
TEST_F(KeyEventsTest, ConsumingAndReplacingKeys)
{
    enum Down { KeepDown, ConsumeDown, HomeInstead };
    enum Press { KeepPress, ConsumePress, BInstead, CrInstead };
    struct Case
    {
        const char* what;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        Down down;
        Press press;
        const char* text;  // text after the key, the caret at the end before it
        int caret;
        bool pressSeen;
    };
    // Each row starts from "xy" with the caret at 2. Left gives caret 1, consumed it stays at 2,
    // and turned into Home it goes to 0. Backspace counts as a character: replaced by 'b' it
    // deletes nothing and types, giving "xyb". A character replaced by CR adds no text.
    const Case cases[] = {
        {"typed character", Qt::Key_A, Qt::NoModifier, KeepDown, KeepPress, "xya", 3, true},
        {"consumed key down still types", Qt::Key_A, Qt::NoModifier, ConsumeDown, KeepPress, "xya", 3, true},
        {"consumed character", Qt::Key_A, Qt::NoModifier, KeepDown, ConsumePress, "xy", 2, true},
        {"both consumed", Qt::Key_A, Qt::NoModifier, ConsumeDown, ConsumePress, "xy", 2, true},
        {"replaced character", Qt::Key_A, Qt::NoModifier, ConsumeDown, BInstead, "xyb", 3, true},
        {"character replaced by CR", Qt::Key_A, Qt::NoModifier, KeepDown, CrInstead, "xy", 2, true},
        {"left arrow", Qt::Key_Left, Qt::NoModifier, KeepDown, KeepPress, "xy", 1, false},
        {"consumed left arrow", Qt::Key_Left, Qt::NoModifier, ConsumeDown, KeepPress, "xy", 2, false},
        {"left arrow made Home", Qt::Key_Left, Qt::NoModifier, HomeInstead, KeepPress, "xy", 0, false},
        {"Home", Qt::Key_Home, Qt::NoModifier, KeepDown, KeepPress, "xy", 0, false},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, KeepDown, KeepPress, "x", 1, true},
        {"Backspace with consumed key down", Qt::Key_Backspace, Qt::NoModifier, ConsumeDown, KeepPress, "x",
         1, true},
        {"Backspace with consumed character", Qt::Key_Backspace, Qt::NoModifier, KeepDown, ConsumePress, "xy",
         2, true},
        {"character typed over Backspace", Qt::Key_Backspace, Qt::NoModifier, KeepDown, BInstead, "xyb", 3,
         true},
    };
    // Text, caret, log and hooks are all set anew, because the rows share one edit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit1->setText("xy");
        edit1->setCursorPosition(2);
        seen.clear();
        onDown = [&c](int& key) {
            if (c.down == ConsumeDown) key = 0;
            if (c.down == HomeInstead) key = VK_HOME;
        };
        onPress = [&c](char& key) {
            if (c.press == ConsumePress) key = 0;
            if (c.press == BInstead) key = 'b';
            if (c.press == CrInstead) key = 13;
        };
        QTest::keyPress(edit1, static_cast<Qt::Key>(c.qtKey), c.modifiers);
        EXPECT_EQ(edit1->text().toStdString(), c.text);
        EXPECT_EQ(edit1->cursorPosition(), c.caret);
        bool pressSeen = false;
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        for (const auto& s : seen)
            pressSeen = pressSeen || s.rfind("form press", 0) == 0;
        EXPECT_EQ(pressSeen, c.pressSeen);
    }
}

// Delete has no character, so its key down alone decides, and the log holds no press entries.
TEST_F(KeyEventsTest, ConsumedDeleteKeepsTheText)
{
    edit1->setText("xy");
    edit1->setCursorPosition(0);
    onDown = [](int& key) {
        if (key == VK_DELETE) key = 0;
    };
    QTest::keyPress(edit1, Qt::Key_Delete);
    EXPECT_EQ(edit1->text(), "xy");
    // The hook leaves Right alone, so the caret moves from 0 to 1 and the second Delete, now
    // without a hook, removes the "y".
    QTest::keyPress(edit1, Qt::Key_Right);
    onDown = nullptr;
    QTest::keyPress(edit1, Qt::Key_Delete);
    EXPECT_EQ(edit1->text(), "x");
    EXPECT_EQ(seen, (std::vector<std::string>{"form down 46/0", "form down 39/0", "form down 46/0"}));
}

// The return signal comes although character 13 is consumed, and stays away once the key down is.
// The count therefore remains 1 after the second click.
TEST_F(KeyEventsTest, EnterActsOnKeyDownItsCharacterDecidesNothing)
{
    QSignalSpy returns(edit1, &QLineEdit::returnPressed);
    onPress = [](char& key) {
        if (key == 13) key = 0;
    };
    QTest::keyClick(edit1, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    // Entry 0 is the key down, so the character is entry 1.
    EXPECT_EQ(seen[1], "form press 13");

    onDown = [](int& key) { key = 0; };
    QTest::keyClick(edit1, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
}

// Ctrl+A arrives as character 1, A being the first letter, and selecting all hangs on that
// character.
TEST_F(KeyEventsTest, CtrlLetterTypesItsControlCharacter)
{
    edit1->setText("abc");
    QTest::keyClick(edit1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit1->selectedText(), "abc");
    // The test keyboard presses Ctrl itself first.
    EXPECT_EQ(seen, (std::vector<std::string>{"form down 17/4", "form down 65/4", "form press 1",
                                              "form up 65", "form up 17"}));

    edit1->deselect();
    // The key down passes untouched here; taking away character 1 is enough to keep the text
    // unselected.
    onPress = [](char& key) { key = 0; };
    QTest::keyClick(edit1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit1->selectedText(), "");
}

TEST_F(KeyEventsTest, CharactersOfOtherLayoutsSkipKeyDown)
{
    // The two bytes are the UTF-8 form of U+00E9, which is 233. The key has no virtual key code,
    // so the first thing the form hears is the character.
    QTest::sendKeyEvent(QTest::Press, edit1, Qt::Key_Eacute, QString::fromUtf8("\xc3\xa9"), Qt::NoModifier);
    EXPECT_EQ(edit1->text(), QString::fromUtf8("\xc3\xa9"));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "form press 233");
}

TEST_F(KeyEventsTest, KeyDownReplacingEnterByTabMovesTheFocus)
{
    Activate();
    // The swapped key acts in full as Tab: the focus goes on to the second edit.
    onDown = [](int& key) {
        if (key == VK_RETURN) key = VK_TAB;
    };
    QTest::keyClick(edit1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), edit2);
}

// In each of the three phases the form comes first, then the control. A key the form makes 0 never
// reaches the control's handlers.
TEST_F(KeyEventsTest, ControlHandlersRunAfterTheFormsAndMayConsume)
{
    SetControlKeyHandlers(edit1, FormHandlers("edit"));
    QTest::keyClick(edit1, Qt::Key_B);
    EXPECT_EQ(seen, (std::vector<std::string>{"form down 66/0", "edit down 66/0", "form press 98",
                                              "edit press 98", "form up 66", "edit up 66"}));

    seen.clear();
    onDown = [](int& key) { key = 0; };
    onPress = [](char& key) { key = 0; };
    onUp = [](int& key) { key = 0; };
    QTest::keyClick(edit1, Qt::Key_C);
    EXPECT_EQ(seen, (std::vector<std::string>{"form down 67/0", "form press 99", "form up 67"}));
    EXPECT_EQ(edit1->text(), "b");

    // The hooks are still set and would consume everything, so the typed "d" proves that the
    // handlers are really detached.
    ClearKeyHandlers(edit1);
    ClearKeyHandlers(form.get());
    seen.clear();
    QTest::keyClick(edit1, Qt::Key_D);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(edit1->text(), "bd");
}

// The edit sits two levels below the form and was created after the preview was installed, yet the
// form still hears its keys first.
TEST_F(KeyEventsTest, ChildrenAddedLaterArePreviewed)
{
    auto* panel = new QWidget(form.get());
    auto* late = new QLineEdit(panel);
    QTest::keyClick(late, Qt::Key_Z);
    EXPECT_EQ(late->text(), "z");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "form down 90/0");
}

TEST_F(KeyEventsTest, PostedKeyArrivesWithItsKeyboardState)
{
    QWidget* target = nullptr;
    onDown = [&target](int&) { target = CurrentKeyTarget(); };
    // Delivery is complete when the call returns: the text is checked without running the event
    // loop. The target and the keyboard state hold only during delivery and are cleared
    // afterwards.
    PostKeyToWindow(edit2, 'X', ssShift);
    EXPECT_EQ(edit2->text(), "X");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "form down 88/1");
    EXPECT_EQ(liveDuringDown[0], ssShift);
    EXPECT_EQ(target, edit2);
    EXPECT_EQ(CurrentKeyTarget(), nullptr);
    EXPECT_FALSE(KeyboardState().has_value());
}

TEST_F(KeyEventsTest, PostedKeyWithAnOffsetTypesItsLowByte)
{
    // The posted code is 8192 + 75 = 8267, which the log shows unchanged; the hook brings it back
    // to 75, and without Shift that types a small "k".
    onDown = [](int& key) {
        if (key > 8192) key -= 8192;
    };
    PostKeyToWindow(edit1, 8192 + 'K', 0);
    EXPECT_EQ(edit1->text(), "k");
    EXPECT_EQ(seen[0], "form down " + std::to_string(8192 + 'K') + "/0");

    // A plain line edit without handlers gets the key as it is.
    QLineEdit plain;
    // 8267 is 0x204B, whose low byte 0x4B is 'K'; with Shift it is typed as a capital.
    PostKeyToWindow(&plain, 8192 + 'K', ssShift);
    EXPECT_EQ(plain.text(), "K");
}

TEST_F(KeyEventsTest, PostingToAMissingWindowDoesNothing)
{
    QPointer<QLineEdit> gone;
    {
        QLineEdit edit;
        // QPointer turns null when the edit is destroyed at the end of the block, so the first
        // call below also passes a null window.
        gone = &edit;
    }
    PostKeyToWindow(gone, 'A', 0);
    PostKeyToWindow(nullptr, 'A', 0);
    EXPECT_TRUE(seen.empty());
}

// The parameter is laid out as in a Windows key message: scan code from bit 16, extended key in
// bit 24, Alt in bit 29. Up gives 0x01480000 and Alt+F gives 0x20210000; the low 16 bits stay 0.
TEST_F(KeyEventsTest, KeyMessageParameter)
{
    const TKeyMessageEvent up(QEvent::KeyPress, VK_UP, 0, true);
    EXPECT_EQ(up.KeyData(), (0x48 << 16) | (1 << 24));
    EXPECT_FALSE(up.SystemKey());
    const TKeyMessageEvent altF(QEvent::KeyPress, 'F', ssAlt, false);
    EXPECT_EQ(altF.KeyData(), (0x21 << 16) | (1 << 29));
    EXPECT_TRUE(altF.SystemKey());
    EXPECT_EQ(VirtualKeyOfEvent(altF), 'F');
    EXPECT_EQ(altF.key(), Qt::Key_F);
    EXPECT_EQ(altF.modifiers(), Qt::AltModifier);
}

TEST_F(KeyEventsTest, SendKeyWithModifiersTypesIntoTheFocusedControl)
{
    Activate();
    edit1->setText("abc");
    edit1->setCursorPosition(3);
    SendKeyWithModifiers(VK_LEFT, ssShift | ssCtrl, true);  // select the word before the caret
    // Lets events still in the queue arrive before the checks.
    QApplication::processEvents();
    EXPECT_EQ(edit1->selectedText(), "abc");
    // Ctrl goes down first with state 4, Shift joins it for 4 + 1 = 5, and the releases run in the
    // opposite order. The arrow has no character, so no press is logged.
    EXPECT_EQ(seen, (std::vector<std::string>{"form down 17/4", "form down 16/5", "form down 37/5",
                                              "form up 37", "form up 16", "form up 17"}));
    // Entry 2 belongs to the third key down, the arrow itself.
    EXPECT_EQ(liveDuringDown[2], ssShift | ssCtrl);
}

}  // namespace
