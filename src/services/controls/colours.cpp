/*
 * Converts stored colour values to Qt colours, mixes two colours and draws bevelled frames
 * straight into an image. Stored values carry red in the lowest byte, the reverse of Qt's QRgb, so
 * they need converting before they reach a widget.
 */
#include "services/controls/colours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The classic desktop scheme, by system colour index (COLOR_SCROLLBAR = 0 .. COLOR_MENUBAR = 30).
constexpr std::array<TColor, 31> SystemColours = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
    0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
    0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0x6A240A, 0xC8D0D4,
};

}  // namespace

QColor TColorToQColor(TColor value)
{
    if (value & 0x80000000u) {
        const uint32_t index = value & 0xFFu;
        // Bits 8 to 30 must be zero as well. 0x8000000F is index 15, 0xC8D0D4, which becomes red
        // 212, green 208, blue 200; 0x80000100 gives black.
        value = index < SystemColours.size() && (value & 0x7FFFFF00u) == 0 ? SystemColours[index] : 0;
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int RoundHalfEven(double v)
{
    // Rounding down keeps the rest between 0 and 1 for negative values too: -2.5 splits into -3
    // and 0.5, and the odd -3 moves up to -2.
    const double whole = std::floor(v);
    const double rest = v - whole;
    if (rest > 0.5) return static_cast<int>(whole) + 1;
    if (rest < 0.5) return static_cast<int>(whole);
    return std::fmod(whole, 2.0) == 0 ? static_cast<int>(whole) : static_cast<int>(whole) + 1;
}

QColor BlendColor(const QColor& c1, const QColor& c2, double x)
{
    // From 0 to 255 at x = 0.5 the result is 127.5, rounded to 128. The clamp keeps a channel
    // valid if x leaves its range.
    auto channel = [x](int a, int b) { return std::clamp(RoundHalfEven(x * (b - a) + a), 0, 255); };
    return QColor(channel(c1.red(), c2.red()), channel(c1.green(), c2.green()),
                  channel(c1.blue(), c2.blue()));
}

void Frame3D(QImage& image, QRect& rect, QRgb top, QRgb bottom, int width)
{
    auto put = [&image](int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) image.setPixel(x, y, c);
    };
    // QRect's right and bottom are inclusive. A 4 by 4 rectangle with width 3 gets two rings, then
    // left passes right and the loop stops.
    for (int ring = 0; ring < width && rect.left() <= rect.right() && rect.top() <= rect.bottom(); ++ring) {
        const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
        for (int y = t; y < b; ++y)
            put(l, y, top);
        for (int x = l; x < r; ++x)
            put(x, t, top);
        // Drawn second, so where a ring is a single pixel wide or high the bottom colour wins.
        for (int y = t; y <= b; ++y)
            put(r, y, bottom);
        for (int x = l; x <= r; ++x)
            put(x, b, bottom);
        rect.adjust(1, 1, -1, -1);
    }
}
