#pragma once
// What the window's behaviour asks of the front end that shows it. Its list has a view of its
// own (CheckListView); each front end implements both. Every call comes on the window's thread
// except runChanged.

#include <chrono>
#include <string>

// What the progress window shows; its fixed texts are kProgressWindow's (Progress.h).
struct ProgressPicture {
    int done = 0;
    int total = 0;
    // The line under the bar, ANSI bytes; empty: a blank line.
    std::string message;
    // The stop button takes presses, and Escape presses it; else it shows dead.
    bool canStop = true;
    // The button that ends the program shows.
    bool offerEnd = false;
    bool operator==(const ProgressPicture&) const = default;
};

// What the start window shows while the start-up waits on the database; its caption is the
// application's title and its one button kStartWindow's.
struct StartPicture {
    // What the program waits for, with the seconds so far: ANSI bytes.
    std::string message;
    bool operator==(const StartPicture&) const = default;
};

// How often the front end calls TFormSalSendCheck::refreshRun while a run is on.
inline constexpr std::chrono::milliseconds kRunRefreshInterval{100};

class FormView {
public:
    virtual ~FormView() = default;
    // Closes the window as its close box would; closing the main window ends the program.
    virtual void closeWindow() = 0;

    // The busy pointer over every window of the program from beginBusy until endBusy; the two
    // come in pairs, never nested.
    virtual void beginBusy() = 0;
    virtual void endBusy() noexcept = 0;

    // A run, the start-up's or a write-back's, goes on threads of its own from beginRun until
    // endRun; the two come in pairs, never nested. Meanwhile the front end
    // - lets no input reach the window, its close box and the window manager's close included,
    //   without greying its controls; the progress window takes input;
    // - calls TFormSalSendCheck::refreshRun every kRunRefreshInterval, and soon after each
    //   runChanged;
    // - maps the progress window's stop button and Escape to TFormSalSendCheck::stopRun, and its
    //   end button to TFormSalSendCheck::endProgramNow; the start window's stop button, Escape
    //   and close box to TFormSalSendCheck::stopRun.
    // The start-up's run begins before the window is shown, which waits until it has ended.
    // Each of those calls goes through Application::runHandler, as a button's handler does.
    virtual void beginRun() = 0;
    virtual void endRun() noexcept = 0;
    // From any thread, the run's own included, while a run is on: asks for a call of refreshRun
    // on the window's thread, soon, by posting it to the window's queue; it never waits and
    // never calls into the form itself. A post that finds the window gone is dropped.
    virtual void runChanged() noexcept = 0;

    // The small progress window of a write-back, window-modal over this window: caption, done of
    // total, a bar, the message line, the stop button and, when offered, the end button. The
    // first call opens it, later ones change it; each comes only when the picture changed.
    virtual void showProgress(const ProgressPicture& picture) = 0;
    // Closes the progress window; called only after showProgress.
    virtual void hideProgress() noexcept = 0;

    // The small start window, on its own while the window is not yet shown: the application's
    // title and icon, the message line and the stop button. The first call opens it, later
    // ones change it; each comes only when the picture changed.
    virtual void showStartWindow(const StartPicture& picture) = 0;
    // Closes the start window; called only after showStartWindow.
    virtual void hideStartWindow() noexcept = 0;
};
