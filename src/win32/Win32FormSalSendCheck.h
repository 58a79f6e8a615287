#pragma once
// The confirmation window drawn by Win32: the controls, their places and fonts, and each
// message routed to the toolkit-free TFormSalSendCheck through the application's one catch
// point. While a run goes on its own threads the window is disabled, as the owner of a modal
// dialog is, and a timer and the run's posted changes call the form's refreshRun on this thread;
// so does the start-up's run, before the window is shown. Its layout and fonts are the window
// table's scaled to the DPI of its monitor, and made again when it moves to a monitor of another
// DPI.

#include <windows.h>

#include <atomic>
#include <memory>

#include "Dpi.h"
#include "ProgressWindow.h"
#include "ScaledFont.h"
#include "StartWindow.h"
#include "Win32CheckListBox.h"
#include "confirm/FormView.h"
#include "confirm/FrmInstorageSendCheck.h"

class Win32FormSalSendCheck : private FormView {
public:
    // Registers the window classes once per process; throws the system's text when it cannot.
    static void registerClasses(HINSTANCE instance);

    // Builds the window, owned by owner and in the middle of the whole desktop at the DPI of the
    // monitor there, with every control, then runs its creation (FormCreate) and handles
    // messages until its start-up has ended; an error that leaves it is shown before the window
    // opens. Throws the system's text when a window cannot be created, and leaves none.
    Win32FormSalSendCheck(HWND owner, FormEnvironment environment = {});
    ~Win32FormSalSendCheck() override;
    Win32FormSalSendCheck(const Win32FormSalSendCheck&) = delete;
    Win32FormSalSendCheck& operator=(const Win32FormSalSendCheck&) = delete;

    HWND handle() const { return hwnd_; }
    TFormSalSendCheck& form() { return form_; }
    // The start window of a slow start while it is shown, else null.
    const StartWindow* startWindow() const { return start_.get(); }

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
    void forgetWindow() noexcept;

    void closeWindow() override;
    void beginBusy() override;
    void endBusy() noexcept override;
    void beginRun() override;
    void endRun() noexcept override;
    void runChanged() noexcept override;
    void showProgress(const ProgressPicture& picture) override;
    void hideProgress() noexcept override;
    void showStartWindow(const StartPicture& picture) override;
    void hideStartWindow() noexcept override;
    void awaitStartUp();
    bool onSetCursor();
    void createWindow(HWND owner);
    void destroyUnfinishedWindow() noexcept;
    void createControls();
    HWND barOf(const ButtonFacts& facts) const;
    RECT buttonBounds(const ButtonFacts& facts) const;
    void placeButtons();
    void layOut();
    void onSize(int width, int height);
    void onDpiChanged(Dpi dpi, const RECT& suggested);
    void onCommand(int id);
    LRESULT onSysCommand(WPARAM command, LPARAM lParam);
    LRESULT onClose();
    void onActivate(WPARAM state);
    void onDestroy();

    struct Fonts {
        explicit Fonts(Dpi dpi);
        ScaledFont window;
        ScaledFont list;
    };

    // The window stands in the middle of the desktop: the monitor there decides its DPI.
    Dpi dpi_ = Dpi::atDesktopMiddle();
    Fonts fonts_{dpi_};
    HWND hwnd_ = nullptr;
    // hwnd_ for the run's threads, which post to it; null once the window has gone.
    std::atomic<HWND> postTarget_{nullptr};
    bool busy_ = false;
    bool running_ = false;
    // The progress window of a long write-back while it is shown, else null.
    std::unique_ptr<ProgressWindow> progress_;
    // The one hidden last, until the message that destroys it comes.
    std::unique_ptr<ProgressWindow> hiddenProgress_;
    // The start window of a slow start while it is shown, else null.
    std::unique_ptr<StartWindow> start_;
    TFormSalSendCheck form_;
};
