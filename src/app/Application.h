#pragma once
// The application: its title, taken from the executable's name, and the one place where an
// exception that leaves one of the window's handlers is caught and shown in the error box. The
// front end supplies the box; everything else here is the same for every front end.

#include <exception>
#include <functional>
#include <string>

// Thrown to end a handler quietly: dropped without a box.
class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The title for the executable's file name (without its directory, in the ANSI code page): the
// name cut before its first full stop, its first character upper-cased and every later one
// lower-cased (ASCII letters only; a double-byte character has no case).
std::string applicationTitle(const std::string& executableName);

// The error box's text for a message: a full stop appended when the message is not empty and
// the first byte of its last character is above 0x2E.
std::string errorBoxText(const std::string& message);

class Application {
public:
    // Shows the modal error box with this title and text (ANSI bytes, lines broken by CR LF)
    // and returns when the user has closed it.
    using ErrorBox = std::function<void(const std::string& title, const std::string& text)>;

    // The application of the process from now until it is destroyed; one made while another
    // lives stands in for it meanwhile, and the other is the application again afterwards.
    explicit Application(ErrorBox errorBox);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* instance();

    const std::string& title() const { return title_; }
    // Shows the error box for the exception in flight; a Cancelled is dropped. The last line of
    // defence of every handler of both front ends: a box that itself fails (its text cannot be
    // converted, memory runs out) is dropped too, so that nothing goes on into the toolkit.
    void handleException(std::exception_ptr error) noexcept;

    // Runs one of the window's handlers and handles what leaves it right there, so that it never
    // unwinds through a toolkit's frames. Without an application the exception goes on to the
    // caller.
    static void runHandler(const std::function<void()>& handler);

private:
    void showErrorBox(std::exception_ptr error);

    std::string title_;
    ErrorBox errorBox_;
    Application* previous_;
};
