#pragma once
// A font of the window layout, made at a DPI: its pixel height scaled as every size of the
// layout is. Owns the font; moved, the font goes with it.

#include <windows.h>

#include "Dpi.h"
#include "confirm/WindowLayout.h"

class ScaledFont {
public:
    ScaledFont(const FontFacts& facts, Dpi dpi);
    ~ScaledFont();
    ScaledFont(ScaledFont&& other) noexcept;
    ScaledFont& operator=(ScaledFont&& other) noexcept;

    HFONT handle() const { return font_; }

private:
    HFONT font_;
};
