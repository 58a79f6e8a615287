#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "BenchFiles.h"
#include "WindowBench.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough for any write-back the benchmark asks for, over the slow link included.
constexpr std::chrono::minutes kRunLimit{10};

// The end of a write-back as the window shows it: the window closes once every ticked bill is
// marked, or an error box comes. It notes when the window closed.
class RunEnd : public QObject {
public:
    explicit RunEnd(QWidget& window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Runs the event loop, as the program's own would, until the end or kRunLimit; returns
    // when the window closed, if it did.
    std::optional<Clock::time_point> wait() {
        if (!ended_) {
            QTimer::singleShot(kRunLimit, &loop_, &QEventLoop::quit);
            loop_.exec();
        }
        return closedAt_;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const bool closed = receiver == &window_ && event->type() == QEvent::Close;
        const bool errorBox = qobject_cast<QMessageBox*>(receiver) && event->type() == QEvent::Show;
        if (closed && !closedAt_) closedAt_ = Clock::now();
        if (closed || errorBox) {
            ended_ = true;
            loop_.quit();
        }
        return false;
    }

private:
    QWidget& window_;
    QEventLoop loop_;
    bool ended_ = false;
    std::optional<Clock::time_point> closedAt_;
};

}  // namespace

void requireItems(const QtFormSalSendCheck& form, int expected) {
    const int listed = form.form().CheckListBox1.count();
    if (listed != expected)
        throw std::runtime_error("listed " + std::to_string(listed) + " items, expected " +
                                 std::to_string(expected));
}

// Times from the button's click to the window's close: the whole run, whether the handler
// runs it to the end or leaves it to another thread.
void measureWriteBack(QtFormSalSendCheck& form, int ticks) {
    if (ticks > form.form().CheckListBox1.count())
        throw std::runtime_error("too few items to tick");
    for (int i = 0; i < ticks; ++i) form.form().CheckListBox1.setChecked(i, true);
    RunEnd end(form);
    const auto before = linkCounts();
    const Clock::time_point start = Clock::now();
    form.SpeedButton3()->click();
    const std::optional<Clock::time_point> closed = end.wait();
    if (!closed) throw std::runtime_error("the window did not close");
    const std::chrono::duration<double> elapsed = *closed - start;
    if (before) std::printf("round_trips %ld\n", linkCounts()->bursts - before->bursts);
    std::printf("seconds %.6f\nstatements %d\n", elapsed.count(), ticks);
}

}  // namespace bench
