#include "services/controls/panel_no_erase.h"

#include <QPaintEvent>
#include <QPainter>

TPanelNoErase::TPanelNoErase(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void TPanelNoErase::SetColor(TColor value)
{
    if (value == color_) return;
    color_ = value;
    update();
}

void TPanelNoErase::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), TColorToQColor(color_));
    // A panel's own raised edge, one pixel wide: it stands out from a form of the same colour.
    const QRect r = rect();
    painter.setPen(TColorToQColor(clBtnHighlight));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(TColorToQColor(clBtnShadow));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}
