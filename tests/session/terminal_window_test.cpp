// The terminal window on the offscreen platform: what it paints, selection and copy, blink, keys, columns.
#include "platform/app/application.h"
#include "platform/term/emulator.h"
#include "services/key_map.h"
#include "session/session_terminal.h"
#include "session/terminal_window.h"
#include "support/fake_clock.h"
#include "support/fake_port.h"
#include "selvane_test_paths.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(SELVANE_DEMOHOST_FIXTURES_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TerminalRowTextOf(const TBuffer& b, int row)
{
    const unsigned char* p = b.CharRow(row);
    return std::string(reinterpret_cast<const char*>(p), size_t(b.Cols()));
}

class TerminalWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TermSelection = TTermSelectionExport{};
        emulator = pf::CreateEmulator(pf::etANSI);
        buffer = std::make_unique<TBuffer>(nullptr, 25, 80);
        buffer->AttachEmulator(emulator.get());
        window = std::make_unique<TTerminalWindow>();
        window->SetBuffer(buffer.get());
        window->SizeTo(80, 25);
    }
    void TearDown() override
    {
        window.reset();
        ResetKeyMapForTests();
        TermSelection = TTermSelectionExport{};
    }
    void Feed(const std::string& bytes)
    {
        buffer->ProcessBlock(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    QImage Grab() { return window->grab().toImage(); }
    QColor Palette(int i) const { return QColor::fromRgb(buffer->PaletteColor(i)); }
    // True when some pixel of the cell (1-based row, col) has the colour.
    bool CellHas(const QImage& img, int row, int col, const QColor& colour)
    {
        const int w = window->CellWidth(), h = window->CellHeight();
        for (int y = (row - 1) * h; y < row * h; ++y)
            for (int x = (col - 1) * w; x < col * w; ++x)
                if (img.pixelColor(x, y).rgb() == colour.rgb()) return true;
        return false;
    }
    QPoint CellCentre(int row, int col) const
    {
        return {(col - 1) * window->CellWidth() + window->CellWidth() / 2,
                (row - 1) * window->CellHeight() + window->CellHeight() / 2};
    }

    std::unique_ptr<pf::TEmulator> emulator;
    std::unique_ptr<TBuffer> buffer;
    std::unique_ptr<TTerminalWindow> window;
};

TEST_F(TerminalWindowTest, RecordedDemoHostScreenIsPaintedInItsColours)
{
    const std::string stream = ReadFixture("ansi/customer_screen");
    ASSERT_FALSE(stream.empty());
    Feed(stream);
    // The host writes "DEMO TRADING CO." from column 2 of row 1.
    ASSERT_EQ(TerminalRowTextOf(*buffer, 0).substr(1, 16), "DEMO TRADING CO.");
    const QImage img = Grab();
    // scripts/screenshot_terminal.sh keeps this picture for the documentation.
    if (const char* shot = std::getenv("SELVANE_TERMINAL_SCREENSHOT")) img.save(QString::fromLocal8Bit(shot));
    const unsigned char colour = buffer->TrueColorAt(0, 1);
    EXPECT_EQ(img.pixelColor(window->CellWidth() + 1, 0).rgb(), Palette(colour >> 4).rgb());
    EXPECT_TRUE(CellHas(img, 1, 2, Palette(colour & 15)));
    EXPECT_NE(colour & 15, colour >> 4);
    // A blank cell far right on row 1 has no ink.
    const unsigned char blank = buffer->TrueColorAt(0, 40);
    if ((blank & 15) != (blank >> 4) && buffer->CharAt(0, 40) == ' ') {
        EXPECT_FALSE(CellHas(img, 1, 41, Palette(blank & 15)));
    }
    // Row 2 is a line of 196: drawn to both edges of every cell, so the line is unbroken.
    ASSERT_EQ(buffer->CharAt(1, 0), 196);
    const QColor ink = Palette(buffer->TrueColorAt(1, 0) & 15);
    const int y = window->CellHeight() + window->CellHeight() / 2;
    int lineY = -1;
    for (int dy = -2; dy <= 2 && lineY < 0; ++dy)
        if (img.pixelColor(window->CellWidth() * 2, y + dy).rgb() == ink.rgb()) lineY = y + dy;
    ASSERT_GE(lineY, 0);
    for (int x = 0; x < 20 * window->CellWidth(); ++x)
        ASSERT_EQ(img.pixelColor(x, lineY).rgb(), ink.rgb()) << "x=" << x;
}

TEST_F(TerminalWindowTest, BoxCornersJoinTheirLines)
{
    // A single-line box: corners, sides, and a double-line box next to it.
    Feed("\x1b[1;1H\xda\xc4\xbf\x1b[2;1H\xb3 \xb3\x1b[3;1H\xc0\xc4\xd9");
    Feed("\x1b[1;5H\xc9\xcd\xbb\x1b[2;5H\xba \xba\x1b[3;5H\xc8\xcd\xbc");
    const QImage img = Grab();
    const QColor ink = Palette(7);
    const int w = window->CellWidth(), h = window->CellHeight();
    // Where the top-left corner's right arm leaves the cell, the horizontal's left arm goes on.
    int armY = -1;
    for (int y = 0; y < h && armY < 0; ++y)
        if (img.pixelColor(w - 1, y).rgb() == ink.rgb() && img.pixelColor(w, y).rgb() == ink.rgb()) armY = y;
    EXPECT_GE(armY, 0);
    // The corner's down arm meets the vertical of row 2 at the cell border.
    int armX = -1;
    for (int x = 0; x < w && armX < 0; ++x)
        if (img.pixelColor(x, h - 1).rgb() == ink.rgb() && img.pixelColor(x, h).rgb() == ink.rgb()) armX = x;
    EXPECT_GE(armX, 0);
    // The double corner: two strokes leave the cell to the right, both met by the double horizontal.
    int strokes = 0;
    bool previous = false;
    for (int y = 0; y < h; ++y) {
        const bool on =
            img.pixelColor(5 * w - 1, y).rgb() == ink.rgb() && img.pixelColor(5 * w, y).rgb() == ink.rgb();
        if (on && !previous) ++strokes;
        previous = on;
    }
    EXPECT_EQ(strokes, 2);
    // The box is not taken from the font: no glyph pixels in the middle of the empty cell.
    EXPECT_FALSE(CellHas(img, 2, 2, ink));
}

TEST_F(TerminalWindowTest, DragSelectionExportsItsRectangleAndAutoCopiesTrimmedRows)
{
    Feed("\x1b[3;1Habcdefghij   \x1b[5;1Hxyzxyzxyzxyz");
    window->SetAutoCopy(true);
    pf::Application().SetClipboardText(QString());
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 5));
    QTest::mouseMove(window.get(), CellCentre(5, 10));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(5, 10));
    ASSERT_TRUE(TermSelection.TermSelectionPresent);
    EXPECT_EQ(TermSelection.TermSelectionRect[0], 5);
    EXPECT_EQ(TermSelection.TermSelectionRect[1], 3);
    EXPECT_EQ(TermSelection.TermSelectionRect[2], 10);
    EXPECT_EQ(TermSelection.TermSelectionRect[3], 5);
    // Row 3 from column 5 without its trailing blanks, row 4 (blank) empty, row 5 up to column 9.
    EXPECT_EQ(pf::Application().ClipboardText(), QStringLiteral("efghij\r\n\r\nxyzxyzxyz"));
    // The raw form: the rows as stored, without line breaks.
    EXPECT_EQ(window->SelectionText(false).size(), size_t(76 + 80 + 9));
    // A key clears the selection and the export.
    QTest::keyClick(window.get(), Qt::Key_A);
    EXPECT_FALSE(window->Selection().Marked);
    EXPECT_FALSE(TermSelection.TermSelectionPresent);
}

TEST_F(TerminalWindowTest, ClickWithoutDragSelectsNothing)
{
    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(2, 2));
    EXPECT_FALSE(TermSelection.TermSelectionPresent);
    window->CopySelection(0);
    EXPECT_FALSE(window->Selection().Marked);
}

TEST_F(TerminalWindowTest, DoubleClickSelectsTheWordAndStopsAtBlanks)
{
    Feed("\x1b[4;1Hone two-2 three");
    // Qt's double click: press, release, then the double-click press; its release follows.
    QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 6));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 6));
    ASSERT_TRUE(window->Selection().Marked);
    EXPECT_EQ(window->SelectionText(true), "two-2");
    window->CopySelection(0);
    EXPECT_EQ(pf::Application().ClipboardText(), QStringLiteral("two-2"));
    EXPECT_FALSE(window->Selection().Marked);  // a copy message clears the marked selection
}

TEST_F(TerminalWindowTest, BlinkingCellsHideAndShowOnTheBlinkTimer)
{
    FakeClock clock;
    window = std::make_unique<TTerminalWindow>();
    window->SetBuffer(buffer.get());
    window->SizeTo(80, 25);
    Feed("\x1b[1;1H\x1b[5mB\x1b[0mS");
    const QColor ink = Palette(7);
    EXPECT_TRUE(CellHas(Grab(), 1, 1, ink));
    clock.Advance(550);
    EXPECT_TRUE(buffer->BlinkHidden);
    QImage hidden = Grab();
    EXPECT_FALSE(CellHas(hidden, 1, 1, ink));
    EXPECT_TRUE(CellHas(hidden, 1, 2, ink));  // not blinking: always shown
    clock.Advance(550);
    EXPECT_FALSE(buffer->BlinkHidden);
    EXPECT_TRUE(CellHas(Grab(), 1, 1, ink));
    window->SetBlinkTime(200);
    clock.Advance(200);
    EXPECT_TRUE(buffer->BlinkHidden);
}

TEST_F(TerminalWindowTest, TypedKeysReachThePortAsTheKeyMapsBytes)
{
    KeyMap.KeyMapNames.Add("Up");
    KeyMap.KeyMapValues.Add("Up=38,14,<ESC>[A");
    KeyMap.KeyMapNames.Add("F1");
    KeyMap.KeyMapValues.Add("F1=112,14,<ESC>OP");
    FakeTcpPort port;
    port.Open();
    window->SetPort(&port);
    QTest::keyClick(window.get(), Qt::Key_Up);
    QTest::keyClick(window.get(), Qt::Key_F1);
    QTest::keyClick(window.get(), Qt::Key_X);
    QTest::keyClick(window.get(), Qt::Key_Tab);
    EXPECT_EQ(port.Sent, "\x1b[A\x1bOPx\t");
    // Without the keyboard emulator the key map is not consulted; Up types nothing.
    port.Sent.clear();
    window->SetKeyboardEmulator(false);
    QTest::keyClick(window.get(), Qt::Key_Up);
    QTest::keyClick(window.get(), Qt::Key_Y);
    EXPECT_EQ(port.Sent, "y");
    // Half duplex echoes what is sent into the buffer.
    window->SetHalfDuplex(true);
    Feed("\x1b[1;1H");
    QTest::keyClick(window.get(), Qt::Key_Z);
    EXPECT_EQ(buffer->CharAt(0, 0), 'z');
    // No port: typed characters are dropped.
    window->ClearPort();
    port.Sent.clear();
    QTest::keyClick(window.get(), Qt::Key_Q);
    EXPECT_EQ(port.Sent, "");
}

TEST_F(TerminalWindowTest, SwitchesBetween80And132Columns)
{
    int reported = 0;
    window->OnColsRowsChange = [&](int cols, int) { reported = cols; };
    const int narrow = window->width();
    Feed("\x1b[?3h");  // the host asks for 132 columns
    QCoreApplication::processEvents();
    EXPECT_EQ(buffer->Cols(), 132);
    EXPECT_EQ(reported, 132);
    EXPECT_EQ(window->width(), 132 * window->CellWidth());
    EXPECT_GT(window->width(), narrow);
    Feed("\x1b[1;130HR");
    EXPECT_EQ(buffer->CharAt(0, 129), 'R');
    EXPECT_TRUE(CellHas(Grab(), 1, 130, Palette(7)));
    Feed("\x1b[?3l");
    QCoreApplication::processEvents();
    EXPECT_EQ(buffer->Cols(), 80);
    EXPECT_EQ(reported, 80);
    EXPECT_EQ(window->width(), narrow);
}

TEST_F(TerminalWindowTest, FullScreenChangeCostsOnePaint)
{
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
    const int before = window->PaintCount();
    std::string screen = "\x1b[H";
    for (int r = 0; r < 25; ++r)
        screen += std::string(80, char('A' + r % 26));
    Feed(screen);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->PaintCount() - before, 1);
}

TEST_F(TerminalWindowTest, ProportionalFontIsRefusedUnlessAllowed)
{
    QFont prop(QStringLiteral("DejaVu Sans"));
    prop.setPixelSize(14);
    const int cw = window->CellWidth();
    if (QFontInfo(prop).fixedPitch()) GTEST_SKIP() << "no proportional font installed";
    EXPECT_FALSE(window->SetTerminalFont(prop));
    EXPECT_EQ(window->CellWidth(), cw);
    EXPECT_TRUE(window->SetTerminalFont(prop, true));
}

}  // namespace
