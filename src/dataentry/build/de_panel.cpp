#include "dataentry/build/de_panel.h"

#include <QPaintEvent>
#include <QPainter>

TmyPanel::TmyPanel(QWidget* parent) : QWidget(parent)
{
    // Opaque: the image covers every pixel, so Qt need not erase behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    canvas_ = QImage(1, 1, QImage::Format_RGB32);
    ClearCanvas();
}

void TmyPanel::SetColor(TColor color)
{
    color_ = color;
}

void TmyPanel::ClearCanvas()
{
    canvas_.fill(TColorToQColor(color_));
}

void TmyPanel::paintEvent(QPaintEvent* event)
{
    FitCanvas();
    QPainter painter(this);
    painter.drawImage(event->rect(), canvas_, event->rect());
}

QImage& TmyPanel::Canvas()
{
    // A hidden panel gets its resize event only when shown; the painting code may draw before that.
    FitCanvas();
    return canvas_;
}

void TmyPanel::resizeEvent(QResizeEvent*)
{
    FitCanvas();
}

void TmyPanel::FitCanvas()
{
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (canvas_.size() == size) return;
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(TColorToQColor(color_));
    QPainter painter(&grown);
    painter.drawImage(0, 0, canvas_);
    painter.end();
    canvas_ = std::move(grown);
}
