/*
 * Keeps an off-screen image the size of the widget and turns Qt's mouse events into the panel's
 * own signals. What is drawn through Canvas() reaches the screen only at a later paint event,
 * which copies just the exposed part. Canvas(), painting and resizing all fit the image to the
 * widget first. A left press arms a click, and the left release or a double click disarms it.
 */
#include "dataentry/build/de_panel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TmyPanel::TmyPanel(QWidget* parent) : QWidget(parent)
{
    // Opaque: the image covers every pixel, so Qt need not erase behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // One pixel rather than a null image, because a null QImage cannot be painted on.
    canvas_ = QImage(1, 1, QImage::Format_RGB32);
    ClearCanvas();
}

void TmyPanel::SetColor(TColor color)
{
    // Only later fills use the new colour; pixels already drawn stay until ClearCanvas.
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
    // The old picture stays at the top left: growing shows the panel colour in the new strip,
    // shrinking loses what lies beyond the edge.
    QImage grown(size, QImage::Format_RGB32);
    grown.fill(TColorToQColor(color_));
    QPainter painter(&grown);
    painter.drawImage(0, 0, canvas_);
    // The painter has to let go of the image before it is moved from.
    painter.end();
    canvas_ = std::move(grown);
}

void TmyPanel::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        clickPending_ = true;
        pressPos_ = at;
    }
    emit MouseDown(at.x(), at.y(), event->button(), event->buttons());
}

void TmyPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseUp(at.x(), at.y(), event->button(), event->buttons());
    if (event->button() == Qt::RightButton && popupMenu_ && rect().contains(at))
        popupMenu_->popup(mapToGlobal(at));
    if (event->button() != Qt::LeftButton) return;
    // With a drag distance of 10, a press at (10,10) released at (13,14) is 3 + 4 = 7 away and
    // still counts as a click.
    const bool click = clickPending_ && rect().contains(at) &&
                       (at - pressPos_).manhattanLength() < QApplication::startDragDistance();
    clickPending_ = false;
    if (click) emit Click();
}

void TmyPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // Qt sends press, release, double click, release; disarming here keeps the last release from
    // emitting a second Click.
    clickPending_ = false;
    const QPoint at = event->position().toPoint();
    emit MouseDown(at.x(), at.y(), event->button(), event->buttons());
    emit DblClick();
}

void TmyPanel::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(at.x(), at.y(), event->buttons());
}

void TmyPanel::contextMenuEvent(QContextMenuEvent* event)
{
    // The mouse's request comes with the press here: the release opens the menu. It goes to no parent.
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse && popupMenu_) popupMenu_->popup(event->globalPos());
}
