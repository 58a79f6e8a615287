#include "support/Settle.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace testsupport {

void settle() {
    QEventLoop loop;
    QTimer sentinel;
    sentinel.setSingleShot(true);
    QObject::connect(&sentinel, &QTimer::timeout, &loop, &QEventLoop::quit);
    sentinel.start(0);
    loop.exec();
    QCoreApplication::processEvents();
}

}  // namespace testsupport
