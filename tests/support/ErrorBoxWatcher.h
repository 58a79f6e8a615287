#pragma once
// Watches for the application's error box while a test runs, notes what it shows and presses
// its OK button with the mouse, as a user would.

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    Qt::TextFormat textFormat;
    Qt::WindowModality modality;
    QMessageBox::StandardButtons standardButtons;
    qsizetype buttonCount;
    // The pointer over the program was the busy one while the box showed.
    bool busyPointer;
    // The class names of the other windows shown beside it.
    QStringList otherWindows;
    bool closedByOk = false;
};

class ErrorBoxWatcher {
public:
    ErrorBoxWatcher();
    const std::vector<ShownBox>& boxes() const { return boxes_; }
    // The texts of the boxes shown so far.
    std::vector<QString> texts() const;
    // Runs inside the loop of each box that shows, once it has been noted and before its OK is
    // pressed.
    void whileShown(std::function<void()> action) { whileShown_ = std::move(action); }

private:
    void pressOk();

    QTimer timer_;
    QPointer<QMessageBox> lastBox_;
    std::vector<ShownBox> boxes_;
    std::function<void()> whileShown_;
};
