#pragma once
// The data-entry form's appearance: the colour classes of host screen cells, the screen and field-control
// fonts, the field, button and panel colours, and their loads and saves. Fonts are kept as font records
// (name, size or height, styles, pitch, charset) and turned into installed fonts only at the widget.
#include "services/controls/colours.h"
#include "services/font_text.h"

#include <QFont>

#include <string>

constexpr int ColourClassCount = 128;
constexpr int AttributeClassCount = 16;

struct TDEAppearance
{
    TColor AttribColors[ColourClassCount] = {};      // background of class k
    TColor AttribTextColors[ColourClassCount] = {};  // text of class k
    TFontDesc AttribFonts[ColourClassCount];
    TFontDesc EditFieldFont;
    TFontDesc CondensedScreenFont;
    TFontDesc CondensedEditFieldFont;
    TFontDesc SavedEditFieldFont;
    // The form's font-holder labels (design values).
    TFontDesc DefDEScreenFont;
    TFontDesc DEScreenFont;
    TFontDesc EditFont;
    TFontDesc Mode132ScreenFont;
    TFontDesc ToolBarBtnFontLabel;  // the run-time toolbar buttons' font
    TFontDesc CursorBtnFont;        // the caption font of the caret's button ([Fonts] CursorBtn)

    bool DEColorByAttributes = true;  // [Keys] DEColorType = "Attributes"
    int EditFieldCharWidth = 0;       // width of "W" in EditFieldFont
    TColor EditFieldHilite = 0x95FFFF;
    TColor EditFieldNormal = clSilver;
    bool Edit3dBorders = true;
    TColor DEFormColor = clSilver;
    TColor DEBtnColor = clSilver;
    TColor DEBtnFontColor = clBlack;
    TColor DEPanelBevelTopColor = clBtnHighlight;
    TColor DEPanelBevelBottomColor = clBtnShadow;
    int PanelBevelWidth = 1;
    TColor CursorBtnColor = clNavy;
    TColor LookupPanelColor = clSilver;
    bool UseSubWindows = false;
    bool InvisibleBackGroundImage = false;
    // The size of one tile of the background picture (0 while none is loaded); the picture itself,
    // tiled 2 x 2, is the painter's BackgroundBitmap (de_paint.h).
    int BackgroundTileWidth = 0;
    int BackgroundTileHeight = 0;
};
extern TDEAppearance DEAppearance;

// The design fonts of the form's labels; the class tables hold 0 and the default font until loaded.
void ResetDEAppearance();

// The attribute class (0..15) of an extended-attribute byte: Blink 8, Bold 4, Inverse 2, Underline 1.
int AttributeClassOf(unsigned char xattrib);
// The class of a cell in the current mode: its attribute class, or its colour byte without bit 7.
int ColourClassOf(unsigned char attrib, unsigned char xattrib);
// The default background and text colours of attribute class k (0..15).
TColor DefaultAttribBackground(int k);
TColor DefaultAttribText(int k);

// The installed font that stands for a font record: the classic faces through their metric twins, the
// terminal ("Term", or any OEM-charset font) through the program's terminal font.
QFont DEQFont(const TFontDesc& font);
// The installed family a face name maps to.
QString DEFontFamilyFor(const TFontDesc& font);

// The loads and saves of the colour classes (main configuration file, second file, screen-size files).
void GetAttributeColors();
void GetAttribFont(int n, TFontDesc& font);
void SaveAttribFont(int n);
void SaveAttributeColors();
void GetColorBasedInfo();
void SaveColorBasedInfo();
// Colour class c's font (0..127) from [ColorBasedFonts] DEColorBased<c>Font of the second configuration
// file (a missing or malformed text leaves the font as it is), and written back there from AttribFonts.
void GetColorBasedFont(int c, TFontDesc& font);
void SaveColorBasedFont(int c);
// The colour set of a screen size; false, leaving every colour and font as it was, when the size's file
// is missing (so a switch never replaces the user's colours with built-in defaults).
bool GetAttributeColorsSmallScreen();
bool GetAttributeColorsLargeScreen();
void SaveAttributeColorsSmallScreen();
void SaveAttributeColorsLargeScreen();

// The colour of field n's control (1-based in InputFields.Bevels) when it has the focus and when it has
// not: the configured colours, or a family's field-mark colours.
TColor HiliteColorForBevel(int n);
TColor NormalColorForBevel(int n);

// The background picture (the painter's BackgroundBitmap). An empty name takes the picture the style sheet's
// first "background:" line names under runfiles\backgrounds. Cells stay opaque (InvisibleBackGroundImage on)
// unless a picture of non-zero size was loaded; false when none was.
bool LoadBackgroundImage(const std::string& fileName);
// The picture the first "background:" line of a style sheet names (url(backgrounds/NAME)): the full path
// of runfiles\backgrounds\NAME in the application folder; empty when the sheet cannot be read or its
// first such line names none.
std::string BackgroundPictureOfStyleSheet(const std::string& styleSheetPath);
