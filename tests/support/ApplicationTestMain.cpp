// The main of the widget tests: they run inside the program's own Application, so that what
// leaves a handler goes through its one catch point and error box.
#include <gtest/gtest.h>

#include "qt/QtApplication.h"
#include "support/EndTestProcess.h"

int main(int argc, char** argv) {
    // Test discovery runs this program at build time, outside the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    int result;
    {
        QtApplication app(argv[0]);
        result = RUN_ALL_TESTS();
    }
    endTestProcess(result);
}
