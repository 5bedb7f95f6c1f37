/*
 * Draws a panel from its fields each time it is painted. The setters skip an unchanged value,
 * otherwise store it and request a repaint. PaintImage fills the background, adds the optional
 * edge and passes an image of the remaining area to PaintClient, which lays bands or rings first
 * and bevels, border and caption over them. The gradient is measured by the widget's size, the
 * bevels and caption by the image passed in.
 */
#include "services/controls/gradient_panel.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The largest difference of the two colours in one channel: the number of distinct bands there can be.
int Steps(const QColor& a, const QColor& b)
{
    // Black to (0, 0, 255) gives 255. Equal colours give 0, so callers test for that before
    // dividing by it.
    return std::max(
        {std::abs(b.red() - a.red()), std::abs(b.green() - a.green()), std::abs(b.blue() - a.blue())});
}

}  // namespace

TISGGradient::TISGGradient(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the background before painting, so the paint event must cover every
    // pixel; PaintImage's full-size image does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TISGGradient::SetStartColor(const QColor& color)
{
    if (color == startColor_) return;
    startColor_ = color;
    update();
}

void TISGGradient::SetEndColor(const QColor& color)
{
    if (color == endColor_) return;
    endColor_ = color;
    update();
}

void TISGGradient::SetGradientType(TGradientType value)
{
    if (value == gradientType_) return;
    gradientType_ = value;
    update();
}

void TISGGradient::SetMinIncrement(int value)
{
    // Both gradient loops advance by at least this much, so zero or less could keep them from
    // ending.
    if (value <= 0 || value == minIncrement_) return;
    minIncrement_ = value;
    update();
}

void TISGGradient::SetAlignment(TAlignment value)
{
    if (value == alignment_) return;
    alignment_ = value;
    update();
}

void TISGGradient::SetBevelInner(TBevelCut value)
{
    if (value == bevelInner_) return;
    bevelInner_ = value;
    update();
}

void TISGGradient::SetBevelOuter(TBevelCut value)
{
    if (value == bevelOuter_) return;
    bevelOuter_ = value;
    update();
}

void TISGGradient::SetBevelWidth(int value)
{
    if (value == bevelWidth_) return;
    bevelWidth_ = value;
    update();
}

void TISGGradient::SetBorderWidth(int value)
{
    if (value == borderWidth_) return;
    borderWidth_ = value;
    update();
}

void TISGGradient::SetBorderStyle(TBorderStyle value)
{
    if (value == borderStyle_) return;
    borderStyle_ = value;
    // Layouts place children on the client area, as they would be inside the edge.
    const int edge = ClientEdge();
    // ClientEdge() reads borderStyle_, so the new style has to be stored before this.
    setContentsMargins(edge, edge, edge, edge);
    update();
}

void TISGGradient::SetCaption(const QString& caption)
{
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void TISGGradient::SetColor(TColor value)
{
    if (value == color_) return;
    color_ = value;
    update();
}

void TISGGradient::SetFontColor(TColor value)
{
    if (value == fontColor_) return;
    fontColor_ = value;
    update();
}

QImage TISGGradient::PaintImage() const
{
    if (width() <= 0 || height() <= 0) return QImage();
    QImage image(width(), height(), QImage::Format_RGB32);
    // The background in the panel colour, as the window's erase would leave it.
    image.fill(TColorToQColor(color_));
    const int edge = ClientEdge();
    if (edge == 0) {
        PaintClient(image);
        return image;
    }
    // The sunken edge belongs to the panel's frame, not to its painting: it is there whatever the
    // painting leaves out.
    QRect frame = image.rect();
    // Both calls share frame, so the outer ring comes first; what frame holds afterwards is the
    // client area.
    Frame3D(image, frame, TColorToQColor(clBtnShadow).rgb(), TColorToQColor(clBtnHighlight).rgb(), 1);
    Frame3D(image, frame, TColorToQColor(cl3DDkShadow).rgb(), TColorToQColor(cl3DLight).rgb(), 1);
    if (frame.isEmpty()) return image;
    QImage client(frame.size(), QImage::Format_RGB32);
    client.fill(TColorToQColor(color_));
    PaintClient(client);
    // The temporary painter ends with this statement, so drawing is finished before the image is
    // returned.
    QPainter(&image).drawImage(frame.topLeft(), client);
    return image;
}

void TISGGradient::PaintClient(QImage& image) const
{
    if (gradientType_ == gtConical) {
        // A panel too small to have a centre shows nothing of its own, not even its edges or caption.
        if (width() / 2 == 0 || height() / 2 == 0) return;
        PaintConical(image);
    } else {
        PaintBands(image);
    }
    PaintEdgesAndCaption(image);
}

void TISGGradient::PaintBands(QImage& image) const
{
    const bool across = gradientType_ == gtHorizontal;
    const int length = across ? width() : height();
    const int steps = Steps(startColor_, endColor_);
    // A width of 1000 with 255 steps gives 3, raised to a minIncrement_ of 4: 250 bands. Equal
    // colours ask for one band over the whole length.
    const int band = std::max(steps == 0 ? length : length / steps, minIncrement_);
    QPainter painter(&image);
    for (int at = 0; at < length; at += band) {
        const QColor colour = BlendColor(startColor_, endColor_, static_cast<double>(at) / length);
        if (across)
            painter.fillRect(QRect(at, 0, band, height()), colour);
        else
            painter.fillRect(QRect(0, at, width(), band), colour);
    }
}

void TISGGradient::PaintConical(QImage& image) const
{
    const int cx = width() / 2;
    const int cy = height() / 2;
    // Half the diagonal, so the first disc reaches the corners: a 40 by 30 panel gives 25.
    const int radius = RoundHalfEven(std::sqrt(static_cast<double>(cx) * cx + static_cast<double>(cy) * cy));
    const int steps = Steps(startColor_, endColor_);
    const int step = std::max(steps == 0 ? radius : radius / steps, minIncrement_);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    // Large to small, because each disc covers the middle of the one before and leaves a ring.
    // Radius 25 and step 4 draw 25, 21, 17 and so on down to 1; the reverse order would leave only
    // the largest visible.
    for (int t = radius; t > 0; t -= step) {
        painter.setBrush(BlendColor(endColor_, startColor_, static_cast<double>(t) / radius));
        painter.drawEllipse(QRect(cx - t, cy - t, 2 * t, 2 * t));
    }
}

void TISGGradient::PaintEdgesAndCaption(QImage& image) const
{
    QRect rect = image.rect();
    const QRgb hilite = TColorToQColor(clBtnHighlight).rgb();
    const QRgb shadow = TColorToQColor(clBtnShadow).rgb();
    // Each call works on the same rect, so the order outer bevel, border, inner bevel nests them,
    // and the caption is placed in what remains.
    auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone) return;
        const bool lowered = cut == bvLowered;
        Frame3D(image, rect, lowered ? shadow : hilite, lowered ? hilite : shadow, bevelWidth_);
    };
    bevel(bevelOuter_);
    const QRgb panel = TColorToQColor(color_).rgb();
    Frame3D(image, rect, panel, panel, borderWidth_);
    bevel(bevelInner_);

    if (caption_.isEmpty()) return;
    QPainter painter(&image);
    painter.setFont(font());
    const int h = painter.fontMetrics().height();
    // bottom() is the last row inside, hence the 1: rows 0 to 39 and a text height of 16 give 12.
    const int top = (rect.top() + rect.bottom() + 1 - h) / 2;
    const QRect band(rect.left(), top, rect.width(), h);
    int align = Qt::AlignHCenter;
    if (alignment_ == taLeftJustify) align = Qt::AlignLeft;
    if (alignment_ == taRightJustify) align = Qt::AlignRight;
    painter.setPen(TColorToQColor(fontColor_));
    painter.drawText(band, align | Qt::AlignTop | Qt::TextExpandTabs, caption_);
}

void TISGGradient::paintEvent(QPaintEvent*)
{
    const QImage image = PaintImage();
    if (image.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}
