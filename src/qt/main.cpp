#include "platform/Platform.h"
#include "qt/QtApplication.h"
#include "qt/QtFormSalSendCheck.h"

namespace {

int run(const char* programName) {
    QtApplication app(programName);
    QtFormSalSendCheck form;
    form.showCentred();
    return app.exec();
}

}  // namespace

// Once the window and the application have gone, the process ends without the exit code of the
// libraries: the client library's would wait for an attach that the driver gave up on, to a
// host that may not answer for minutes.
int main(int, char** argv) { platform::endProcessNow(run(argv[0])); }
