#pragma once
// Colour values as the form's settings keep them (0x00BBGGRR, or 0x80000000 plus a system colour index)
// and their conversion, which happens only at the widget.
#include <QColor>

#include <cstdint>

using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor clBtnFace = 0x8000000F;

// A system colour is drawn in the value the classic desktop scheme gives it; an unknown index draws
// black, the way the platform's colour lookup answers.
QColor TColorToQColor(TColor value);
