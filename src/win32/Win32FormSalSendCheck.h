#pragma once
// The confirmation window drawn by Win32: the controls, their places and fonts, and each
// message routed to the toolkit-free TFormSalSendCheck through the application's one catch
// point.

#include <windows.h>

#include <memory>

#include "ProgressWindow.h"
#include "Win32CheckListBox.h"
#include "confirm/FormView.h"
#include "confirm/FrmInstorageSendCheck.h"

class Win32FormSalSendCheck : private FormView {
public:
    // Registers the window classes once per process.
    static void registerClasses(HINSTANCE instance);

    // Builds the window with every control, then runs its creation (FormCreate); an error that
    // leaves it is shown before the window opens.
    Win32FormSalSendCheck();
    ~Win32FormSalSendCheck() override;
    Win32FormSalSendCheck(const Win32FormSalSendCheck&) = delete;
    Win32FormSalSendCheck& operator=(const Win32FormSalSendCheck&) = delete;

    // Shows the window as the program was asked to start: maximised for SW_SHOWMAXIMIZED,
    // minimised and not activated for SW_SHOWMINNOACTIVE, else normally, at first in the middle
    // of the whole desktop.
    void show(int showCommand);

    HWND handle() const { return hwnd_; }
    TFormSalSendCheck& form() { return form_; }

    HWND Panel1 = nullptr;
    HWND SpeedButton1 = nullptr;
    HWND SpeedButton2 = nullptr;
    HWND Panel2 = nullptr;
    HWND SpeedButton4 = nullptr;
    HWND SpeedButton3 = nullptr;
    HWND Panel3 = nullptr;
    std::unique_ptr<Win32CheckListBox> CheckListBox1;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void closeWindow() override;
    void beginBusy() override;
    void endBusy() noexcept override;
    void showProgress(int done, int total) override;
    void hideProgress() noexcept override;
    bool onSetCursor();
    void createWindow();
    void createControls();
    void placeCentred();
    void onSize(int width, int height);
    void onCommand(int id);
    void onActivate(WPARAM state);
    void onDestroy();

    struct Fonts {
        Fonts();
        ~Fonts();
        HFONT window;
        HFONT list;
    };

    Fonts fonts_;
    HWND hwnd_ = nullptr;
    bool placed_ = false;
    bool busy_ = false;
    // The progress window of a long write-back while it is shown, else null.
    std::unique_ptr<ProgressWindow> progress_;
    TFormSalSendCheck form_;
};
