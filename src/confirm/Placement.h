#pragma once
// Where the window first stands: in the middle of the whole desktop, which spans every monitor
// and is measured from the primary monitor's top left.

struct Extent {
    int width = 0;
    int height = 0;
    bool operator==(const Extent&) const = default;
};

struct Offset {
    int x = 0;
    int y = 0;
    bool operator==(const Offset&) const = default;
};

// Where a window of the given outer size goes to stand in the middle of the desktop: each
// offset halved towards zero and never negative, from the desktop's origin.
Offset centredOffset(Extent desktop, Extent window);
