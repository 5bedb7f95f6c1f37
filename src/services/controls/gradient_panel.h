#pragma once
// The gradient panel behind the main window's panels, the intro form, the data-entry form and the host
// log-on prompt: colour bands from the start colour to the end colour across the panel (horizontal),
// down it (vertical) or as rings toward its centre (conical), then its bevels and its caption.
//
// The two colours must be RGB values (TColorToQColor resolves a system colour before it gets here).
// Everything is drawn into an image of the panel's size first (PaintImage), which the paint event shows.
//
// With BorderStyle bsSingle the panel is framed by the 2-pixel sunken edge of a client area, and its own
// painting happens inside that edge: the bevels, the border and the caption on the client rectangle, the
// bands and rings laid out over the panel's whole width and height as ever and cut off by the edge.
#include "services/controls/colours.h"
#include "services/controls/control_types.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

enum TGradientType { gtConical, gtHorizontal, gtVertical };

class TISGGradient : public QWidget
{
    Q_OBJECT
public:
    explicit TISGGradient(QWidget* parent = nullptr);

    QColor StartColor() const { return startColor_; }
    QColor EndColor() const { return endColor_; }
    void SetStartColor(const QColor& color);
    void SetEndColor(const QColor& color);
    TGradientType GradientType() const { return gradientType_; }
    void SetGradientType(TGradientType value);
    int MinIncrement() const { return minIncrement_; }
    // Only values above 0 are taken.
    void SetMinIncrement(int value);

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    // The panel is kept in place should something offer to replace it with a tool bar of its own; nothing
    // in this program does, so the value is only kept.
    bool Locked() const { return locked_; }
    void SetLocked(bool value) { locked_ = value; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // The panel colour: the background before painting and the colour of the border between the bevels.
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor value);

    // The panel's look as it is shown now.
    QImage PaintImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The width of the edge round the client area.
    int ClientEdge() const { return borderStyle_ == bsSingle ? 2 : 0; }
    // The panel's own painting into an image of its client area.
    void PaintClient(QImage& image) const;
    void PaintBands(QImage& image) const;
    void PaintConical(QImage& image) const;
    void PaintEdgesAndCaption(QImage& image) const;

    QColor startColor_ = Qt::black;
    QColor endColor_ = QColor(0, 0, 255);
    TGradientType gradientType_ = gtHorizontal;
    int minIncrement_ = 4;
    TAlignment alignment_ = taCenter;
    TBevelCut bevelInner_ = bvNone;
    TBevelCut bevelOuter_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    TBorderStyle borderStyle_ = bsNone;
    bool locked_ = false;
    QString caption_;
    TColor color_ = clBtnFace;
    TColor fontColor_ = clBlack;
};
