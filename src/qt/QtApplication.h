#pragma once
// The Qt application, holding the program's Application with Qt's error box. It reads no
// command-line argument: Qt sees only the program's name, so none of its own options
// (-platform, -reverse, -qwindowtitle…) applies; the platform comes from QT_QPA_PLATFORM.

#include <QApplication>
#include <string>

#include "app/Application.h"

namespace detail {

// Qt keeps the argument count and vector it is given for as long as it runs.
struct ProgramNameOnly {
    explicit ProgramNameOnly(const char* programName);
    std::string name;
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
};

}  // namespace detail

class QtApplication : private detail::ProgramNameOnly, public QApplication {
public:
    // programName: argv[0] as main got it; the rest of main's arguments are not read.
    explicit QtApplication(const char* programName);

    Application& application() { return application_; }

private:
    Application application_;
};
