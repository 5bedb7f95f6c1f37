/*
 * Copies fonts and colours between labels, changes a label's parent and sets how far a gradient
 * scrolls.
 */
#include "navigation/nav_label_style.h"

#include "services/controls/nav_controls.h"

#include <QLabel>

void TakeFontOf(QLabel* label, const QLabel* carrier)
{
    if (!label || !carrier) return;
    label->setFont(carrier->font());
    TakeFontColourOf(label, carrier);
}

void TakeFontColourOf(QLabel* label, const QLabel* carrier)
{
    if (!label || !carrier) return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, carrier->palette().color(QPalette::WindowText));
    label->setPalette(palette);
}

void MoveLabelTo(TLabelNav* label, QWidget* gradient)
{
    if (label && gradient && label->parentWidget() != gradient) label->setParent(gradient);
}

void PlaceScrollMarker(QLabel* marker, int top)
{
    if (!marker) return;
    marker->move(marker->x(), top);
    // The minimum height falls as well as rises: top 200 and a marker of 20 give 220, and a later
    // top of 1 gives 21.
    if (QWidget* gradient = marker->parentWidget()) gradient->setMinimumHeight(top + marker->height());
}
