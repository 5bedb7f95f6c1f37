// The gradient button: its bands, frame and caption as pixels of the image it shows, and its pressed look.
#include "services/controls/grad_btn.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

QRgb Rgb(int r, int g, int b)
{
    return qRgb(r, g, b);
}

int Red(const QImage& image, int x, int y)
{
    return qRed(image.pixel(x, y));
}

// Every pixel of the image in exactly this colour.
Pixels InColour(const QImage& image, QRgb colour)
{
    Pixels p;
    // The mask drops the alpha byte on both sides, so red, green and blue alone decide.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) p.insert({x, y});
    return p;
}

// Nothing is clipped here: a set moved up or left can hold negative coordinates, which no image
// pixel matches. Where the ink may reach an edge, pass the result through Inside before comparing.
Pixels Shifted(const Pixels& p, int dx, int dy)
{
    Pixels out;
    for (const auto& [x, y] : p)
        out.insert({x + dx, y + dy});
    return out;
}

// Used to model overpainting: what is left of colour a after b was drawn on top of it.
Pixels Minus(const Pixels& a, const Pixels& b)
{
    Pixels out;
    for (const auto& q : a)
        if (!b.count(q)) out.insert(q);
    return out;
}

// Only the part inside a w x h image.
Pixels Inside(const Pixels& p, int w, int h)
{
    Pixels out;
    for (const auto& [x, y] : p)
        if (x >= 0 && y >= 0 && x < w && y < h) out.insert({x, y});
    return out;
}

QFont TestFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels, not points, keeps the text metrics independent of the screen's resolution.
    f.setPixelSize(13);
    return f;
}

// Width and height of a text as the button measures it (its image's painter, its font).
std::pair<int, int> Measure(const QString& text)
{
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    QFont f = TestFont();
    // Without antialiasing a glyph pixel is either full ink or plain background, which the exact
    // match of InColour relies on. The measuring font carries the same setting so that its widths
    // belong to the same glyphs.
    f.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(f);
    return {painter.fontMetrics().horizontalAdvance(text), painter.fontMetrics().height()};
}

constexpr TColor Face = 0xC0C0C0;  // flat gradient: both colours the same
const QRgb FaceRgb = Rgb(0xC0, 0xC0, 0xC0);
const QRgb Black = Rgb(0, 0, 0);
const QRgb White = Rgb(255, 255, 255);
const QRgb Grey = Rgb(0x80, 0x80, 0x80);

// A flat button without a frame, so that only the caption differs from the face.
TGradBtn* Flat(TGradBtn* b, const QString& caption, int w, int h)
{
    b->setGeometry(0, 0, w, h);
    b->setFont(TestFont());
    b->SetBeginColor(Face);
    b->SetEndColor(Face);
    b->SetBtnFrameSize(0);
    b->SetCaption(caption);
    // Hands back the pointer it was given, so a new button can be set up in one expression;
    // ownership stays with the caller or the parent widget.
    return b;
}

std::unique_ptr<TGradBtn> CaptionButton(const QString& caption, int w = 120, int h = 30)
{
    auto b = std::make_unique<TGradBtn>();
    Flat(b.get(), caption, w, h);
    return b;
}

}  // namespace

TEST(GradBtnCaption, AcceleratorMarksAreStrippedForMeasuring)
{
    // A doubled mark becomes one ampersand, a single mark before another character is dropped, and
    // a lone one at the end stays because nothing follows it. In "a&&&b" the first two give "&"
    // and the third is dropped before b, which leaves "a&b".
    const std::pair<QString, QString> cases[] = {
        {"Save && Exit", "Save & Exit"},
        {"&Save", "Save"},
        {"abc&", "abc&"},
        {"&&", "&"},
        {"a&&&b", "a&b"},
        {"&", "&"},
        {"", ""},
        {"E&xit&", "Exit&"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(StripAccelerators(in), out) << in.toStdString();
}

TEST(GradBtnPaint, BandsOfEachStyleFollowTheirArithmetic)
{
    // Red runs 0 -> 240 (or 255), green and blue stay: the red channel tells the band.
    TGradBtn b;
    // With a frame the outermost pixels would show its colours instead of the first and last
    // bands.
    b.SetBtnFrameSize(0);

    b.resize(128, 10);
    b.SetGradientStyle(gsHorizontal);
    b.SetBeginColor(0x000000);
    // A TColor keeps red in its lowest byte, the reverse of QRgb, so 0x0000FF is pure red.
    b.SetEndColor(0x0000FF);
    QImage img = b.PaintImage();
    // Band i covers columns i*128/256 .. (i+1)*128/256: column x is last painted by band 2x+1.
    EXPECT_EQ(Red(img, 0, 5), 1);
    // Band 21 ends at 22 * 128 / 256 = 11 and is the last to touch column 10. Over 256 bands red
    // rises by one a band, so the value is the band's index.
    EXPECT_EQ(Red(img, 10, 5), 21);
    EXPECT_EQ(Red(img, 127, 0), 255);
    EXPECT_EQ(qGreen(img.pixel(10, 5)), 0);

    // Width and height trade places, so row y now carries what column x carried before.
    b.resize(10, 128);
    b.SetGradientStyle(gsVertical);
    img = b.PaintImage();
    EXPECT_EQ(Red(img, 3, 10), 21);
    EXPECT_EQ(Red(img, 3, 127), 255);

    // 240 divides evenly by 12, half the height, so a row adds exactly 20 red and rounding plays
    // no part in this style.
    b.SetEndColor(0x0000F0);
    b.resize(20, 24);
    b.SetGradientStyle(gsVertCenter);
    img = b.PaintImage();
    EXPECT_EQ(Red(img, 5, 0), 0);
    EXPECT_EQ(Red(img, 5, 23), 0);
    EXPECT_EQ(Red(img, 5, 5), 100);   // 5 * 240 / 12
    EXPECT_EQ(Red(img, 5, 18), 100);  // its mirror, 23 - 5
    // An even height: the middle pair of rows both carry the end colour.
    EXPECT_EQ(Red(img, 5, 11), 240);
    EXPECT_EQ(Red(img, 5, 12), 240);
    // Row 10 is still on the plain step, 10 * 20 = 200. By the same step row 11 would be 220, but
    // it already shows the end colour.
    EXPECT_EQ(Red(img, 5, 10), 200);

    b.resize(75, 20);
    b.SetGradientStyle(gsHorizCenter);
    img = b.PaintImage();
    EXPECT_EQ(Red(img, 0, 3), 0);
    EXPECT_EQ(Red(img, 10, 3), 64);  // 10 * 240 / 37, truncated
    // Column 64 mirrors column 10, as 74 - 10 = 64; that the red value is 64 as well is a
    // coincidence. The odd width leaves column 37 as a single middle.
    EXPECT_EQ(Red(img, 64, 3), 64);
    EXPECT_EQ(Red(img, 37, 3), 240);

    b.SetEndColor(0x0000FF);
    b.resize(100, 50);
    b.SetGradientStyle(gsRectangle);
    img = b.PaintImage();
    // The top left corner is inside the first five rectangles only, the bottom right one (the rectangles
    // start 2 pixels beyond it) inside the first ten; the centre inside the last.
    EXPECT_EQ(Red(img, 0, 0), 4);
    EXPECT_EQ(Red(img, 50, 25), 255);
    // Red is the index, counted from zero, of the last rectangle over a pixel: ten rectangles
    // reach this corner, so it shows 9, and five reach the opposite one, which shows 4.
    EXPECT_EQ(Red(img, 99, 49), 9);

    b.resize(300, 100);
    b.SetGradientStyle(gsElliptic);
    img = b.PaintImage();
    // 51 ellipses, each step 255/50 of the way: the corner lies in the outer ones, the centre in the last.
    const int corner = Red(img, 0, 0);
    const int centre = Red(img, 150, 50);
    // Which ellipse is the last over one pixel depends on how the curve is rasterised, so these
    // are bounds: the centre may miss the last ellipse by two bands, and the corner has to be in
    // band 12 or lower.
    EXPECT_GE(centre, 5 * 48) << centre;
    EXPECT_LE(corner, 5 * 12) << corner;
    EXPECT_EQ(corner % 5, 0) << "a band colour is i * 255 / 50";
}

TEST(GradBtnPaint, TinyCentreStylesKeepTheBeginColour)
{
    TGradBtn b;
    b.SetBtnFrameSize(0);
    // A begin colour other than black tells a painted row from an image that was merely left
    // black.
    b.SetBeginColor(0x000010);
    b.SetEndColor(0x0000F0);
    // Half of one pixel is 0 in whole numbers, so there are no rows to spread the colours over and
    // the begin colour has to fill the button by itself.
    b.resize(30, 1);
    b.SetGradientStyle(gsVertCenter);
    EXPECT_EQ(Red(b.PaintImage(), 5, 0), 0x10);
    b.resize(1, 30);
    b.SetGradientStyle(gsHorizCenter);
    EXPECT_EQ(Red(b.PaintImage(), 0, 5), 0x10);
}

TEST(GradBtnPaint, FrameLitTopLeftAndShadedBottomRightExchangedWhenPressed)
{
    TGradBtn b;
    b.resize(75, 25);
    b.SetBeginColor(Face);
    b.SetEndColor(Face);
    // No frame size was set, so this is the default frame of one pixel, and (1, 1) is already
    // face.
    QImage img = b.PaintImage();
    EXPECT_EQ(img.pixel(0, 0), White);
    EXPECT_EQ(img.pixel(0, 23), White);
    EXPECT_EQ(img.pixel(73, 0), White);
    EXPECT_EQ(img.pixel(74, 0), Grey) << "the top right corner belongs to the shaded edge";
    EXPECT_EQ(img.pixel(0, 24), Grey) << "so does the bottom left one";
    EXPECT_EQ(img.pixel(74, 24), Grey);
    EXPECT_EQ(img.pixel(1, 1), FaceRgb);

    // Three pixels a side: columns 0 to 2 are lit, columns 72 to 74 and rows 22 to 24 are shaded,
    // and the face starts at (3, 3).
    b.SetBtnFrameSize(3);
    img = b.PaintImage();
    EXPECT_EQ(img.pixel(2, 2), White);
    EXPECT_EQ(img.pixel(2, 10), White);
    EXPECT_EQ(img.pixel(72, 10), Grey);
    EXPECT_EQ(img.pixel(10, 22), Grey);
    EXPECT_EQ(img.pixel(3, 3), FaceRgb);

    QWidget window;
    window.resize(100, 40);
    // The window owns this button and deletes it. Both gradient colours are the same, so the
    // exchange of colours on a press cannot be mistaken for the exchange of the frame's edges.
    auto* shown = new TGradBtn(&window);
    shown->setGeometry(0, 0, 75, 25);
    shown->SetBeginColor(Face);
    shown->SetEndColor(Face);
    shown->SetBtnFrameSize(3);
    window.show();
    QTest::mousePress(shown, Qt::LeftButton, {}, QPoint(30, 12));
    img = shown->PaintImage();
    EXPECT_EQ(img.pixel(0, 0), Grey);
    EXPECT_EQ(img.pixel(2, 10), Grey);
    EXPECT_EQ(img.pixel(72, 10), White);
    QTest::mouseRelease(shown, Qt::LeftButton, {}, QPoint(30, 12));
    EXPECT_EQ(shown->PaintImage().pixel(0, 0), White);
}

TEST(GradBtnPaint, FrameSizeAboveHalfTheSmallerSideLessFiveIsRefused)
{
    TGradBtn b;
    // The limit is worked out from the size, so the numbers below hold for this default size
    // alone.
    ASSERT_EQ(b.size(), QSize(75, 25));
    // The smaller side is 25, and half of it less five lies between 7 and 8. A size above that is
    // not cut down to the limit: the old value, 1, stays.
    b.SetBtnFrameSize(20);
    EXPECT_EQ(b.BtnFrameSize(), 1);
    b.SetBtnFrameSize(8);
    EXPECT_EQ(b.BtnFrameSize(), 1);
    b.SetBtnFrameSize(7);
    EXPECT_EQ(b.BtnFrameSize(), 7);
}

TEST(GradBtnPaint, CaptionPositionsByJustificationAndPress)
{
    const QString text = QStringLiteral("Mow");
    const auto [textW, textH] = Measure(text);
    const int w = 120, h = 30;
    auto b = CaptionButton(text, w, h);
    // The normal style draws the caption once, without white or grey copies beside the ink.
    b->SetTextStyle(tsNormal);
    b->SetJustification(jLeft);
    const Pixels left = InColour(b->PaintImage(), Black);
    ASSERT_FALSE(left.empty());
    // The plain position at jLeft is (2, (h - textH) / 2); the others move the same ink.
    b->SetJustification(jCenter);
    // The centred text starts at (w - textW) / 2, and the 2 is the left margin already contained
    // in the reference set.
    EXPECT_EQ(InColour(b->PaintImage(), Black), Shifted(left, (w - textW) / 2 - 2, 0));
    b->SetJustification(jRight);
    // One 2 is the margin kept on the right, the other the left margin of the reference.
    EXPECT_EQ(InColour(b->PaintImage(), Black), Shifted(left, (w - textW) - 2 - 2, 0));

    auto taller = CaptionButton(text, w, h + 11);
    taller->SetTextStyle(tsNormal);
    taller->SetJustification(jLeft);
    // The two halves are truncated separately and cannot be merged into 11 / 2. With a text height
    // of 16 the shift is 12 - 7 = 5, with 15 it is 13 - 7 = 6.
    EXPECT_EQ(InColour(taller->PaintImage(), Black),
              Shifted(left, 0, (h + 11 - textH) / 2 - (h - textH) / 2));

    // Pressed, everything moves one pixel right and down.
    QWidget window;
    window.resize(w + 10, h + 10);
    TGradBtn* shown = Flat(new TGradBtn(&window), text, w, h);
    shown->SetTextStyle(tsNormal);
    shown->SetJustification(jLeft);
    window.show();
    // The button in the window has to match the free-standing one before its pressed image can be
    // compared with the same set.
    EXPECT_EQ(InColour(shown->PaintImage(), Black), left);
    QTest::mousePress(shown, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(shown->Up());
    EXPECT_EQ(InColour(shown->PaintImage(), Black), Shifted(left, 1, 1));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(InColour(shown->PaintImage(), Black), left);
}

TEST(GradBtnPaint, RaisedAndInsetCopiesInTheirOrder)
{
    auto b = CaptionButton(QStringLiteral("Mow"));
    b->SetTextStyle(tsNormal);
    const Pixels ink = InColour(b->PaintImage(), Black);
    const int w = b->width(), h = b->height();
    // The copies are clipped as the image clips them, otherwise ink at an edge would leave pixels
    // in the expected set that cannot be painted.
    const Pixels up = Inside(Shifted(ink, -1, -1), w, h);
    const Pixels down = Inside(Shifted(ink, 1, 1), w, h);

    struct Case
    {
        TTextStyle style;
        TShadeType shade;
        // The pixels still visible once the later copies and the caption have covered the earlier
        // ones. The light shade has no grey copy, so that set is empty.
        Pixels white, grey;
    };
    // In both heavy styles the upper left copy is drawn first, then the lower right one, then the
    // caption. So the upper copy loses pixels to both, the lower one to the ink alone. Raised
    // draws white and then grey, inset grey and then white; swapping the two copies would change
    // the pixels where they overlap.
    const Case cases[] = {
        {tsRaised, stLight, Minus(up, ink), {}},
        {tsRaised, stHeavy, Minus(Minus(up, down), ink), Minus(down, ink)},
        {tsInset, stLight, Minus(down, ink), {}},
        {tsInset, stHeavy, Minus(down, ink), Minus(Minus(up, down), ink)},
    };
    for (const Case& c : cases) {
        b->SetTextStyle(c.style);
        b->SetTextShadeType(c.shade);
        const QImage img = b->PaintImage();
        EXPECT_EQ(InColour(img, Black), ink) << c.style << c.shade;
        EXPECT_EQ(InColour(img, White), c.white) << c.style << c.shade;
        EXPECT_EQ(InColour(img, Grey), c.grey) << c.style << c.shade;
    }
}

TEST(GradBtnPaint, DisabledCaptionIsInsetInTheDisabledColour)
{
    auto b = CaptionButton(QStringLiteral("Mow"));
    b->SetTextStyle(tsNormal);
    // The shape is taken while the button is enabled, when the ink is still black.
    const Pixels ink = InColour(b->PaintImage(), Black);
    // Raised would put the white copy up and to the left. Finding it down and to the right shows
    // that the disabled look overrides the chosen style.
    b->SetTextStyle(tsRaised);
    b->SetDisabledColor(0x0000FF);
    b->setEnabled(false);
    const QImage img = b->PaintImage();
    EXPECT_EQ(InColour(img, Rgb(255, 0, 0)), ink);
    EXPECT_TRUE(InColour(img, Black).empty());
    EXPECT_EQ(InColour(img, White), Minus(Inside(Shifted(ink, 1, 1), b->width(), b->height()), ink));
}

TEST(GradBtnPaint, AmpersandsShowAsTheyAreMeant)
{
    // No justification is set, so the caption stands at its default, centred place, the one worked
    // out by hand as (120 - w) / 2 below.
    auto ink = [](const QString& caption) {
        auto b = CaptionButton(caption);
        b->SetTextStyle(tsNormal);
        return InColour(b->PaintImage(), Black);
    };
    // A doubled ampersand is one ampersand, measured and drawn, and nothing is underlined: the same
    // pixels as the plain text "Save & Exit" drawn centred on the face.
    {
        const QString shown = QStringLiteral("Save & Exit");
        const auto [w, h] = Measure(shown);
        QImage expected(120, 30, QImage::Format_RGB32);
        expected.fill(FaceRgb);
        QPainter painter(&expected);
        QFont f = TestFont();
        f.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(f);
        painter.setPen(QColor(0, 0, 0));
        // Without Qt::TextShowMnemonic drawText shows an ampersand as it is, so the reference
        // needs no doubled one.
        painter.drawText(QRect((120 - w) / 2, (30 - h) / 2, w, h), Qt::AlignLeft | Qt::AlignTop, shown);
        painter.end();
        EXPECT_EQ(ink(QStringLiteral("Save && Exit")), InColour(expected, Black));
    }
    // "&Save" stands where "Save" does, with the S underlined below it.
    const Pixels plain = ink(QStringLiteral("Save"));
    const Pixels marked = ink(QStringLiteral("&Save"));
    const Pixels extra = Minus(marked, plain);
    // All the plain ink is found again at the same place. Had the mark been counted in the width,
    // centring would have moved the word to the left.
    EXPECT_TRUE(Minus(plain, marked).empty());
    ASSERT_FALSE(extra.empty());
    // The start values lie outside what a 120 pixel wide image can give, so the first pixel
    // replaces them.
    int lowestPlain = 0, leftmost = 1000, rightmost = 0;
    for (const auto& [x, y] : plain)
        lowestPlain = std::max(lowestPlain, y);
    for (const auto& [x, y] : extra) {
        EXPECT_GE(y, lowestPlain - 1) << "the mark is a line under the text";
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
    }
    const int sWidth = Measure(QStringLiteral("S")).first;
    // Both ends count, hence the + 1 on the left; the one on the right is a pixel of tolerance.
    EXPECT_LE(rightmost - leftmost + 1, sWidth + 1) << "only the S is underlined";
}

TEST(GradBtnPaint, FocusRectangleInvertsEveryOtherPixel)
{
    QWidget window;
    window.resize(100, 80);
    auto* b = new TGradBtn(&window);
    auto* other = new TGradBtn(&window);
    other->move(0, 40);
    window.show();
    window.activateWindow();
    // Qt gives keyboard focus to a widget only in the active window, so hasFocus would fail
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    b->SetBeginColor(Face);
    b->SetEndColor(Face);
    b->setFocus();
    ASSERT_TRUE(b->hasFocus());
    // From (2, 2) to (Width - 2, Height - 2), the far edges not included; pixels with x + y even flip.
    const int r = b->width() - 3, bottom = b->height() - 3;
    // Inverting turns a channel c into 255 - c: 0xC0 becomes 0x3F.
    const QRgb flipped = Rgb(0x3F, 0x3F, 0x3F);
    QImage img = b->PaintImage();
    EXPECT_EQ(img.pixel(2, 2), flipped);
    EXPECT_EQ(img.pixel(3, 2), FaceRgb);
    EXPECT_EQ(img.pixel(4, 2), flipped);
    EXPECT_EQ(img.pixel(r, 2), (r + 2) % 2 == 0 ? flipped : FaceRgb);
    EXPECT_EQ(img.pixel(r + 1, 2), FaceRgb);
    EXPECT_EQ(img.pixel(2, bottom), bottom % 2 == 0 ? flipped : FaceRgb);
    EXPECT_EQ(img.pixel(2, bottom + 1), FaceRgb);
    // The sum 5 + 5 is even too, but the point lies inside: only the outline is inverted, not the
    // area.
    EXPECT_EQ(img.pixel(5, 5), FaceRgb);
    b->SetShowFocus(false);
    EXPECT_EQ(b->PaintImage().pixel(2, 2), FaceRgb);
    // Switched on again first, so that the loss of focus alone explains the missing rectangle.
    b->SetShowFocus(true);
    other->setFocus();
    EXPECT_EQ(b->PaintImage().pixel(2, 2), FaceRgb);
}

// Puts a button into an active window for tests that need real focus and mouse events. The two
// gradient colours differ, which makes an exchange visible through BeginColor and EndColor.
class GradBtnPress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(120, 60);
        button = new TGradBtn(window.get());
        button->move(10, 10);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        button->SetBeginColor(0x111111);
        button->SetEndColor(0x222222);
    }
    // Sends a move with the left button held straight to the button, in the button's own
    // coordinates. A point outside it arrives as well, as it does while a pressed widget holds the
    // mouse.
    void MoveHeld(const QPoint& at)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(button->mapToGlobal(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
    }
    std::unique_ptr<QWidget> window;
    // Owned by the window and gone with it.
    TGradBtn* button = nullptr;
};

TEST_F(GradBtnPress, PressSwapsReleaseRestoresAndClicks)
{
    QSignalSpy clicks(button, &TGradBtn::Clicked);
    TColor beginWhenClicked = 0;
    bool upWhenClicked = false;
    // The handler runs inside the release, before mouseRelease returns, so it records the state at
    // the moment of the signal. It captures locals by reference, so no click may follow once the
    // test body has ended.
    QObject::connect(button, &TGradBtn::Clicked, [&] {
        beginWhenClicked = button->BeginColor();
        upWhenClicked = button->Up();
    });
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button->Up());
    EXPECT_TRUE(button->hasFocus());
    // The press exchanges the two properties themselves, not just the painted look, so code that
    // reads BeginColor while the button is down gets the other colour.
    EXPECT_EQ(button->BeginColor(), 0x222222u);
    EXPECT_EQ(button->EndColor(), 0x111111u);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button->Up());
    EXPECT_EQ(button->BeginColor(), 0x111111u);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(beginWhenClicked, 0x111111u) << "the released look is there before the click's handler";
    EXPECT_TRUE(upWhenClicked);

    // A right press changes nothing.
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button->Up());
    EXPECT_EQ(button->BeginColor(), 0x111111u);
    EXPECT_EQ(clicks.count(), 1);

    // Without SwapColors the colours stay.
    button->SetSwapColors(false);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // The pressed state does not depend on the exchange: Up turns false either way.
    EXPECT_FALSE(button->Up());
    EXPECT_EQ(button->BeginColor(), 0x111111u);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(GradBtnPress, LeavingWhileHeldShowsTheReleasedLookAndDoesNotClick)
{
    QSignalSpy clicks(button, &TGradBtn::Clicked);
    QSignalSpy left(button, &TGradBtn::MouseLeave);
    QSignalSpy entered(button, &TGradBtn::MouseEnter);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    // Leaving has to undo the exchange of the press although the mouse button is still down.
    MoveHeld(QPoint(-20, 10));
    EXPECT_TRUE(button->Up());
    EXPECT_EQ(button->BeginColor(), 0x111111u);
    EXPECT_EQ(left.count(), 1);
    // Back in while still held: pressed again.
    MoveHeld(QPoint(12, 10));
    EXPECT_FALSE(button->Up());
    EXPECT_EQ(button->BeginColor(), 0x222222u);
    EXPECT_GE(entered.count(), 1);
    // The second way out has to undo the second exchange as well. Were one of the four steps left
    // out, the colours would end up as 0x222222 and 0x111111.
    MoveHeld(QPoint(-20, 10));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, 10));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(button->Up());
    EXPECT_EQ(button->BeginColor(), 0x111111u);
}

TEST_F(GradBtnPress, EnterClicksAndLeavesTheColoursExchanged)
{
    QSignalSpy clicks(button, &TGradBtn::Clicked);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(button->Up());
    // No press came before, so the click's exchange is not undone.
    EXPECT_EQ(button->BeginColor(), 0x222222u);
    EXPECT_EQ(button->EndColor(), 0x111111u);
    // Space, which clicks an ordinary Qt button, does nothing here.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(GradBtnPress, AcceleratorClicksOnlyWhileEnabled)
{
    QSignalSpy clicks(button, &TGradBtn::Clicked);
    button->SetCaption(QStringLiteral("&Save"));
    // The key goes to the window, not to the button, so the click can come only through the
    // shortcut taken from the caption.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    button->setEnabled(false);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    button->setEnabled(true);
    // The new caption has no mark, so the shortcut of the old one must be gone along with it.
    button->SetCaption(QStringLiteral("Save && Exit"));
    QTest::keyClick(window.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(GradBtnPresets, ApplyOnlyWhileDesigning)
{
    TGradBtn b;
    b.SetPresets(TPreset::GoldCoast);
    EXPECT_EQ(b.Presets(), TPreset::None);
    // The default begin colour, a dark blue, as blue is the high byte of a TColor.
    EXPECT_EQ(b.BeginColor(), 0x800000u);

    // From here on a preset is accepted; it then writes colours, style, shade, font and the
    // exchange setting in one go.
    b.SetDesigning(true);
    b.SetPresets(TPreset::GoldCoast);
    EXPECT_EQ(b.Presets(), TPreset::GoldCoast);
    EXPECT_EQ(b.BeginColor(), 0x00FFFFu);
    EXPECT_EQ(b.EndColor(), 0x008080u);
    EXPECT_EQ(b.GradientStyle(), gsVertical);
    EXPECT_EQ(b.TextShadeType(), stHeavy);
    EXPECT_EQ(b.BtnShadowClr(), 0x616161u);
    EXPECT_EQ(b.FontColor(), 0x00BBBBu);
    EXPECT_TRUE(b.font().bold());
    EXPECT_EQ(b.font().pointSize(), 10);
    EXPECT_TRUE(b.SwapColors());

    b.SetPresets(TPreset::BrassedOff);
    EXPECT_EQ(b.GradientStyle(), gsElliptic);
    EXPECT_EQ(b.TextStyle(), tsNormal);
    EXPECT_EQ(b.FontColor(), clMaroon);
    // A preset also switches off what the one before it had switched on.
    EXPECT_FALSE(b.SwapColors());
}
