#include "MessageLoop.h"

int runMessageLoop(TakeMessage take) {
    MSG message;
    for (;;) {
        const BOOL got = take(&message);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) return kMessageLoopFailed;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
