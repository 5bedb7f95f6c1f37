#pragma once
// BoxCharSet: the six single-line frame characters (corners, horizontal and vertical line) that end a
// bracket scan or a label.
#include "services/records/current_screen.h"

inline bool IsBoxChar(unsigned char c)
{
    return c == FrameTopLeft || c == FrameTopRight || c == FrameBottomLeft || c == FrameBottomRight ||
           c == FrameHoriz || c == FrameVert;
}
