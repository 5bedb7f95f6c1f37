#pragma once
// A panel that never clears its background before it paints: it fills itself with its colour and draws
// its raised edge in its own paint, so the children over it are not drawn over a cleared panel first.
#include "services/controls/colours.h"

#include <QWidget>

class TPanelNoErase : public QWidget
{
    Q_OBJECT
public:
    explicit TPanelNoErase(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor color_ = clBtnFace;
};
