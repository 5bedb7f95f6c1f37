#include "services/controls/colours.h"

#include <array>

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
        value = index < SystemColours.size() && (value & 0x7FFFFF00u) == 0 ? SystemColours[index] : 0;
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}
