#pragma once

#include <string>

namespace testsupport {

// The message of the Error that run throws, "(no error)" when it returns. Any other exception
// goes on and fails the test.
template <typename Error, typename Run>
std::string failureOf(Run&& run) {
    try {
        run();
    } catch (const Error& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace testsupport
