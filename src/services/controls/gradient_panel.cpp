#include "services/controls/gradient_panel.h"

#include "services/not_yet_built.h"

#include <QPainter>

TISGGradient::TISGGradient(QWidget* parent) : QWidget(parent) {}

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

void TISGGradient::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), endColor_);
    PaintGradient(*this);
}

void PaintGradient(TISGGradient&)
{
    NotYetBuilt("TISGGradient.Paint");
}
