#include "WindowProbe.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace bench {

WindowProbe::WindowProbe() { QCoreApplication::instance()->installEventFilter(this); }

bool WindowProbe::eventFilter(QObject* receiver, QEvent* event) {
    if (auto* box = qobject_cast<QMessageBox*>(receiver); box && event->type() == QEvent::Show) {
        errors_ << box->text();
        QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
    }
    return false;
}

}  // namespace bench
