#include "qt/InputBlock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Watches every event of the application; it stops watching when it is destroyed.
InputBlock::InputBlock(QWidget* window) : window_(window) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool InputBlock::eventFilter(QObject* receiver, QEvent* event) {
    if (!receiver->isWidgetType() || static_cast<QWidget*>(receiver)->window() != window_)
        return false;
    if (event->type() == QEvent::Close) {
        // A close event arrives accepted: left so, the window would close after all.
        event->ignore();
        return true;
    }
    return event->isInputEvent();
}
