#include "services/controls/nav_controls.h"

#include <QEnterEvent>
#include <QMouseEvent>

TLabelNav::TLabelNav(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
}

void TLabelNav::mouseMoveEvent(QMouseEvent* event)
{
    QLabel::mouseMoveEvent(event);
    // A move over the label is the label's: the panel under it does not hear it too.
    event->accept();
    // A copy: the handler may remove itself.
    if (auto handler = OnMouseMove) handler(*this);
}

void TLabelNav::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (auto handler = OnMouseMove) handler(*this);
}

void TLabelNav::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    if (auto handler = OnClick) handler(*this);
}
