#include "ScaledFont.h"

#include <utility>

namespace {

// The face names as Unicode: Windows finds the font whatever the system's code page.
HFONT makeFont(const FontFacts& facts, Dpi dpi) {
    LOGFONTW font{};
    font.lfHeight = -dpi.scale(facts.pixelHeight);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = facts.big5 ? CHINESEBIG5_CHARSET : DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    MultiByteToWideChar(CP_UTF8, 0, facts.face, -1, font.lfFaceName, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace

ScaledFont::ScaledFont(const FontFacts& facts, Dpi dpi) : font_(makeFont(facts, dpi)) {}

ScaledFont::~ScaledFont() {
    if (font_) DeleteObject(font_);
}

ScaledFont::ScaledFont(ScaledFont&& other) noexcept : font_(std::exchange(other.font_, nullptr)) {}

ScaledFont& ScaledFont::operator=(ScaledFont&& other) noexcept {
    if (this != &other) {
        if (font_) DeleteObject(font_);
        font_ = std::exchange(other.font_, nullptr);
    }
    return *this;
}
