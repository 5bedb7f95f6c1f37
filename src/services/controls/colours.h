#pragma once
// Colour values as the form's settings keep them (0x00BBGGRR, or 0x80000000 plus a system colour index)
// and their conversion, which happens only at the widget.
#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdint>

using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clGrayText = 0x80000011;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor cl3DDkShadow = 0x80000015;
constexpr TColor cl3DLight = 0x80000016;
constexpr TColor clBtnFace = 0x8000000F;

// A system colour is drawn in the value the classic desktop scheme gives it; an unknown index draws
// black, the way the platform's colour lookup answers.
QColor TColorToQColor(TColor value);

// v rounded to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), whatever the
// floating-point rounding mode is.
int RoundHalfEven(double v);

// The colour x of the way from c1 to c2 (x from 0 to 1): per channel x * (c2 - c1) + c1, rounded half to
// even. Both must be RGB values.
QColor BlendColor(const QColor& c1, const QColor& c2, double x);

// A 3-D frame `width` pixels wide just inside `rect`: each ring's left column and top row in `top` (up to,
// not including, the far corners), its right column and bottom row in `bottom`. The rectangle shrinks by
// the frame's width. Pixels outside the image are left alone.
void Frame3D(QImage& image, QRect& rect, QRgb top, QRgb bottom, int width);
