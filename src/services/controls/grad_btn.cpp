/*
 * A push button that paints itself: a colour gradient, a bevelled frame, a shaded caption and a
 * dotted focus rectangle are composed in an off-screen image, which paintEvent then copies to the
 * widget. The property setters store a value and ask for a repaint. Mouse events are reduced to
 * pressing, releasing, entering and leaving, which share the flags for the raised look, the held
 * button, the pointer's position and a click just made. A mouse release inside the button, the
 * Enter keys and the caption's accelerator lead to Click, which emits the signal.
 */
#include "services/controls/grad_btn.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>

#include <cstdint>
#include <utility>

namespace {

int R(TColor c)
{
    return static_cast<int>(c & 0xFF);
}
int G(TColor c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
int B(TColor c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

// a * b / c over a 64-bit product, truncated toward zero.
int Scale(int a, int b, int c)
{
    // The wide product keeps large sizes times colour differences from overflowing. Truncation
    // works the same in both directions: 1 * -255 / 2 gives -127. The divisor must not be zero.
    return static_cast<int>(static_cast<int64_t>(a) * b / c);
}

// The colour of one band: the begin colour moved i / n of the way toward the end colour, per channel.
QColor Band(TColor begin, TColor end, int i, int n)
{
    // Step 0 gives the begin colour and step n exactly the end colour. Red going from 0 to 200 at
    // step 64 of 255 is 50. The bytes are taken as they stand, without looking up system colours,
    // so both ends must be plain 0x00BBGGRR values.
    const int r = R(begin) + Scale(i, R(end) - R(begin), n);
    const int g = G(begin) + Scale(i, G(end) - G(begin), n);
    const int b = B(begin) + Scale(i, B(end) - B(begin), n);
    return QColor(r & 0xFF, g & 0xFF, b & 0xFF);
}

void FillBand(QPainter& painter, int left, int top, int right, int bottom, const QColor& colour)
{
    // Right and bottom are exclusive. Empty bands are normal when a button has fewer pixels than
    // the gradient has steps, and are skipped.
    if (right > left && bottom > top) painter.fillRect(QRect(left, top, right - left, bottom - top), colour);
}

}  // namespace

QString StripAccelerators(const QString& caption)
{
    QString out;
    const qsizetype n = caption.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A single ampersand is dropped, a doubled one becomes one, and one at the very end stays:
        // "&Save && Exit&" gives "Save & Exit&".
        if (caption[i] == u'&' && i + 1 < n) {
            if (caption[i + 1] == u'&') {
                out += u'&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

TGradBtn::TGradBtn(QWidget* parent) : QWidget(parent)
{
    resize(75, 25);
    // Qt need not clear the background first, because paintEvent covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Focus can arrive by Tab as well as by a click, which the Enter keys depend on.
    setFocusPolicy(Qt::StrongFocus);
}

void TGradBtn::SetDisabledColor(TColor value)
{
    // Setting the value already held causes no repaint; the other property setters below follow
    // the same rule.
    if (value == disabledColor_) return;
    disabledColor_ = value;
    update();
}

void TGradBtn::SetBtnHiliteClr(TColor value)
{
    if (value == btnHiliteClr_) return;
    btnHiliteClr_ = value;
    update();
}

void TGradBtn::SetBtnShadowClr(TColor value)
{
    if (value == btnShadowClr_) return;
    btnShadowClr_ = value;
    update();
}

void TGradBtn::SetBtnFrameSize(int value)
{
    if (value == btnFrameSize_) return;
    // A frame too thick for the current size is refused and the old one kept. At the initial 75 by
    // 25 the limits are 32 and 7, so 7 is the largest accepted. The check is not repeated when the
    // button is resized later.
    if (value > width() / 2 - 5 || value > height() / 2 - 5) return;
    btnFrameSize_ = value;
    update();
}

void TGradBtn::SetTxtHiliteClr(TColor value)
{
    if (value == txtHiliteClr_) return;
    txtHiliteClr_ = value;
    update();
}

void TGradBtn::SetTxtShadowClr(TColor value)
{
    if (value == txtShadowClr_) return;
    txtShadowClr_ = value;
    update();
}

void TGradBtn::SetBeginColor(TColor value)
{
    if (value == beginColor_) return;
    beginColor_ = value;
    update();
}

void TGradBtn::SetEndColor(TColor value)
{
    if (value == endColor_) return;
    endColor_ = value;
    update();
}

void TGradBtn::SetGradientStyle(TGradientStyle value)
{
    if (value == gradientStyle_) return;
    gradientStyle_ = value;
    update();
}

void TGradBtn::SetTextStyle(TTextStyle value)
{
    if (value == textStyle_) return;
    textStyle_ = value;
    update();
}

void TGradBtn::SetTextShadeType(TShadeType value)
{
    if (value == textShadeType_) return;
    textShadeType_ = value;
    update();
}

void TGradBtn::SetJustification(TJustification value)
{
    if (value == justification_) return;
    justification_ = value;
    update();
}

void TGradBtn::SetCaption(const QString& caption)
{
    if (caption == caption_) return;
    caption_ = caption;
    // The accelerator comes from the caption, so it has to be renewed after caption_ changes.
    GrabAccelerator();
    update();
}

void TGradBtn::SetFontColor(TColor value)
{
    if (value == fontColor_) return;
    fontColor_ = value;
    update();
}

void TGradBtn::SetDesigning(bool value)
{
    // Besides the focus drawing, this decides whether SetPresets has any effect.
    designing_ = value;
    update();
}

void TGradBtn::SetPresets(TPreset value)
{
    // Outside design mode a preset is ignored and presets_ does not change.
    if (!designing_) return;
    struct Look
    {
        TColor Disabled, Begin, End;
        int FontSize;
        const char* FontName;
        TColor FontColour;
        bool Bold;
        TGradientStyle Gradient;
        TShadeType Shade;
        TTextStyle Text;
        TColor TxtHilite, TxtShadow, BtnHilite, BtnShadow;
    };
    // The rows are indexed by the preset's number, so their order must match TPreset, and a new
    // preset needs a row here.
    static const Look Looks[] = {
        {clGray, 0x800000, 0xFFFF00, 8, "MS Sans Serif", clBlack, false, gsVertCenter, stLight, tsRaised,
         clBtnHighlight, clBtnShadow, clBtnHighlight, clBtnShadow},
        {0x00BBBB, 0x00FFFF, 0x008080, 10, "Arial", 0x00BBBB, true, gsVertical, stHeavy, tsRaised, 0xBFFFFF,
         0x007171, 0xB3FFFF, 0x616161},
        {clOlive, 0x000000, 0x00FF00, 8, "Courier", clGreen, false, gsRectangle, stLight, tsRaised, 0xACFFAC,
         0x004000, clBtnHighlight, clBtnShadow},
        {clGray, 0xCECECE, 0x5F5F5F, 10, "Times New Roman", clBlack, true, gsVertical, stHeavy, tsInset,
         clBtnHighlight, clBtnShadow, 0xFFFFFF, 0x000000},
        {clGray, 0x00FFFF, 0x0000FF, 8, "MS Sans Serif", 0x000040, true, gsHorizontal, stHeavy, tsRaised,
         0xCFE7E6, 0x0058B0, clBtnHighlight, clBtnShadow},
        {clOlive, 0xCEFFFF, 0x92C2C2, 9, "Verdana", clMaroon, false, gsElliptic, stLight, tsNormal, 0xEFFFFF,
         0x92C2C2, 0xEFFFFF, 0x92C2C2},
    };
    const Look& l = Looks[static_cast<int>(value)];
    // Starting from the current font keeps the attributes that a look does not mention.
    QFont f = font();
    f.setPointSize(l.FontSize);
    f.setFamily(QString::fromLatin1(l.FontName));
    f.setBold(l.Bold);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    setFont(f);
    // The members are written directly rather than through their setters, so that one update at
    // the end covers the whole look.
    fontColor_ = l.FontColour;
    disabledColor_ = l.Disabled;
    beginColor_ = l.Begin;
    endColor_ = l.End;
    gradientStyle_ = l.Gradient;
    textShadeType_ = l.Shade;
    textStyle_ = l.Text;
    txtHiliteClr_ = l.TxtHilite;
    txtShadowClr_ = l.TxtShadow;
    btnHiliteClr_ = l.BtnHilite;
    btnShadowClr_ = l.BtnShadow;
    // The other presets leave the swap setting as it was.
    if (value == TPreset::BrassedOff) swapColors_ = false;
    presets_ = value;
    update();
}

void TGradBtn::GrabAccelerator()
{
    // The old shortcut is released first, otherwise the letter of a former caption would still
    // trigger the button. An id of 0 means there is none.
    if (accelerator_) releaseShortcut(accelerator_);
    accelerator_ = 0;
    const QKeySequence key = QKeySequence::mnemonic(caption_);
    if (!key.isEmpty()) accelerator_ = grabShortcut(key);
}

void TGradBtn::Exchange()
{
    // This swaps the stored colours themselves, not just what is drawn, so a swap made on pressing
    // has to be matched by another on release.
    std::swap(beginColor_, endColor_);
}

QImage TGradBtn::PaintImage()
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0) return QImage();
    // The buffer is kept between paints and replaced only when the size changes.
    if (image_.size() != size()) image_ = QImage(w, h, QImage::Format_RGB32);
    // Pixels that a gradient does not reach show the begin colour; the two centre styles rely on
    // this when they draw nothing.
    image_.fill(QColor(R(beginColor_), G(beginColor_), B(beginColor_)));
    {
        // The painter lives in its own block so that it has finished before PaintFrame writes to
        // the image's pixels directly.
        QPainter painter(&image_);
        PaintGradient(painter);
    }
    PaintFrame(image_);
    {
        QPainter painter(&image_);
        PaintCaption(painter);
    }
    // Last of all, because the focus rectangle inverts the pixels already there.
    if (!designing_ && showFocus_ && hasFocus()) PaintFocus(image_);
    return image_;
}

void TGradBtn::PaintGradient(QPainter& painter) const
{
    const int w = width();
    const int h = height();
    const TColor c0 = beginColor_;
    const TColor c1 = endColor_;
    switch (gradientStyle_) {
    case gsHorizontal:
        // Each band ends where the next begins, so there are no gaps, and the last one ends at w.
        // At a width of 75 bands 0 to 2 are empty and band 3 covers the first column.
        for (int i = 0; i <= 255; ++i)
            FillBand(painter, Scale(i, w, 256), 0, Scale(i + 1, w, 256), h, Band(c0, c1, i, 255));
        break;
    case gsVertical:
        for (int i = 0; i <= 255; ++i)
            FillBand(painter, 0, Scale(i, h, 256), w, Scale(i + 1, h, 256), Band(c0, c1, i, 255));
        break;
    case gsElliptic: {
        // The outermost ellipse reaches a third beyond the button on each side so that its curve
        // covers the corners. For a width of 75 it runs from -25 to 100, and the last step leaves
        // 37 to 38. Each smaller ellipse is painted over the one before.
        const int x1 = -(w / 3), x2 = w + w / 3, y1 = -(h / 3), y2 = h + h / 3;
        const int dx = x2 - x1, dy = y2 - y1;
        painter.setPen(Qt::NoPen);
        for (int i = 0; i <= 50; ++i) {
            const int l = x1 + dx * i / 100, t = y1 + dy * i / 100;
            const int r = x2 - dx * i / 100, b = y2 - dy * i / 100;
            if (r <= l || b <= t) continue;
            painter.setBrush(Band(c0, c1, i, 50));
            painter.drawEllipse(QRect(l, t, r - l, b - t));
        }
        painter.setPen(Qt::SolidLine);
        break;
    }
    case gsRectangle: {
        // Kept as fractions because one step is less than a pixel on a small button: about 0.147
        // for a width of 75. Rounding at each step would stop the rectangle from shrinking; only
        // the drawn coordinates are truncated.
        double bottom = h + 2, right = w + 2, top = 0, left = 0;
        for (int i = 0; i <= 255; ++i) {
            bottom -= h / 2.0 / 255;
            right -= w / 2.0 / 255;
            top += h / 2.0 / 255;
            left += w / 2.0 / 255;
            FillBand(painter, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                     static_cast<int>(bottom), Band(c0, c1, i, 255));
        }
        break;
    }
    case gsVertCenter: {
        // Half the height is the divisor: a button under two pixels high keeps its begin colour.
        const int half = h / 2;
        if (half == 0) break;
        // Rows are painted in pairs from both edges inwards, ending with the end colour. At height
        // 25 both rows of step 12 are row 12; at height 24 they are rows 12 and 11.
        for (int i = 0; i <= half; ++i) {
            const QColor c = Band(c0, c1, i, half);
            FillBand(painter, 0, i, w, i + 1, c);
            FillBand(painter, 0, h - 1 - i, w, h - i, c);
        }
        break;
    }
    case gsHorizCenter: {
        const int half = w / 2;
        if (half == 0) break;
        // The same pairing by columns, from the left and right edges towards the middle.
        for (int i = 0; i <= half; ++i) {
            const QColor c = Band(c0, c1, i, half);
            FillBand(painter, i, 0, i + 1, h, c);
            FillBand(painter, w - 1 - i, 0, w - i, h, c);
        }
        break;
    }
    }
}

void TGradBtn::PaintFrame(QImage& image) const
{
    // A pressed button exchanges the two colours, which makes the frame look sunken.
    const QRgb lit = TColorToQColor(up_ ? btnHiliteClr_ : btnShadowClr_).rgb();
    const QRgb shaded = TColorToQColor(up_ ? btnShadowClr_ : btnHiliteClr_).rgb();
    // A local rectangle, because Frame3D shrinks the one it is given.
    QRect rect(0, 0, width(), height());
    Frame3D(image, rect, lit, shaded, btnFrameSize_);
}

void TGradBtn::PaintCaption(QPainter& painter) const
{
    QFont f = font();
    // Captions are drawn pixel for pixel in their colours, like the bitmap fonts the looks were made for.
    f.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(f);
    const QFontMetrics fm = painter.fontMetrics();
    // Measured without accelerator marks, since they take no room on screen, while caption_ is
    // drawn with them so that the letter gets its underline.
    const QString stripped = StripAccelerators(caption_);
    const int textW = fm.horizontalAdvance(stripped);
    const int textH = fm.height();
    const int w = width();
    const int h = height();
    // A pressed button moves its caption one pixel right and down.
    const int k = up_ ? 0 : 1;
    int left = 0;
    switch (justification_) {
    case jLeft: left = k + 2; break;
    // A caption 30 wide on a button of 75 starts at 22, or 23 when pressed. One wider than the
    // button gets a negative start and runs over both sides.
    case jCenter: left = k + (w - textW) / 2; break;
    case jRight: left = k + (w - textW) - 2; break;
    }
    const int top = k + (h - textH) / 2;
    // The rectangle is exactly as wide as the measured caption, so aligning inside it would change
    // nothing; the text is laid from its left edge because the text layout would place a caption with
    // "&&" by the width of both ampersands.
    auto draw = [&](int dx, int dy, TColor colour) {
        painter.setPen(TColorToQColor(colour));
        painter.drawText(QRect(left + dx, top + dy, textW, textH),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine |
                             Qt::TextDontClip,
                         caption_);
    };
    const bool heavy = textShadeType_ == stHeavy;
    // A disabled button uses the inset look whatever its text style, with disabledColor_ for the
    // letters.
    const TTextStyle style = isEnabled() ? textStyle_ : tsInset;
    switch (style) {
    case tsNormal: draw(0, 0, fontColor_); break;
    case tsRaised:
        // The offset copies go first so that the caption in its own colour lies on top. The light
        // shade type leaves out the shadow copy.
        draw(-1, -1, txtHiliteClr_);
        if (heavy) draw(1, 1, txtShadowClr_);
        draw(0, 0, fontColor_);
        break;
    case tsInset:
        // The offsets are the reverse of the raised style: shadow up and left, highlight down and
        // right.
        if (heavy) draw(-1, -1, txtShadowClr_);
        draw(1, 1, txtHiliteClr_);
        draw(0, 0, isEnabled() ? fontColor_ : disabledColor_);
        break;
    }
}

void TGradBtn::PaintFocus(QImage& image) const
{
    // A dotted rectangle from (2, 2) to (Width - 2, Height - 2), right and bottom exclusive, drawn by
    // inverting every other pixel.
    const int l = 2, t = 2, r = width() - 3, b = height() - 3;
    if (r < l || b < t) return;
    auto flip = [&](int x, int y) {
        // Testing the sum of the coordinates keeps the dots alternating around the corners.
        if ((x + y) % 2 != 0) return;
        image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFFu);
    };
    for (int x = l; x <= r; ++x) {
        flip(x, t);
        // Inverting a pixel twice would restore it, so a rectangle one row high is drawn once. For
        // the same reason the columns below leave out the corner rows.
        if (b != t) flip(x, b);
    }
    for (int y = t + 1; y < b; ++y) {
        flip(l, y);
        if (r != l) flip(r, y);
    }
}

void TGradBtn::paintEvent(QPaintEvent*)
{
    const QImage image = PaintImage();
    if (image.isNull()) return;
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void TGradBtn::PressLeft()
{
    // Without this test a second press would swap the colours back while the button is still down.
    if (!up_) return;
    up_ = false;
    setFocus(Qt::MouseFocusReason);
    if (swapColors_) Exchange();
    update();
}

void TGradBtn::ReleaseLeft()
{
    // After a mouse click, Click has already raised the button and swapped the colours back, so
    // just the mark is cleared here.
    if (clicked_) {
        clicked_ = false;
        return;
    }
    // Also the way out when the pointer left before the button was let go: MouseWentOut has
    // already released it.
    if (up_) return;
    if (swapColors_) Exchange();
    up_ = true;
    update();
}

void TGradBtn::Click()
{
    // Tells the ReleaseLeft that follows in mouseReleaseEvent that the release has been dealt
    // with.
    clicked_ = true;
    if (swapColors_) Exchange();
    up_ = true;
    // Painted now, so the released look is on the screen before the click's handler runs.
    repaint();
    emit Clicked();
}

void TGradBtn::MouseCameIn(bool leftHeld)
{
    mouseInside_ = true;
    // Dragging back in with the button held presses it again, so a release there still counts as a
    // click.
    if (leftHeld) PressLeft();
    emit MouseEnter();
}

void TGradBtn::MouseWentOut(bool leftHeld)
{
    mouseInside_ = false;
    // Raises the button without a click when the pointer is dragged off it.
    if (leftHeld) ReleaseLeft();
    emit MouseLeave();
}

void TGradBtn::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    leftDown_ = true;
    // Recorded here so that the first move outside is recognised as leaving.
    mouseInside_ = true;
    PressLeft();
}

void TGradBtn::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // Cleared before Click, so code run by the signal already finds the button up.
    const bool wasDown = std::exchange(leftDown_, false);
    // A click needs both the press and the release on this button; letting go outside makes none.
    if (wasDown && rect().contains(event->position().toPoint())) Click();
    // Must come after Click, whose mark it consumes.
    ReleaseLeft();
}

void TGradBtn::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // While the left button is held the control keeps the mouse, so leaving and coming back are seen
    // here rather than as enter and leave events.
    if (!leftDown_) return;
    const bool inside = rect().contains(event->position().toPoint());
    // Only a crossing of the edge matters; moves that stay on one side do nothing.
    if (inside == mouseInside_) return;
    if (inside)
        MouseCameIn(true);
    else
        MouseWentOut(true);
}

void TGradBtn::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // The flag may already be set by a press or a drag, and then MouseEnter is not emitted a
    // second time.
    if (!mouseInside_) MouseCameIn(leftDown_);
}

void TGradBtn::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A drag may already have reported the leaving, so the flag prevents a second MouseLeave.
    if (mouseInside_) MouseWentOut(leftDown_);
}

void TGradBtn::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The base class has just marked the key as ignored. Accepting it afterwards keeps it from
        // going on to the parent, where a dialog could act on Enter as well.
        event->accept();
        Click();
    }
}

void TGradBtn::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // No repaint is needed in design mode, because the focus rectangle is not drawn there.
    if (!designing_) update();
}

void TGradBtn::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (!designing_) update();
}

void TGradBtn::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Both changes affect the caption: the enabled state selects its style and colour, the font
    // its size and position.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
}

bool TGradBtn::event(QEvent* event)
{
    if (event->type() == QEvent::Shortcut) {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // The id must be the one grabbed for the current caption. Other shortcuts, and a disabled
        // button, go on to the base class.
        if (accelerator_ && shortcut->shortcutId() == accelerator_ && isEnabled()) {
            Click();
            return true;
        }
    }
    return QWidget::event(event);
}
