#pragma once
// The navigation panel and label: a plain panel and label that carry what the navigation entries and
// the lookup choices store on each one, the entry's kind ("comment", "selection") and its slot number.
#include <QLabel>
#include <QWidget>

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
    using QLabel::QLabel;

    std::string ObjType;
    int NavNDX = 0;
};
