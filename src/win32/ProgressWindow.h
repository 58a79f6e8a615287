#pragma once
// The progress window of a long write-back: "確認中…", done of total and a bar, a small popup
// owned by the window it belongs to, which stays disabled while it is shown. It has no button
// and no close box: the run it shows cannot be stopped halfway. Input made meanwhile is dropped.

#include <windows.h>

class ProgressWindow {
public:
    static void registerClass(HINSTANCE instance);

    // Opens over owner, centred on it, and disables owner; font is not owned.
    ProgressWindow(HWND owner, HFONT font);
    // Drops the input made while it was shown, enables its owner again and closes.
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Shows done of total at once, and repaints what the run left unpainted.
    void setProgress(int done, int total);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void onPaint(HDC dc);

    HWND owner_;
    HFONT font_;
    HWND hwnd_ = nullptr;
    int done_ = 0;
    int total_ = 0;
};
