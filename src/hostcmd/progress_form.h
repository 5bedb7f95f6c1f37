#pragma once
// The progress window the host drives with its progress commands: a caption line and a bar.
#include <QWidget>

class QLabel;
class QProgressBar;

class TProgBar1Form : public QWidget
{
    Q_OBJECT
public:
    explicit TProgBar1Form(QWidget* parent = nullptr);

    QLabel* CaptionLabel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};
