#include "app/Application.h"

#include <string_view>

#include "platform/Platform.h"

namespace {

constexpr const char* kUnknownErrorMessage = "Unknown error";

Application* current = nullptr;

// The executable's file name as text.
std::string executableName() {
    const std::string path = platform::executablePath();
    return platform::pathToAnsi(
        std::string_view(path).substr(platform::directoryPart(path).size()));
}

}  // namespace

std::string errorBoxText(const std::string& message) {
    if (message.empty()) return message;
    const auto lastCharacterFirstByte =
        static_cast<unsigned char>(message[platform::lastCharacterStart(message)]);
    return lastCharacterFirstByte > 0x2E ? message + "." : message;
}

Application::Application(ErrorBox errorBox)
    : title_(applicationTitle(executableName())),
      errorBox_(std::move(errorBox)),
      previous_(current) {
    current = this;
}

// Taken out of the chain of applications wherever it stands in it.
Application::~Application() {
    for (Application** link = &current; *link; link = &(*link)->previous_) {
        if (*link == this) {
            *link = previous_;
            return;
        }
    }
}

Application* Application::instance() { return current; }

void Application::runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        if (!current) throw;
        current->handleException(std::current_exception());
    }
}

void Application::handleException(std::exception_ptr error) noexcept {
    try {
        showErrorBox(error);
    } catch (...) {
        // Nothing is left to show it with.
    }
}

void Application::showErrorBox(std::exception_ptr error) {
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        // A cancellation ends its handler quietly.
    } catch (const std::exception& failure) {
        errorBox_(title_, errorBoxText(failure.what()));
    } catch (...) {
        errorBox_(title_, errorBoxText(kUnknownErrorMessage));
    }
}
