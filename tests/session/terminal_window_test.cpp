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
#include <QScrollBar>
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

// Selected cells are drawn in the selection colours, not in the colours the host drew them in nor in the
// host's current colours; wm_TermSelColors sets them alone, wm_TermSetColors as the inverse of its pair.
TEST_F(TerminalWindowTest, SelectedCellsShowTheSelectionColours)
{
    // The host writes yellow on blue and leaves those as its current colours.
    Feed("\x1b[3;1H\x1b[33;44mabcdefgh");
    ASSERT_EQ(buffer->ForeColor(), 3);
    ASSERT_EQ(buffer->BackColor(), 4);
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 1));
    QTest::mouseMove(window.get(), CellCentre(3, 5));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(3, 5));
    ASSERT_TRUE(window->Selection().Marked);
    const int w = window->CellWidth(), h = window->CellHeight();
    auto background = [&](const QImage& img, int row, int col) {
        return img.pixelColor((col - 1) * w, (row - 1) * h).rgb();
    };
    struct TCase
    {
        const char* Name;
        unsigned Msg;
        int Fg, Bg;
        int SelFg, SelBg;  // the colours a selected cell shows
    };
    const TCase cases[] = {
        {"as created: light grey on black inverted", 0, 0, 0, 0, 7},
        {"wm_TermSelColors", wm_TermSelColors, 14, 1, 14, 1},
        {"wm_TermSetColors sets the inverse", wm_TermSetColors, 2, 5, 5, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Msg) pf::Application().SendMessage(window.get(), c.Msg, c.Fg, c.Bg);
        EXPECT_EQ(buffer->SelectionForeColor(), c.SelFg);
        EXPECT_EQ(buffer->SelectionBackColor(), c.SelBg);
        const QImage img = Grab();
        for (int col = 1; col <= 4; ++col) {
            EXPECT_EQ(background(img, 3, col), Palette(c.SelBg).rgb()) << "col " << col;
        }
        EXPECT_TRUE(CellHas(img, 3, 2, Palette(c.SelFg)));
        // Past the selection the cells keep the host's colours.
        EXPECT_EQ(background(img, 3, 5), Palette(4).rgb());
        EXPECT_TRUE(CellHas(img, 3, 5, Palette(3)));
    }
    // Once the selection is gone the cells show their own colours again.
    window->ClearSelection();
    EXPECT_EQ(background(Grab(), 3, 2), Palette(4).rgb());
}

// The window answers its messages through the application, each doing what its method does.
TEST_F(TerminalWindowTest, TheWindowAnswersItsMessages)
{
    FakeClock clock;
    window = std::make_unique<TTerminalWindow>();
    window->SetBuffer(buffer.get());
    window->SizeTo(80, 25);
    TTerminalWindow* target = window.get();
    auto send = [target](unsigned msg, intptr_t first = 0, intptr_t second = 0) {
        return pf::Application().SendMessage(target, msg, first, second);
    };

    // wm_TermPalette: set, copy out, read the current colours.
    uint32_t colours[16];
    window->CopyPalette(colours);
    colours[4] = 0x123456;
    EXPECT_EQ(send(wm_TermPalette, 0, reinterpret_cast<intptr_t>(&colours)), 0);
    uint32_t copied[16] = {};
    send(wm_TermPalette, 1, reinterpret_cast<intptr_t>(&copied));
    EXPECT_EQ(copied[4], 0x123456u);
    EXPECT_EQ(copied[7], colours[7]);
    Feed("\x1b[1;1H\x1b[33;44mX");
    EXPECT_EQ(Grab().pixelColor(0, 0).rgb(), QColor(0x12, 0x34, 0x56).rgb());
    EXPECT_EQ(send(wm_TermPalette, 2), 4 * 65536 + 3);
    Feed("\x1b[0m");

    // wm_TermRefreshOption: kept in the buffer.
    send(wm_TermRefreshOption, 7);
    EXPECT_EQ(buffer->RefreshOption, 7);

    // wm_TermBlinkTime: the blink timer restarts with the interval; no interval is refused.
    send(wm_TermBlinkTime, 120);
    EXPECT_EQ(window->BlinkTime(), 120);
    clock.Advance(120);
    EXPECT_TRUE(buffer->BlinkHidden);
    send(wm_TermBlinkTime, 0);
    EXPECT_EQ(window->BlinkTime(), 120);

    // wm_TermAutoWrap, wm_TermDestructiveBS, wm_TermShowCtrl: the buffer's options.
    send(wm_TermAutoWrap, 0);
    Feed("\x1b[5;1H" + std::string(80, 'w') + "Z");
    EXPECT_EQ(buffer->CharAt(5, 0), ' ');
    send(wm_TermAutoWrap, 1);
    Feed("\x1b[5;1H" + std::string(80, 'w') + "Z");
    EXPECT_EQ(buffer->CharAt(5, 0), 'Z');
    send(wm_TermDestructiveBS, 0);
    Feed("\x1b[7;1Hab\b");
    EXPECT_EQ(buffer->CharAt(6, 1), 'b');
    send(wm_TermDestructiveBS, 1);
    Feed("\x1b[8;1Hab\b");
    EXPECT_EQ(buffer->CharAt(7, 1), ' ');
    send(wm_TermShowCtrl, 1);
    EXPECT_TRUE(buffer->ShowControlChars);
    Feed("\x01");
    send(wm_TermShowCtrl, 0);
    EXPECT_EQ(TerminalRowTextOf(*buffer, 7).substr(1, 2), "^A");

    // wm_TermHalfDuplex: what is typed is echoed.
    FakeTcpPort port;
    port.Open();
    window->SetPort(&port);
    window->SetKeyboardEmulator(false);
    send(wm_TermHalfDuplex, 1);
    Feed("\x1b[10;1H");
    QTest::keyClick(window.get(), Qt::Key_K);
    EXPECT_EQ(port.Sent, "k");
    EXPECT_EQ(buffer->CharAt(9, 0), 'k');
    send(wm_TermHalfDuplex, 0);
    QTest::keyClick(window.get(), Qt::Key_M);
    EXPECT_EQ(buffer->CharAt(9, 1), ' ');

    // wm_TermPlanes: the three planes and the origin row, as the buffer keeps them.
    TTermPlanes planes;
    send(wm_TermPlanes, 0, reinterpret_cast<intptr_t>(&planes));
    ASSERT_NE(planes.Chars, nullptr);
    ASSERT_NE(planes.OriginRow, nullptr);
    EXPECT_EQ(planes.Chars[9 * 80], 'k');
    EXPECT_EQ(planes.Colors[9 * 80], buffer->ColorAt(9, 0));
    EXPECT_EQ(planes.Attrs[0], buffer->AttrAt(0, 0));
    EXPECT_EQ(*planes.OriginRow, buffer->OriginRow());

    // wm_TermWrite, wm_TermRefresh, wm_TermCellSize, wm_TermSizeTo, wm_TermClear.
    const std::string bytes = "\x1b[12;3Hwritten";
    send(wm_TermWrite, intptr_t(bytes.size()), reinterpret_cast<intptr_t>(bytes.data()));
    send(wm_TermRefresh);
    EXPECT_EQ(TerminalRowTextOf(*buffer, 11).substr(2, 7), "written");
    EXPECT_EQ(send(wm_TermCellSize), window->CellWidth() * 256 + window->CellHeight());
    EXPECT_EQ(send(wm_TermSizeTo, 40, 10), 25);
    EXPECT_EQ(window->size(), QSize(40 * window->CellWidth(), 10 * window->CellHeight()));
    send(wm_TermSizeTo, 80, 25);
    send(wm_TermClear, 0);
    EXPECT_EQ(buffer->CharAt(11, 2), ' ');

    // wm_TermScreenSave: a block out, the screen back from it.
    Feed("\x1b[2;1Hkept");
    const intptr_t block = send(wm_TermScreenSave, 0);
    ASSERT_NE(block, 0);
    Feed("\x1b[2;1Hgone");
    send(wm_TermScreenSave, 1, block);
    EXPECT_EQ(TerminalRowTextOf(*buffer, 1).substr(0, 4), "kept");

    // wm_TermInit: rows in the low word, columns in the high word; a size the buffer refuses is -1002.
    EXPECT_EQ(send(wm_TermInit, 25, 30 | (80 << 16)), 0);
    EXPECT_EQ(buffer->Rows(), 30);
    EXPECT_EQ(send(wm_TermInit, 25, 30 | (200 << 16)), TBuffer::InitFailed);
    EXPECT_EQ(buffer->Cols(), 80);
    // wm_TermOriginRow: the page moves down a taller buffer as the host's lines run past its foot.
    Feed("\x1b[25;1H\n\n\n");
    EXPECT_EQ(buffer->OriginRow(), 3);
    EXPECT_EQ(send(wm_TermOriginRow), 3);

    // A message from another program is not answered: its addresses mean nothing here.
    pf::TMessage peer;
    peer.Msg = wm_TermRefreshOption;
    peer.WParam = 9;
    peer.FromPeer = true;
    EXPECT_FALSE(window->HandleMessage(peer));
    EXPECT_EQ(buffer->RefreshOption, 7);

    // The platform's plumbing is not answered.
    for (unsigned msg : {wm_TermAttachPort, wm_TermDetachPort, wm_TermSetPort, wm_TermClearPort,
                         wm_TermSetEmulatorContext, wm_TermSetEmulatorEntry, wm_TermDefProc,
                         wm_TermSetKeyContext, wm_TermSetKeyEntry}) {
        pf::TMessage m;
        m.Msg = msg;
        EXPECT_FALSE(window->HandleMessage(m)) << msg;
    }
}

// wm_TermAutoCopy and wm_TermPersistentMark: what a drag and a double click then leave.
TEST_F(TerminalWindowTest, AutoCopyAndPersistentMarkMessages)
{
    Feed("\x1b[4;1Hone two-2 three");
    pf::Application().SetClipboardText(QString());
    pf::Application().SendMessage(window.get(), wm_TermAutoCopy, 1);
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 1));
    QTest::mouseMove(window.get(), CellCentre(4, 4));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 4));
    EXPECT_EQ(pf::Application().ClipboardText(), QStringLiteral("one"));
    pf::Application().SendMessage(window.get(), wm_TermAutoCopy, 0);
    pf::Application().SetClipboardText(QString());
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 5));
    QTest::mouseMove(window.get(), CellCentre(4, 8));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 8));
    EXPECT_EQ(pf::Application().ClipboardText(), QString());
    EXPECT_EQ(window->SelectionText(true), "two");

    // A persistent mark: the press marks nothing by itself, so a double click takes no word.
    pf::Application().SendMessage(window.get(), wm_TermPersistentMark, 1);
    QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 6));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 6));
    EXPECT_EQ(window->SelectionText(true), "");
    EXPECT_FALSE(TermSelection.TermSelectionPresent);
    pf::Application().SendMessage(window.get(), wm_TermPersistentMark, 0);
    QTest::mouseDClick(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 6));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, CellCentre(4, 6));
    EXPECT_EQ(window->SelectionText(true), "two-2");
}

// The scroll-back view: on entering the window makes room for its bar and reports no cursor; on
// leaving the origin, the size and the bars come back (the size only when the user left it alone).
TEST_F(TerminalWindowTest, TheScrollbackViewPutsBackWhatItChanged)
{
    window.reset();  // the old window still refers to the old buffer
    buffer = std::make_unique<TBuffer>(nullptr, 100, 80);
    buffer->AttachEmulator(emulator.get());
    window = std::make_unique<TTerminalWindow>();
    window->SetBuffer(buffer.get());
    window->SizeTo(80, 25);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    std::string lines;
    for (int i = 1; i <= 60; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    Feed(lines);
    ASSERT_GT(buffer->OriginRow(), 0);
    auto bars = window->findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    QScrollBar* vbar = bars[0]->orientation() == Qt::Vertical ? bars[0] : bars[1];
    QScrollBar* hbar = vbar == bars[0] ? bars[1] : bars[0];
    const QSize size = window->size();
    const int viewRow = window->ViewRow();
    EXPECT_EQ(viewRow, buffer->OriginRow());  // the window has followed the page down
    ASSERT_TRUE(vbar->isHidden());
    ASSERT_TRUE(hbar->isHidden());
    std::vector<std::pair<int, int>> status;
    window->OnTerminalStatus = [&status](int row, int col) { status.emplace_back(row, col); };

    pf::Application().SendMessage(window.get(), wm_TermScrollback);
    ASSERT_TRUE(window->ScrollbackView());
    EXPECT_FALSE(vbar->isHidden());
    EXPECT_TRUE(hbar->isHidden());  // the window grew by the bar: every column stays in view
    EXPECT_EQ(window->width(), size.width() + vbar->sizeHint().width());
    EXPECT_EQ(window->VisibleCols(), 80);
    EXPECT_EQ(vbar->minimum(), 0);
    EXPECT_EQ(vbar->maximum(), buffer->HighestRow() + 1 - window->VisibleRows());
    QTest::keyClick(window.get(), Qt::Key_PageUp);
    EXPECT_EQ(window->ViewRow(), viewRow - 25);
    status.clear();
    Feed("x");
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), std::make_pair(0, 0));  // no cursor while looking back

    pf::Application().SendMessage(window.get(), wm_TermScrollback);
    EXPECT_FALSE(window->ScrollbackView());
    EXPECT_EQ(window->size(), size);
    EXPECT_EQ(window->ViewRow(), viewRow);
    EXPECT_TRUE(vbar->isHidden());
    EXPECT_TRUE(hbar->isHidden());
    status.clear();
    Feed("y");
    ASSERT_FALSE(status.empty());
    EXPECT_NE(status.back().first, 0);

    // Resized by the user while looking back: the window keeps the user's size.
    pf::Application().SendMessage(window.get(), wm_TermScrollback);
    window->resize(size.width() + 100, size.height());
    pf::Application().SendMessage(window.get(), wm_TermScrollback);
    EXPECT_EQ(window->size(), QSize(size.width() + 100, size.height()));
    EXPECT_EQ(window->ViewRow(), viewRow);
}

// A window smaller than the page: the view comes back where it was, unless the host moved its cursor
// while the user looked back; then the view goes where the cursor is.
TEST_F(TerminalWindowTest, LeavingTheScrollbackViewShowsACursorTheHostMoved)
{
    window->SizeTo(80, 10);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Feed("\x1b[3;1H");
    ASSERT_EQ(window->ViewRow(), 0);
    window->ToggleScrollback();
    window->ToggleScrollback();
    EXPECT_EQ(window->ViewRow(), 0);
    window->ToggleScrollback();
    Feed("\x1b[20;5Hhere");
    window->ToggleScrollback();
    EXPECT_LE(window->ViewRow(), 19);
    EXPECT_GT(window->ViewRow() + window->VisibleRows(), 19);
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
