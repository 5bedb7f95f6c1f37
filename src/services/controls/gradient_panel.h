#pragma once
// The vertical gradient panel behind the intro form and the host log-on prompt. Its colours are kept
// here; the gradient itself is painted by a later piece of work, until then the panel is filled with its
// end colour.
#include <QColor>
#include <QWidget>

class TISGGradient : public QWidget
{
    Q_OBJECT
public:
    explicit TISGGradient(QWidget* parent = nullptr);

    QColor StartColor() const { return startColor_; }
    QColor EndColor() const { return endColor_; }
    void SetStartColor(const QColor& color);
    void SetEndColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor startColor_ = Qt::black;
    QColor endColor_ = Qt::black;
};

// The gradient drawing (not built yet).
void PaintGradient(TISGGradient& panel);
