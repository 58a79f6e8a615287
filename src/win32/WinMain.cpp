#include <windows.h>

#include <memory>

#include "Win32Application.h"
#include "Win32FormSalSendCheck.h"
#include "platform/Platform.h"

namespace {

// No command-line argument is read; the show command is the one the program was started with.
// Without its windows the program would run on unseen: it shows why and ends.
int run(HINSTANCE instance, int showCommand) {
    platform::keepCurrentDirectoryOutOfLibrarySearch();
    Win32Application app;
    std::unique_ptr<Win32FormSalSendCheck> form;
    try {
        app.createWindow();
        Win32FormSalSendCheck::registerClasses(instance);
        form = std::make_unique<Win32FormSalSendCheck>(app.handle());
    } catch (const std::exception&) {
        app.application().handleException(std::current_exception());
        return 1;
    }
    app.showMainWindow(form->handle(), showCommand);
    return app.run();
}

}  // namespace

// Once the windows have gone, the process ends without the libraries' detach code: the client
// library's would wait for an attach that the driver gave up on, to a host that may not answer
// for minutes.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    platform::endProcessNow(run(instance, showCommand));
}
