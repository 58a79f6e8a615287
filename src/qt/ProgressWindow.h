#pragma once
// The progress window of a long write-back: "確認中…", done of total and a bar, modal over the
// window it belongs to. It has no cancel button, and neither its close box nor Escape close it:
// the run it shows cannot be stopped halfway.

#include <QDialog>

class QLabel;
class QProgressBar;

class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* owner);

    void setProgress(int done, int total);

    QLabel* caption = nullptr;
    QLabel* count = nullptr;
    QProgressBar* bar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
