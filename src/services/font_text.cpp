/*
 * Turns a font description into one line of text and back, and converts between pixel height and
 * point size. The line holds colour, height, name, pitch, pixels per inch and size, each followed
 * by a bar, then four y/n style letters.
 */
#include "services/font_text.h"

#include "platform/text/strings.h"
#include "services/text_helpers.h"

#include <cmath>

TFontDesc TerminalFontDesc;

namespace {

// a * b / c rounded half away from zero, 0 when c is 0.
int MulDiv(int a, int b, int c)
{
    if (c == 0) return 0;
    // Working in double keeps a * b from overflowing an int.
    const double v = static_cast<double>(a) * b / c;
    return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

}  // namespace

int TFontDesc::Size() const
{
    // Height is negative for a normal size: -13 at 96 pixels per inch gives -9.75, rounded to -10,
    // so 10 points. SetSize(10) gives -13 again.
    return -MulDiv(Height, 72, PixelsPerInch);
}

void TFontDesc::SetSize(int points)
{
    Height = -MulDiv(points, PixelsPerInch, 72);
}

void AppendY(std::string& text)
{
    text += 'y';
}

void AppendN(std::string& text)
{
    text += 'n';
}

std::string FontToStr(const TFontDesc& font)
{
    std::string s = std::to_string(font.Color) + "|" + std::to_string(font.Height) + "|" + font.Name + "|" +
                    std::to_string(font.Pitch) + "|" + std::to_string(font.PixelsPerInch) + "|" +
                    std::to_string(font.Size()) + "|";
    for (bool style : {font.Bold, font.Italic, font.Underline, font.StrikeOut})
        style ? AppendY(s) : AppendN(s);
    return s;
}

void StrToFont(const std::string& text, TFontDesc& font)
{
    if (text.empty()) return;
    // Fields are written as they are parsed, so this copy undoes a partial change when a later one
    // is bad.
    const TFontDesc previous = font;
    std::string rest = text;
    int number = 0;
    auto nextNumber = [&](int& out) {
        if (!pf::TryStrToInt(NextToken("|", rest), number)) return false;
        out = number;
        return true;
    };
    int size = 0;
    bool ok = nextNumber(font.Color) && nextNumber(font.Height);
    if (ok) {
        font.Name = NextToken("|", rest);
        ok = nextNumber(font.Pitch) && nextNumber(font.PixelsPerInch) && nextNumber(size);
    }
    if (!ok || font.PixelsPerInch <= 0) {
        font = previous;
        return;
    }
    // Needs PixelsPerInch from the text, so it comes after the parsing; the size then overrides
    // the Height read earlier.
    font.SetSize(size);
    // The style letters follow the sixth bar; letters missing at the end count as "n".
    const std::string styles = pf::Copy(rest, 2, 4);
    auto letter = [&](int i) { return i < static_cast<int>(styles.size()) && styles[i] == 'y'; };
    font.Bold = letter(0);
    font.Italic = letter(1);
    font.Underline = letter(2);
    font.StrikeOut = letter(3);
}
