#pragma once

#include <QObject>

class QWidget;

// For as long as it lives, no input reaches one window or its controls, as if a modal window
// stood over it, and nothing closes it, the window manager's close included; the controls do
// not grey. Every other window, the window's modal progress window among them, takes input.
class InputBlock : public QObject {
    Q_OBJECT

public:
    explicit InputBlock(QWidget* window);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QWidget* window_;
};
