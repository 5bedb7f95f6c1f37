#pragma once
// The overlay of the input blocking (services/input_blocking.h): a borderless top-level window with the
// hourglass laid over the window in front. It is made on first use and kept; a click or a key on it beeps.
#include <QWidget>

class TTransparentForm : public QWidget
{
    Q_OBJECT
public:
    TTransparentForm();
    // FormShow: covers the first visible of the menu browser, the data-entry form, the custom form in
    // front and the intro form; with none visible it hides itself again.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The overlay, null until the first overlay blocking.
TTransparentForm* TransparentForm();
