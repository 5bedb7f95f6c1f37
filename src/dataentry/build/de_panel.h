#pragma once
// The display panel (TmyPanel): panel 1 shows the host screen, panels 2..11 host sub-windows. The painting
// code draws into the panel's image outside paint events; the paint event only shows that image, so a
// repaint never has to walk the screen model again.
#include "services/controls/colours.h"

#include <QImage>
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitCanvas();
    QImage canvas_;
    TColor color_ = clSilver;
};
