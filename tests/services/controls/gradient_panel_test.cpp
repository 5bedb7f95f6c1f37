// The gradient panel: band widths, blended colours (halves to even), conical rings, bevels and caption.
#include "services/controls/gradient_panel.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

QRgb Rgb(int r, int g, int b)
{
    return qRgb(r, g, b);
}

const QColor Grey(0x80, 0x80, 0x80);
// Navy has the same blue as the grey above, 128, so in a blend of the two red and green fall
// together to 0 while blue stands still.
const QColor Navy(0x00, 0x00, 0x80);
const QRgb White = Rgb(255, 255, 255);
const QRgb Shadow = Rgb(0x80, 0x80, 0x80);

}  // namespace

TEST(GradientBlend, RoundsHalvesToEven)
{
    // The exact halves tell this rounding from std::lround, which makes 1 of 0.5 and 3 of 2.5. The
    // values just beside 2.5 show that nothing but a true half is drawn to the even side.
    const std::pair<double, int> rounding[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4}, {-0.5, 0},
                                               {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {7.0, 7}, {-2.6, -3}};
    for (const auto& [v, r] : rounding)
        EXPECT_EQ(RoundHalfEven(v), r) << v;

    struct Case
    {
        QColor from, to;
        // The share of the second colour, applied to each channel separately: 0.25 between 200 and
        // 0 gives 150, between 0 and 200 it gives 50.
        double x;
        QColor expected;
    };
    const Case cases[] = {
        {QColor(0, 0, 0), QColor(5, 1, 7), 0.5, QColor(2, 0, 4)},  // 2.5 -> 2, 0.5 -> 0, 3.5 -> 4
        {QColor(10, 20, 30), QColor(10, 20, 30), 0.7, QColor(10, 20, 30)},
        {Grey, Navy, 0.0, Grey},
        {Grey, Navy, 1.0, Navy},
        {QColor(200, 0, 100), QColor(0, 200, 100), 0.25, QColor(150, 50, 100)},
        {QColor(255, 255, 255), QColor(0, 0, 0), 0.5, QColor(128, 128, 128)},  // 127.5 -> 128
        {QColor(0, 0, 0), QColor(255, 3, 1), 0.5, QColor(128, 2, 0)},          // 127.5, 1.5, 0.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlendColor(c.from, c.to, c.x), c.expected) << c.x;
}

TEST(GradientPaint, HorizontalBandsGreyToNavy)
{
    // Steps = 128: a 1024-wide panel has bands of 8, a 300-wide one bands of 4 (300 div 128 is 2).
    TISGGradient panel;
    panel.SetStartColor(Grey);
    panel.SetEndColor(Navy);
    panel.resize(1024, 20);
    QImage img = panel.PaintImage();
    EXPECT_EQ(img.pixel(0, 0), Rgb(128, 128, 128));
    EXPECT_EQ(img.pixel(7, 19), Rgb(128, 128, 128));
    EXPECT_EQ(img.pixel(8, 10), Rgb(127, 127, 128));
    // A band has the colour of its left edge. The last one starts at 1016, where 128 - 1016 * 128
    // / 1024 = 1, so the end colour itself is not reached.
    EXPECT_EQ(img.pixel(1016, 10), Rgb(1, 1, 128));
    EXPECT_EQ(img.pixel(1023, 10), Rgb(1, 1, 128));

    panel.resize(300, 20);
    img = panel.PaintImage();
    EXPECT_EQ(img.pixel(3, 5), Rgb(128, 128, 128));
    EXPECT_EQ(img.pixel(4, 5), Rgb(126, 126, 128));  // 128 - 4 * 128 / 300 = 126.29
    EXPECT_EQ(img.pixel(7, 5), Rgb(126, 126, 128));
    EXPECT_EQ(img.pixel(8, 5), Rgb(125, 125, 128));  // 124.59
    EXPECT_EQ(img.pixel(299, 5), Rgb(2, 2, 128));    // the band from 296: 1.71

    // A larger smallest band takes over.
    panel.SetMinIncrement(10);
    img = panel.PaintImage();
    EXPECT_EQ(img.pixel(9, 5), Rgb(128, 128, 128));
    EXPECT_EQ(img.pixel(10, 5), Rgb(124, 124, 128));  // 123.73
    // Zero and negative widths are ignored and the last accepted value stays.
    panel.SetMinIncrement(0);
    EXPECT_EQ(panel.MinIncrement(), 10);
    panel.SetMinIncrement(-3);
    EXPECT_EQ(panel.MinIncrement(), 10);
}

TEST(GradientPaint, BandStartsBlendWithHalvesToEven)
{
    // Red 0 -> 5 over 8 pixels, bands of 4: the band at 4 is 4/8 * 5 = 2.5, which is 2.
    TISGGradient panel;
    // The largest channel difference is 5, and 8 div 5 = 1 is below the smallest band of 4, so the
    // panel gets two bands.
    panel.resize(8, 3);
    panel.SetStartColor(QColor(0, 0, 0));
    panel.SetEndColor(QColor(5, 1, 0));
    const QImage img = panel.PaintImage();
    EXPECT_EQ(img.pixel(3, 1), Rgb(0, 0, 0));
    EXPECT_EQ(img.pixel(4, 1), Rgb(2, 0, 0));  // green 0.5 -> 0 as well
}

TEST(GradientPaint, VerticalBandsAndEqualColours)
{
    TISGGradient panel;
    panel.SetGradientType(gtVertical);
    panel.SetStartColor(Grey);
    panel.SetEndColor(Navy);
    // The height takes the part of the width, so the rows repeat the values of the 300 pixel wide
    // panel.
    panel.resize(20, 300);
    QImage img = panel.PaintImage();
    EXPECT_EQ(img.pixel(5, 3), Rgb(128, 128, 128));
    EXPECT_EQ(img.pixel(19, 4), Rgb(126, 126, 128));
    EXPECT_EQ(img.pixel(0, 299), Rgb(2, 2, 128));

    // Equal colours: one band over the whole panel, whatever its size (a single ring for the conical
    // gradient, reaching the middle of each side).
    panel.SetStartColor(QColor(10, 90, 200));
    // The difference is 0 here, so there is no number of steps to divide the size by.
    panel.SetEndColor(QColor(10, 90, 200));
    panel.resize(37, 23);
    for (TGradientType type : {gtHorizontal, gtVertical}) {
        panel.SetGradientType(type);
        img = panel.PaintImage();
        for (const QPoint p : {QPoint(0, 0), QPoint(36, 22), QPoint(18, 11), QPoint(36, 0)})
            EXPECT_EQ(img.pixel(p), Rgb(10, 90, 200)) << type << " " << p.x() << "," << p.y();
    }
    panel.SetGradientType(gtConical);
    img = panel.PaintImage();
    // The middle of each side and the centre are probed, not the corners, which a ring of that
    // size need not reach.
    for (const QPoint p : {QPoint(0, 11), QPoint(36, 11), QPoint(18, 0), QPoint(18, 11)})
        EXPECT_EQ(img.pixel(p), Rgb(10, 90, 200)) << p.x() << "," << p.y();
}

TEST(GradientPaint, ConicalRingsFromStartOutsideToEndInside)
{
    // 100 x 60: centre (50, 30), radius Round(sqrt(3400)) = 58; blue 0 -> 232 gives steps of 4 pixels
    // (58 div 232 is 0, so the smallest band): rings 58, 54, ..., 2, ring t in 232 - t * 4.
    TISGGradient panel;
    panel.SetGradientType(gtConical);
    panel.resize(100, 60);
    panel.SetStartColor(QColor(0, 0, 0));
    // 232 is 4 * 58, so one pixel of radius is worth exactly four units of blue and the rings need
    // no rounding.
    panel.SetEndColor(QColor(0, 0, 232));
    const QImage img = panel.PaintImage();
    EXPECT_EQ(img.pixel(50, 30), Rgb(0, 0, 224));  // innermost ring, t = 2
    // Rings are painted from large to small, so the smallest one that covers a pixel wins. 46
    // still reaches 44.5 and the next, 42, does not: 232 - 46 * 4 = 48.
    EXPECT_EQ(img.pixel(5, 30), Rgb(0, 0, 48));    // 44.5 from the centre: ring 46
    EXPECT_EQ(img.pixel(50, 5), Rgb(0, 0, 128));   // 24.5 from the centre: ring 26
}

TEST(GradientPaint, ConicalOnAPanelWithoutACentrePaintsNothing)
{
    TISGGradient panel;
    panel.SetGradientType(gtConical);
    panel.SetStartColor(QColor(200, 0, 0));
    panel.SetEndColor(QColor(0, 200, 0));
    panel.SetBevelOuter(bvRaised);
    panel.SetCaption(QStringLiteral("Caption"));
    // Magenta reads the same in both byte orders. It differs from the gradient, the bevel and the
    // caption, so a pixel painted by one of them would show.
    panel.SetColor(0x00FF00FF);
    // Half of 1 is 0 in whole numbers, so one coordinate of the centre is 0 and painting stops
    // before the bevel and the caption too.
    for (const QSize size : {QSize(1, 40), QSize(40, 1)}) {
        panel.resize(size);
        const QImage img = panel.PaintImage();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ASSERT_EQ(img.pixel(x, y), Rgb(255, 0, 255)) << size.width() << "x" << size.height();
    }
    panel.resize(3, 40);
    EXPECT_EQ(panel.PaintImage().pixel(0, 0), White) << "with a centre the bevel is drawn";
}

TEST(GradientPaint, BevelsAndBorderShrinkTheRectangleInTurn)
{
    TISGGradient panel;
    panel.resize(60, 40);
    panel.SetStartColor(QColor(1, 2, 3));
    panel.SetEndColor(QColor(1, 2, 3));
    panel.SetColor(0x00FF00);  // the border between the bevels
    panel.SetBevelOuter(bvRaised);
    // The width holds for both bevels. From the left the outer bevel takes columns 0 and 1, the
    // border 2 and 3, the inner bevel 4 and 5, and the gradient starts at 6.
    panel.SetBevelWidth(2);
    panel.SetBorderWidth(2);
    panel.SetBevelInner(bvLowered);
    const QImage img = panel.PaintImage();
    EXPECT_EQ(img.pixel(0, 0), White);
    EXPECT_EQ(img.pixel(1, 20), White);
    EXPECT_EQ(img.pixel(59, 20), Shadow);
    EXPECT_EQ(img.pixel(20, 38), Shadow);
    EXPECT_EQ(img.pixel(2, 20), Rgb(0, 255, 0));
    EXPECT_EQ(img.pixel(3, 3), Rgb(0, 255, 0));
    EXPECT_EQ(img.pixel(4, 20), Shadow) << "the inner bevel is lowered";
    // The inner bevel ends at 59 - 4 = 55, and a lowered one has its light side on the right.
    EXPECT_EQ(img.pixel(55, 20), White);
    EXPECT_EQ(img.pixel(6, 20), Rgb(1, 2, 3));

    panel.SetBevelInner(bvNone);
    panel.SetBorderWidth(0);
    panel.SetBevelOuter(bvLowered);
    const QImage lowered = panel.PaintImage();
    EXPECT_EQ(lowered.pixel(0, 20), Shadow);
    EXPECT_EQ(lowered.pixel(59, 20), White);
    // The bevel width is still 2, but with border and inner bevel gone the gradient starts at 2.
    EXPECT_EQ(lowered.pixel(2, 20), Rgb(1, 2, 3));
}

TEST(GradientPaint, CaptionCentredVerticallyWithItsAlignment)
{
    TISGGradient panel;
    panel.resize(200, 50);
    panel.SetStartColor(QColor(200, 200, 200));
    panel.SetEndColor(QColor(200, 200, 200));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(12);
    f.setStyleStrategy(QFont::NoAntialias);
    panel.setFont(f);
    panel.SetFontColor(0x000000);
    panel.SetCaption(QStringLiteral("Wide caption"));
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    painter.setFont(f);
    const int h = painter.fontMetrics().height();
    const int w = painter.fontMetrics().horizontalAdvance(panel.Caption());
    const int top = (50 - h) / 2;

    // Returns the smallest rectangle round all pixels that differ from the fill. It starts as a
    // null rectangle, which takes on the first pixel's rectangle when united with it.
    auto inkBox = [&](TAlignment a) {
        panel.SetAlignment(a);
        const QImage img = panel.PaintImage();
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != Rgb(200, 200, 200)) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect centre = inkBox(taCenter);
    EXPECT_GE(centre.top(), top);
    EXPECT_LT(centre.bottom(), top + h);
    // The ink is not as wide as the measured text, since glyphs have space at their sides, hence
    // the tolerance.
    EXPECT_NEAR(centre.center().x(), 100, 3);
    const QRect left = inkBox(taLeftJustify);
    EXPECT_LE(left.left(), 2);
    EXPECT_EQ(left.top(), centre.top());
    const QRect right = inkBox(taRightJustify);
    EXPECT_GE(right.right(), 197);
    // Both boxes hold the same ink, so that side space cancels out and the distance is the free
    // width, 200 - w.
    EXPECT_NEAR(right.left() - left.left(), 200 - w, 2);
}

TEST(GradientPaint, SingleBorderIsASunkenEdgeRoundTheClientArea)
{
    const QRgb DarkShadow = Rgb(0x40, 0x40, 0x40);
    const QRgb Light = Rgb(0xD4, 0xD0, 0xC8);
    const QRgb Fill = Rgb(1, 2, 3);
    TISGGradient panel;
    EXPECT_EQ(panel.BorderStyle(), bsNone);
    panel.resize(60, 40);
    panel.SetStartColor(QColor(1, 2, 3));
    panel.SetEndColor(QColor(1, 2, 3));
    panel.SetBorderStyle(bsSingle);
    // The edge is two pixels thick on each side: 60 - 4 = 56 and 40 - 4 = 36.
    EXPECT_EQ(panel.contentsRect(), QRect(2, 2, 56, 36));
    QImage img = panel.PaintImage();
    struct Probe
    {
        QPoint at;
        QRgb colour;
    };
    // Two rings, one pixel each: the outer is grey at the top and left and white opposite, the
    // inner dark grey and light grey. The points (2, 2) and (57, 37) are the first and last of the
    // client area.
    const Probe edge[] = {
        {{0, 20}, Shadow}, {{20, 0}, Shadow}, {{1, 20}, DarkShadow}, {{20, 1}, DarkShadow},
        {{59, 20}, White}, {{20, 39}, White}, {{58, 20}, Light},     {{20, 38}, Light},
        {{2, 2}, Fill},    {{57, 37}, Fill},  {{30, 20}, Fill},
    };
    for (const Probe& p : edge)
        EXPECT_EQ(img.pixel(p.at), p.colour) << p.at.x() << "," << p.at.y();

    // The bevels stand on the client rectangle, inside the edge.
    panel.SetBevelOuter(bvRaised);
    img = panel.PaintImage();
    EXPECT_EQ(img.pixel(1, 20), DarkShadow);
    EXPECT_EQ(img.pixel(2, 20), White);
    EXPECT_EQ(img.pixel(57, 20), Shadow);
    EXPECT_EQ(img.pixel(58, 20), Light);
    EXPECT_EQ(img.pixel(3, 20), Fill);

    // Locked changes nothing that is seen.
    EXPECT_FALSE(panel.Locked());
    panel.SetLocked(true);
    EXPECT_TRUE(panel.Locked());
    // QImage compares the pixels, so this covers the whole picture and not a few probes.
    EXPECT_EQ(panel.PaintImage(), img);

    // Without the border the bevel is the outermost ring again.
    panel.SetBorderStyle(bsNone);
    EXPECT_EQ(panel.contentsRect(), QRect(0, 0, 60, 40));
    img = panel.PaintImage();
    EXPECT_EQ(img.pixel(0, 20), White);
    EXPECT_EQ(img.pixel(59, 20), Shadow);
    EXPECT_EQ(img.pixel(1, 20), Fill);
}

TEST(GradientPaint, SingleBorderBandsAreLaidOutOverThePanelsWholeWidth)
{
    // 1024 wide, grey to navy: bands of 1024 div 128 = 8 from the client area's left edge, 2 pixels in.
    TISGGradient panel;
    panel.SetStartColor(Grey);
    panel.SetEndColor(Navy);
    panel.SetBorderStyle(bsSingle);
    panel.resize(1024, 20);
    const QImage img = panel.PaintImage();
    EXPECT_EQ(img.pixel(0, 10), Shadow);
    EXPECT_EQ(img.pixel(2, 10), Rgb(128, 128, 128));
    // The bands are sized from 1024, not from the 1020 pixels inside the edge. From 1020 they
    // would be 1020 div 128 = 7 wide, and the second one would already begin here.
    EXPECT_EQ(img.pixel(9, 10), Rgb(128, 128, 128));
    EXPECT_EQ(img.pixel(10, 10), Rgb(127, 127, 128));
    EXPECT_EQ(img.pixel(1021, 10), Rgb(1, 1, 128));  // the band from 1016, cut off by the edge
    EXPECT_EQ(img.pixel(1023, 10), White);

    // A panel with no room inside its edge shows only the edge.
    panel.resize(4, 4);
    const QImage tiny = panel.PaintImage();
    EXPECT_EQ(tiny.pixel(0, 0), Shadow);
    EXPECT_EQ(tiny.pixel(1, 1), Rgb(0x40, 0x40, 0x40));
    EXPECT_EQ(tiny.pixel(3, 3), White);
}
