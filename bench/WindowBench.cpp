// bench_window: the program's own window, in-process, on the offscreen platform.
//   formcreate EXPECTED        times FormCreate until the list holds every id
//   writeback EXPECTED TICKS   times SpeedButton3Click with the first TICKS items ticked, from
//                              the click to the window's close
//   selection EXPECTED         times select all / select none on the shown window
// Reads the user id from Halvern.ini beside itself and the connection from the usual files.
// Prints "name value" lines.

#include "WindowBench.h"

#include <QtGlobal>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "WindowProbe.h"
#include "confirm/FormView.h"
#include "qt/QtApplication.h"

namespace {

using Clock = std::chrono::steady_clock;

class NoWindow : public FormView {
    void closeWindow() override {}
    void beginBusy() override {}
    void endBusy() noexcept override {}
    void beginRun() override {}
    void endRun() noexcept override {}
    void runChanged() noexcept override {}
    void showProgress(const ProgressPicture&) override {}
    void hideProgress() noexcept override {}
    void showStartWindow(const StartPicture&) override {}
    void hideStartWindow() noexcept override {}
};

// FormCreate alone, its start-up's run included, filling the Qt list as the window's does.
void measureFormCreate(int expected) {
    NoWindow window;
    TFormSalSendCheck form(window);
    QtCheckListBox list(form.CheckListBox1);
    const Clock::time_point start = Clock::now();
    form.FormCreate();
    while (form.runActive()) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        form.refreshRun();
    }
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    if (form.CheckListBox1.count() != expected || list.model()->rowCount() != expected)
        throw std::runtime_error("listed " + std::to_string(form.CheckListBox1.count()) +
                                 " items, expected " + std::to_string(expected));
    std::printf("seconds %.6f\nitems %d\n", elapsed.count(), form.CheckListBox1.count());
}

void run(const std::string& mode, int expected, int ticks) {
    if (mode == "formcreate") return measureFormCreate(expected);
    QtFormSalSendCheck form;
    bench::requireItems(form, expected);
    if (mode == "writeback") return bench::measureWriteBack(form, ticks);
    if (mode == "selection") return bench::measureSelection(form);
    throw std::runtime_error("unknown mode " + mode);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s formcreate|writeback|selection EXPECTED [TICKS]\n",
                     argv[0]);
        return 2;
    }
    QtApplication app(argv[0]);
    const bench::WindowProbe probe;
    bool failed = false;
    try {
        run(argv[1], std::stoi(argv[2]), argc > 3 ? std::stoi(argv[3]) : 0);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_window: %s\n", error.what());
        failed = true;
    }
    for (const QString& error : probe.errors())
        std::fprintf(stderr, "bench_window: error box: %s\n", qPrintable(error));
    return failed || !probe.errors().isEmpty() ? 1 : 0;
}
