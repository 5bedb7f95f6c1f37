// The edit mask: what typing shows and stores, laying a stored text back onto the picture, and the
// control's keys.
#include "platform/widgets/mask_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Types the keys from the start; "\b" is Backspace, "\x7f" Delete, "\x01" Home.
pf::TMaskedText Typed(const std::string& mask, const std::string& keys)
{
    pf::TMaskedText text{pf::TEditMask(mask)};
    int cursor = 0;
    for (const char k : keys) {
        if (k == '\b')
            text.Backspace(cursor);
        else if (k == '\x7f')
            text.Delete(cursor);
        else if (k == '\x01')
            cursor = 0;
        else
            text.Type(cursor, static_cast<unsigned char>(k));
    }
    return text;
}

}  // namespace

TEST(EditMask, FieldsOfTheMask)
{
    const pf::TEditMask date("!99/99/00;1; ");
    EXPECT_EQ(date.Length(), 8);
    EXPECT_TRUE(date.SaveLiterals());
    EXPECT_EQ(date.Blank(), ' ');
    EXPECT_TRUE(date.LeadingBlanks());
    EXPECT_TRUE(date.IsLiteral(2));
    EXPECT_EQ(date.Literal(2), '/');
    EXPECT_FALSE(date.Required(0));
    EXPECT_TRUE(date.Required(6));

    const pf::TEditMask plain("000-00-0000;0;*");
    EXPECT_FALSE(plain.SaveLiterals());
    EXPECT_EQ(plain.Blank(), '*');
    EXPECT_FALSE(plain.LeadingBlanks());

    const pf::TEditMask defaults("LL");
    EXPECT_TRUE(defaults.SaveLiterals());
    EXPECT_EQ(defaults.Blank(), '_');
    // An escaped ";" is a literal of the picture, not the end of it.
    const pf::TEditMask escaped("0\\;0;0;_");
    EXPECT_EQ(escaped.Length(), 3);
    EXPECT_EQ(escaped.Literal(1), ';');
    EXPECT_FALSE(escaped.SaveLiterals());
    EXPECT_TRUE(pf::TEditMask("").Empty());
}

TEST(EditMask, TypedKeysGiveShownAndStoredText)
{
    struct Case
    {
        std::string mask, keys, shown, stored;
    };
    const Case cases[] = {
        {"!99/99/00;1; ", "123199", "12/31/99", "12/31/99"},
        {"!99/99/00;1; ", "12", "12/  /  ", "12/  /  "},
        {"!99/99/00;1; ", "", "  /  /  ", "  /  /  "},
        {"!99/99/00;1; ", "1231995", "12/31/99", "12/31/99"},  // nothing past the end
        {"!000-00-0000;0; ", "123456789", "123-45-6789", "123456789"},
        {"000-00-0000;0;_", "1234", "123-4_-____", "1234"},        // empty positions at the end dropped
        {"!000-00-0000;0;_", "1234", "123-4_-____", "1234     "},  // with "!" only those at the front
        {"!99;0;_", " 5", "_5", "5"},
        {"99;0;_", " 5", "_5", " 5"},
        {"00;0;_", "a1b2", "12", "12"},        // letters refused by digit positions
        {"LLll;0;_", "a1b2c", "abc_", "abc"},  // digits refused by letter positions
        {"AAaa;0;_", "a1-b", "a1b_", "a1b"},
        {">LL<ll;0;_", "abCD", "ABcd", "ABcd"},
        {">L<>l;0;_", "aB", "AB", "AB"},
        {"#99;0;_", "-12", "-12", "-12"},
        {"#99;0;_", "+x7", "+7_", "+7"},
        {"CCc;1;_", "a ", "a _", "a  "},                  // any character, a blank too
        {"\\A00;1;_", "12", "A12", "A12"},                // an escaped picture letter is a literal
        {"00_00;1;*", "1234", "12 34", "12 34"},          // "_" is a literal blank
        {"00;0", "7", "7_", "7"},                         // no blank field: "_"
        {"00", "7", "7_", "7 "},                          // no fields: literals kept
        {"00/00;1;_", "123\b\b4", "14/__", "14/  "},      // Backspace skips the literal
        {"00/00;1;_", "1234\x01\x7f", "_2/34", " 2/34"},  // Delete empties, the rest stays
        {"00/00;1;_", "\b\b1", "1_/__", "1 /  "},         // Backspace at the start does nothing
    };
    for (const Case& c : cases) {
        const pf::TMaskedText t = Typed(c.mask, c.keys);
        EXPECT_EQ(t.Shown(), c.shown) << c.mask << " keys " << c.keys;
        EXPECT_EQ(t.Stored(), c.stored) << c.mask << " keys " << c.keys;
    }
}

TEST(EditMask, StoredTextLaidBackOntoThePicture)
{
    struct Case
    {
        std::string mask, in, shown, stored;
    };
    const Case cases[] = {
        {"!99/99/00;1; ", "12/31/99", "12/31/99", "12/31/99"},
        {"!99/99/00;1; ", "  /  /  ", "  /  /  ", "  /  /  "},
        {"!000-00-0000;0; ", "123456789", "123-45-6789", "123456789"},
        {"!99;0;_", "5", "_5", "5"},  // "!": a short text fills from the end
        {"99;0;_", "5", "5_", "5"},
        {"00;0;_", "x5", "_5", " 5"},  // a character the position does not take leaves it empty
        {"00/00;1;_", "12/34/56", "12/34", "12/34"},  // what does not fit is dropped
        {">LL;0;_", "ab", "AB", "AB"},
    };
    for (const Case& c : cases) {
        pf::TMaskedText t{pf::TEditMask(c.mask)};
        t.SetStored(c.in);
        EXPECT_EQ(t.Shown(), c.shown) << c.mask << " <- " << c.in;
        EXPECT_EQ(t.Stored(), c.stored) << c.mask << " <- " << c.in;
    }
    pf::TMaskedText t{pf::TEditMask("99/99;1;_")};
    EXPECT_TRUE(t.Blank());
    t.SetStored("1");
    EXPECT_FALSE(t.Blank());
}

class MaskEditWidget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new pf::TMaskEdit(window.get());
        other = new QLineEdit(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        edit->setFocus();
    }
    std::unique_ptr<QWidget> window;
    pf::TMaskEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(MaskEditWidget, TypingFollowsTheMask)
{
    edit->SetEditMask("!99/99/00;1; ");
    EXPECT_EQ(edit->text(), QStringLiteral("  /  /  "));
    EXPECT_TRUE(edit->Blank());
    QSignalSpy changed(edit, &pf::TMaskEdit::Changed);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("12x31"));
    EXPECT_EQ(edit->EditText(), QStringLiteral("12/31/  "));
    EXPECT_EQ(edit->text(), edit->EditText());
    EXPECT_EQ(edit->cursorPosition(), 6);
    EXPECT_TRUE(edit->isModified());
    EXPECT_EQ(changed.count(), 4);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->EditText(), QStringLiteral("12/3 /  "));
    EXPECT_EQ(edit->cursorPosition(), 4);
    QTest::keyClicks(edit, QStringLiteral("0991"));
    EXPECT_EQ(edit->StoredText(), QStringLiteral("12/30/99"));
    EXPECT_FALSE(edit->Blank());

    // A selection is emptied by Delete; literals stay.
    edit->setSelection(1, 4);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->EditText(), QStringLiteral("1 /  /99"));

    // Set from code: not a user change.
    edit->SetStoredText(QStringLiteral("01/02/03"));
    EXPECT_EQ(edit->EditText(), QStringLiteral("01/02/03"));
    EXPECT_FALSE(edit->isModified());
}

TEST_F(MaskEditWidget, PasteTypesAndOtherEditsKeepTheShape)
{
    edit->SetEditMask("000-00-0000;0;_");
    QApplication::clipboard()->setText(QStringLiteral("12a3456789"));
    edit->setCursorPosition(0);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->EditText(), QStringLiteral("123-45-6789"));
    EXPECT_EQ(edit->StoredText(), QStringLiteral("123456789"));
    // An edit the mask does not handle itself (the plain edit's undo) cannot break the shape.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text().size(), 11);
    EXPECT_EQ(edit->text()[3], QChar('-'));
    edit->setText(QStringLiteral("garbage"));
    EXPECT_EQ(edit->text().size(), 11);
    EXPECT_EQ(edit->text()[6], QChar('-'));
}

TEST_F(MaskEditWidget, WithoutAMaskItIsAPlainEdit)
{
    QTest::keyClicks(edit, QStringLiteral("free text"));
    EXPECT_EQ(edit->StoredText(), QStringLiteral("free text"));
    EXPECT_EQ(edit->EditText(), QStringLiteral("free text"));
    // A mask set later takes the text position by position, literals included.
    edit->SetStoredText(QStringLiteral("1234"));
    edit->SetEditMask("00/00;1;_");
    EXPECT_EQ(edit->EditText(), QStringLiteral("12/4_"));
}

TEST_F(MaskEditWidget, EnteredAndExitedWithTheFocus)
{
    QSignalSpy entered(edit, &pf::TMaskEdit::Entered);
    QSignalSpy exited(edit, &pf::TMaskEdit::Exited);
    other->setFocus();
    EXPECT_EQ(exited.count(), 1);
    edit->setFocus();
    EXPECT_EQ(entered.count(), 1);
}
