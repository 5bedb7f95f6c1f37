#pragma once
// What the navigation panel and the outline do to a navigation label: its font from a font carrier
// (face and colour), its move onto a gradient, and the scroll marker that makes a scroll box scroll as
// far as the lowest label.
class QLabel;
class QWidget;
class TLabelNav;

void TakeFontOf(QLabel* label, const QLabel* carrier);
void TakeFontColourOf(QLabel* label, const QLabel* carrier);
// A label moved onto another gradient is hidden until it is shown again.
void MoveLabelTo(TLabelNav* label, QWidget* gradient);
void PlaceScrollMarker(QLabel* marker, int top);
