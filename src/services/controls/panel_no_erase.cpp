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
}
