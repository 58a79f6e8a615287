#pragma once
// The program's message loop. A loop whose messages cannot be taken ends the program as a
// failure: ending it with 0 would report a broken program as one the user closed.

#include <windows.h>

// Takes the next message as GetMessageA does: 0 for WM_QUIT, -1 when it fails.
using TakeMessage = BOOL (*)(MSG* message);

inline constexpr int kMessageLoopFailed = 1;

// Dispatches the messages take gives until WM_QUIT and returns its exit code; returns
// kMessageLoopFailed when taking a message fails.
int runMessageLoop(TakeMessage take);
