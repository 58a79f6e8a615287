#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "BenchFiles.h"
#include "WindowBench.h"

namespace bench {

void requireItems(const QtFormSalSendCheck& form, int expected) {
    const int listed = form.form().CheckListBox1.count();
    if (listed != expected)
        throw std::runtime_error("listed " + std::to_string(listed) + " items, expected " +
                                 std::to_string(expected));
}

void measureWriteBack(QtFormSalSendCheck& form, int ticks) {
    if (ticks > form.form().CheckListBox1.count())
        throw std::runtime_error("too few items to tick");
    for (int i = 0; i < ticks; ++i) form.form().CheckListBox1.setChecked(i, true);
    const auto before = linkCounts();
    const auto start = std::chrono::steady_clock::now();
    form.form().SpeedButton3Click();
    // The run ends on the window's thread, at the call its last statement posts.
    while (form.form().runActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (before) std::printf("round_trips %ld\n", linkCounts()->bursts - before->bursts);
    std::printf("seconds %.6f\nstatements %d\n", elapsed.count(), ticks);
}

}  // namespace bench
