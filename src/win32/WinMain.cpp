#include <windows.h>

#include "Win32Application.h"
#include "Win32FormSalSendCheck.h"

// No command-line argument is read; the show command is the one the program was started with.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    Win32Application app;
    Win32FormSalSendCheck::registerClasses(instance);
    Win32FormSalSendCheck form(app.handle());
    app.showMainWindow(form.handle(), showCommand);
    return app.run();
}
