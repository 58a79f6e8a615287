// Writes the window's table as shell variables, for the scripts that drive the real window:
//   WINDOW_TITLE         the window's caption (UTF-8)
//   WINDOW_CLIENT_SIZE   WIDTHxHEIGHT of its client area
//   BAR_HEIGHT           the height of the two bars
//   SPEEDBUTTON<n>       "LEFT TOP WIDTH HEIGHT top|bottom": the button in its bar
//   SPEEDBUTTON<n>_CAPTION
//   SEARCH_RESTART_MSECS the pause after which the list's typed search starts afresh
//   STOP_OVERDUE_MSECS   how long after a stop the progress window offers to end the program
// Usage: window_layout_sh [FILE]; without FILE to standard output.

#include <cstdio>

#include "confirm/CheckListBox.h"
#include "confirm/Progress.h"
#include "confirm/WindowLayout.h"

namespace {

// The captions hold no single quote.
void write(std::FILE* out) {
    std::fprintf(out, "WINDOW_TITLE='%s'\n", kWindow.title);
    std::fprintf(out, "WINDOW_CLIENT_SIZE=%dx%d\n", kWindow.clientSize.width,
                 kWindow.clientSize.height);
    std::fprintf(out, "BAR_HEIGHT=%d\n", kWindow.barHeight);
    for (const ButtonFacts& b : kWindow.buttons) {
        std::fprintf(out, "SPEEDBUTTON%d='%d %d %d %d %s'\n", b.number, b.rect.left, b.rect.top,
                     b.rect.width, b.rect.height, b.bar == Bar::Top ? "top" : "bottom");
        std::fprintf(out, "SPEEDBUTTON%d_CAPTION='%s'\n", b.number, b.caption);
    }
    std::fprintf(out, "SEARCH_RESTART_MSECS=%lld\n",
                 static_cast<long long>(TCheckListBox::kSearchRestartMsecs));
    std::fprintf(out, "STOP_OVERDUE_MSECS=%lld\n",
                 static_cast<long long>(ProgressTiming{}.overdue.count()));
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* out = argc > 1 ? std::fopen(argv[1], "wb") : stdout;
    if (!out) return 1;
    write(out);
    return (out == stdout ? std::fflush(out) : std::fclose(out)) == 0 ? 0 : 1;
}
