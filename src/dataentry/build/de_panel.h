#pragma once
// The display panel (TmyPanel): panel 1 shows the host screen, panels 2..11 host sub-windows. The painting
// code draws into the panel's image outside paint events; the paint event only shows that image, so a
// repaint never has to walk the screen model again.
//
// Its mouse events are the classic control's: MouseDown for every press (the second press of a double
// click too), Click when the left button goes up over the panel it went down in without having been
// dragged, DblClick for a double click of the left button. As with the classic control, the release
// that ends a double click is no click of its own, so a double click never also reads as two clicks.
// MouseUp and MouseMove (moves only while a button is held) carry the button that changed and the
// buttons held, for the mouse selection. Its pop-up menu opens when the right button goes up over it, as
// the classic control's does, so a press of the right button still starts a drag.
#include "services/controls/colours.h"

#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class TmyPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TmyPanel(QWidget* parent = nullptr);

    // The backing store, always the panel's size; cells newly exposed by a resize hold the panel colour.
    QImage& Canvas();
    void SetColor(TColor color);
    TColor Color() const { return color_; }
    // Fills the whole backing store with the panel colour.
    void ClearCanvas();
    int BevelWidth = 1;
    // The menu the panel pops up (none: no pop-up).
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    QMenu* PopupMenu() const { return popupMenu_; }

signals:
    void MouseDown(int x, int y, Qt::MouseButton button, Qt::MouseButtons held);
    void MouseUp(int x, int y, Qt::MouseButton button, Qt::MouseButtons held);
    void MouseMove(int x, int y, Qt::MouseButtons held);
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FitCanvas();
    QImage canvas_;
    TColor color_ = clSilver;
    bool clickPending_ = false;  // the left button went down here and no double click took it over
    QPoint pressPos_;
    QPointer<QMenu> popupMenu_;
};
