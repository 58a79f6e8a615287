#include "qt/QtApplication.h"

#include "appicon/ApplicationIcon.h"
#include "qt/DisplayText.h"
#include "qt/ErrorBox.h"

namespace detail {

ProgramNameOnly::ProgramNameOnly(const char* programName) : name(programName ? programName : "") {
    argv[0] = name.data();
}

}  // namespace detail

QtApplication::QtApplication(const char* programName)
    : ProgramNameOnly(programName), QApplication(argc, argv), application_(showErrorBox) {
    setApplicationName(displayText(application_.title()));
    setWindowIcon(applicationIcon());
}
