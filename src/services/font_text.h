#pragma once
// Fonts written as text in ini files and custom screen files:
// colour|height|name|pitch|pixels per inch|size| followed by y/n for bold, italic, underline, strike-out.
#include <string>

struct TFontDesc
{
    int Color = 0;     // colour value as stored (negative values name system colours)
    int Height = -11;  // in pixels; negative: character height without internal leading
    std::string Name = "MS Sans Serif";
    int Pitch = 0;    // 0 default, 1 variable, 2 fixed
    int Charset = 1;  // 0 ANSI, 1 default, 255 OEM; not part of the text form
    int PixelsPerInch = 96;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    // Size in points, derived from Height as the classic font object does.
    int Size() const;
    void SetSize(int points);
};

// The terminal's font as [Fonts] TerminalFont gives it; TGUIform::SetTerminalFont applies it.
extern TFontDesc TerminalFontDesc;

std::string FontToStr(const TFontDesc& font);
// An empty text changes nothing; a numeric field that is not a number restores the previous settings.
void StrToFont(const std::string& text, TFontDesc& font);

void AppendY(std::string& text);
void AppendN(std::string& text);
