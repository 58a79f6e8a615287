#pragma once
// The progress window of a write-back: "確認中…", done of total and a bar, a message line, the
// stop button and, when offered, the button that ends the program; window-modal over the window
// it belongs to. Escape presses the stop button; its close box does nothing. It only shows the
// pictures it is given: what they mean is decided by the toolkit-free core (Progress.h).

#include <QDialog>

#include "confirm/FormView.h"

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* owner);

    void setPicture(const ProgressPicture& picture);

    QLabel* caption = nullptr;
    QLabel* count = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* message = nullptr;
    QPushButton* end = nullptr;
    QPushButton* stop = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildPanel();
    QPushButton* makeButton(const char* caption, QWidget* parent);
};
