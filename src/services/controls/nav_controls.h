#pragma once
// The navigation panel and label: a plain panel and label that carry what the navigation entries and
// the lookup choices store on each one, the entry's kind ("comment", "selection") and its slot number.
//
// The label's mouse-move and click handlers are set and removed at run time, as the navigation panel
// does to make a label's highlight fire once per entry: a removed handler is an empty function. The
// mouse entering the label counts as a move over it, so a highlight never waits for a second move.
#include <QLabel>
#include <QWidget>

#include <functional>
#include <string>

class TPanelNav : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    std::string ObjType;
    int NavNDX = 0;
};

class TLabelNav : public QLabel
{
    Q_OBJECT
public:
    explicit TLabelNav(QWidget* parent = nullptr);

    std::string ObjType;
    int NavNDX = 0;
    int Tag = 0;
    std::function<void(TLabelNav&)> OnMouseMove;
    std::function<void(TLabelNav&)> OnClick;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
