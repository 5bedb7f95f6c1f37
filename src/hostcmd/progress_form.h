#pragma once
// The progress window of file transfers and of the host's progress commands ("Progress..."): a bar from 0
// to 100 on a panel that keeps its margins when the window is resized. Its users create it on first use
// (ShowProgressForm in window_commands.h), caption it and move the bar.
#include <QWidget>

class QFrame;
class QProgressBar;

class TProgBar1Form : public QWidget
{
    Q_OBJECT
public:
    explicit TProgBar1Form(QWidget* parent = nullptr);

    void FormResize();

    QFrame* Panel1 = nullptr;
    QProgressBar* ProgBar = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};
