#pragma once

// Ends a test program as the program itself ends: at once, past the libraries' exit code, which
// would pull the client library from under an attach given up on that still runs inside it.
// The leak check that the exit would have made is made first.
[[noreturn]] void endTestProcess(int result);
