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

    // Its controls, for the tests that read and press them.
    QLabel* caption() const { return caption_; }
    QLabel* count() const { return count_; }
    QProgressBar* bar() const { return bar_; }
    QLabel* message() const { return message_; }
    QPushButton* endButton() const { return end_; }
    QPushButton* stopButton() const { return stop_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildPanel();

    QLabel* caption_ = nullptr;
    QLabel* count_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* end_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* makeButton(const char* caption, QWidget* parent);
};
