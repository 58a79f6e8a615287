#pragma once
// The start window: shown on its own while the start-up waits on the database, before the main
// window opens; the application's title and icon, the line saying what it waits for, and the
// stop button. Escape and its close box press the stop button. It only shows the pictures it is
// given: what they mean is decided by the toolkit-free core (Progress.h).

#include <QDialog>
#include <functional>

#include "confirm/FormView.h"

class QLabel;
class QPushButton;

class StartWindow : public QDialog {
    Q_OBJECT

public:
    // stop is called for the stop button, Escape and the close box.
    explicit StartWindow(std::function<void()> stop);

    void setPicture(const StartPicture& picture);

    QLabel* message() const { return message_; }
    QPushButton* stopButton() const { return stop_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onStop_;
    QLabel* message_ = nullptr;
    QPushButton* stop_ = nullptr;
};
