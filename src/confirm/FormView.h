#pragma once

// What the window's behaviour asks of the front end that shows it. Its list has a view of its
// own (CheckListView); each front end implements both.
class FormView {
public:
    virtual ~FormView() = default;
    // Closes the window as its close box would; closing the main window ends the program.
    virtual void closeWindow() = 0;
};
