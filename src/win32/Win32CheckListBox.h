#pragma once
// The check list drawn by Win32: an owner-drawn list box with no data of its own, whose items,
// ticks and selection come from the toolkit-free TCheckListBox, and whose input is mapped onto
// it by a subclass. The list box keeps only the count, the selection and the scrolling.

#include <windows.h>

#include <cstdint>
#include <string>

#include "Dpi.h"
#include "confirm/CheckListBox.h"

class Win32CheckListBox : private CheckListView {
public:
    // Creates the list box as a child of parent, in font (not owned, outlives it) and drawn at
    // dpi, showing list, which outlives this.
    Win32CheckListBox(TCheckListBox& list, HWND parent, int id, HFONT font, Dpi dpi);
    ~Win32CheckListBox() override;
    Win32CheckListBox(const Win32CheckListBox&) = delete;
    Win32CheckListBox& operator=(const Win32CheckListBox&) = delete;

    HWND handle() const { return hwnd_; }
    // Another font and DPI, as the window's change: the items take the font's height.
    void setFont(HFONT font, Dpi dpi);
    // The width of the check strip at each item's left: the system's check box plus 2 pixels,
    // both at the list's DPI.
    int checkStripWidth() const;

private:
    // GetMessageTime's 32-bit milliseconds, unwrapped into a clock that never goes back.
    class MessageClock {
    public:
        std::int64_t now();

    private:
        bool started_ = false;
        DWORD last_ = 0;
        std::int64_t elapsed_ = 0;
    };

    static LRESULT CALLBACK subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT callOriginal(UINT message, WPARAM wParam, LPARAM lParam);
    void detach();

    void onPress(LPARAM at, bool doubleClick);
    void onKeyDown(WPARAM key, LPARAM lParam);
    void onChar(unsigned char byte);
    void noteSelection();
    int checkBoxSize() const;
    int checkStripMargin() const;
    void drawItem(const DRAWITEMSTRUCT& item) const;
    void drawEmptyFocus(const DRAWITEMSTRUCT& item) const;
    void drawCheckBox(HDC dc, const RECT& strip, bool checked) const;
    void drawText(HDC dc, RECT text, int row, UINT state) const;
    int rowAt(POINT at) const;
    bool onCheckStrip(int row, POINT at) const;

    void itemsCleared() override;
    void itemsAppended(int first, int last) override;
    void checksChanged(int first, int last) override;
    void showSelected(int row) override;

    TCheckListBox& list_;
    HFONT font_;
    Dpi dpi_;
    HWND hwnd_ = nullptr;
    WNDPROC original_ = nullptr;
    MessageClock clock_;
    // The lead byte of a double-byte character whose trail byte is still to come; dropped when
    // the focus goes.
    std::string pendingLeadByte_;
};
