#pragma once

// What the window's behaviour asks of the front end that shows it. Its list has a view of its
// own (CheckListView); each front end implements both.
class FormView {
public:
    virtual ~FormView() = default;
    // Closes the window as its close box would; closing the main window ends the program.
    virtual void closeWindow() = 0;

    // The busy pointer over every window of the program from beginBusy until endBusy; the two
    // come in pairs, never nested.
    virtual void beginBusy() = 0;
    virtual void endBusy() noexcept = 0;

    // The small modal progress window of a long write-back over this window: caption "確認中…",
    // done of total, a bar, no cancel button. The first call opens it, later ones advance it;
    // each call repaints what changed and lets no user input through. Calls come at most every
    // few tens of milliseconds.
    virtual void showProgress(int done, int total) = 0;
    // Closes the progress window; called only after showProgress.
    virtual void hideProgress() noexcept = 0;
};
