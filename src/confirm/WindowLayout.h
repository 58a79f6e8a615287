#pragma once
// The confirmation window as data: what both front ends build it from, and what the tests and
// the end-to-end scripts read (the scripts through a shell file the build writes from it).
// Sizes are pixels at 96 pixels per inch, places relative to the parent; texts are UTF-8, shown
// in the ANSI code page.

#include <array>

#include "confirm/FrmInstorageSendCheck.h"
#include "confirm/Placement.h"

struct ControlRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The raised panel a button stands on: Panel1 along the top, Panel2 along the bottom.
enum class Bar { Top, Bottom };

struct FontFacts {
    const char* face;
    int pixelHeight;
    // Asks for the Big5 character set, else the default one.
    bool big5;
};

// SpeedButton<number>, a push button that never takes the focus.
struct ButtonFacts {
    int number;
    Bar bar;
    ControlRect rect;
    const char* caption;
    void (TFormSalSendCheck::*handler)();
};

struct WindowFacts {
    const char* title;
    Extent clientSize;
    // The bars keep this height; Panel3 between them takes the rest, and the list fills it
    // inside its border.
    int barHeight;
    int panelBorder;
    FontFacts windowFont;
    FontFacts listFont;
    // In the order they are created.
    std::array<ButtonFacts, 4> buttons;
};

inline constexpr WindowFacts kWindow{
    "銷貨單據回傳確認",
    {337, 362},
    41,
    1,
    {"MS Sans Serif", 11, false},
    {"細明體", 15, true},
    {{
        {1, Bar::Top, {8, 5, 56, 30}, "全選", &TFormSalSendCheck::SpeedButton1Click},
        {2, Bar::Top, {64, 5, 56, 30}, "全不選", &TFormSalSendCheck::SpeedButton2Click},
        {4, Bar::Bottom, {72, 4, 89, 33}, "放棄確認", &TFormSalSendCheck::SpeedButton4Click},
        {3, Bar::Bottom, {176, 4, 89, 33}, "確認後離開", &TFormSalSendCheck::SpeedButton3Click},
    }},
};
