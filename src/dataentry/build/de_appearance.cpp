/*
 * Keeps the colours and fonts in which host screen cells and edit fields are drawn, and loads and
 * saves them through ini files. Two schemes, by attribute class and by colour code, fill the same
 * arrays in DEAppearance, so the last load decides what an index means, and ColourClassOf must run
 * with the DEColorByAttributes setting that matches it. The small and large screen sets are
 * separate files that replace the attribute scheme's values in memory. On top of these, single
 * fields can get a family's special colour from marks on the current screen. The background
 * picture is found through the menu style sheet and kept as a tiled bitmap for the painting code.
 */
#include "dataentry/build/de_appearance.h"

#include "dataentry/build/de_paint.h"
#include "navigation/menu_template_style.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/ini/ini_file.h"
#include "platform/text/strings.h"
#include "services/app_type.h"
#include "services/config_files.h"
#include "services/logging.h"
#include "services/records/current_screen.h"
#include "services/records/families.h"
#include "services/records/input_fields.h"

#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>

#include <string>

TDEAppearance DEAppearance;

namespace {

struct TClassDefault
{
    TColor Background, Text;
};
// Indexed by the result of AttributeClassOf. The second eight entries repeat the first eight, so
// the screen bit worth 8 there changes no default colour.
constexpr TClassDefault AttribDefaults[AttributeClassCount] = {
    {clSilver, clNavy}, {clSilver, clNavy}, {clSilver, clBlue}, {clSilver, clBlack},
    {clSilver, clBlue}, {clSilver, clNavy}, {clNavy, clWhite},  {clWhite, clBlue},
    {clSilver, clNavy}, {clSilver, clNavy}, {clSilver, clBlue}, {clSilver, clBlack},
    {clSilver, clBlue}, {clSilver, clNavy}, {clNavy, clWhite},  {clWhite, clBlue},
};

TFontDesc DesignFont(const char* name, int height, bool bold, TColor colour, int charset = 1)
{
    TFontDesc f;
    f.Name = name;
    f.Height = height;
    f.Bold = bold;
    f.Color = static_cast<int>(colour);
    f.Charset = charset;
    return f;
}

std::string N(int n)
{
    return std::to_string(n);
}

// An ini entry holds the colour as a signed integer. WriteColour makes the matching cast, so the
// two must change together.
TColor ReadColour(const pf::TIniFile& ini, const std::string& section, const std::string& key, TColor def)
{
    return static_cast<TColor>(ini.ReadInteger(section, key, static_cast<int>(def)));
}

void WriteColour(pf::TIniFile& ini, const std::string& section, const std::string& key, TColor value)
{
    ini.WriteInteger(section, key, static_cast<int>(value));
}

// Shared by all three loads. The bevels come from the main configuration even when the colours
// were read from the second configuration or a screen size file.
void ReadBevelSettings()
{
    auto& a = DEAppearance;
    a.DEPanelBevelTopColor = ReadColour(ConfigIni(), "Colors", "DEPanelBevelTopColor", clBtnHighlight);
    a.DEPanelBevelBottomColor = ReadColour(ConfigIni(), "Colors", "DEPanelBevelBottomColor", clBtnShadow);
    a.PanelBevelWidth = ConfigIni().ReadInteger("Borders", "PanelBevelWidth", 1);
}

std::string ScreenSizeFile(const char* name)
{
    return pf::AppDir() + "\\runfiles\\" + name;
}

// Replaces the values in memory only; the main configuration is read but not written. A missing
// file returns false before anything has changed, so the current appearance stays as it was.
bool LoadScreenSizeSet(const std::string& fileName)
{
    if (!pf::FileExists(fileName)) return false;
    auto& a = DEAppearance;
    const pf::TIniFile ini(fileName);
    for (int n = 1; n <= AttributeClassCount; ++n) {
        // Colour keys count from 1 and font keys from 0: class 0 has Color1_BG and Color1_FG but
        // DE0Font. The loads and saves of the attribute scheme all keep this offset, and existing
        // files depend on it.
        a.AttribColors[n - 1] =
            ReadColour(ini, "Keys", "Color" + N(n) + "_BG", DefaultAttribBackground(n - 1));
        a.AttribTextColors[n - 1] = ReadColour(ini, "Keys", "Color" + N(n) + "_FG", DefaultAttribText(n - 1));
    }
    for (int k = 0; k < AttributeClassCount; ++k)
        StrToFont(ini.ReadString("Fonts", "DE" + N(k) + "Font", ""), a.AttribFonts[k]);
    const std::string edit = ConfigIni().ReadString("Fonts", "EditField", "");
    if (edit.empty())
        a.EditFieldFont = a.EditFont;
    else
        StrToFont(edit, a.EditFieldFont);
    ReadBevelSettings();
    return true;
}

void SaveScreenSizeSet(const std::string& fileName)
{
    const auto& a = DEAppearance;
    pf::TIniFile ini(fileName);
    for (int k = 0; k < AttributeClassCount; ++k)
        ini.WriteString("Fonts", "DE" + N(k) + "Font", FontToStr(a.AttribFonts[k]));
    ini.WriteString("Fonts", "EditField", FontToStr(a.EditFieldFont));
    for (int n = 1; n <= AttributeClassCount; ++n) {
        WriteColour(ini, "Keys", "Color" + N(n) + "_BG", a.AttribColors[n - 1]);
        WriteColour(ini, "Keys", "Color" + N(n) + "_FG", a.AttribTextColors[n - 1]);
    }
}

}  // namespace

// Assigning a fresh record first drops every loaded value, so the class colours and fonts hold
// only the record's own defaults until one of the loads runs. The negative heights are character
// heights, which DEQFont turns directly into pixels.
void ResetDEAppearance()
{
    DEAppearance = TDEAppearance{};
    auto& a = DEAppearance;
    a.DefDEScreenFont = DesignFont("Courier New", -16, true, clNavy);
    a.DEScreenFont = a.DefDEScreenFont;
    a.EditFont = DesignFont("Courier New", -15, true, clNavy);
    a.Mode132ScreenFont = DesignFont("Arial Narrow", -15, false, clBlack);
    a.ToolBarBtnFontLabel = DesignFont("MS Sans Serif", -13, false, clBlack);
    a.CursorBtnFont = DesignFont("Courier New", -15, true, clWhite);
}

// Packs four separate bits of the extended attribute into a class from 0 to 15: bit 1 counts 8,
// bit 4 counts 4, bit 2 counts 2 and bit 16 counts 1. For x = 18 (16 + 2) the class is 2 + 1 = 3.
// Other bits are ignored, so different attribute bytes can share a class.
int AttributeClassOf(unsigned char x)
{
    return ((x & 1) ? 8 : 0) + ((x & 4) ? 4 : 0) + ((x & 2) ? 2 : 0) + ((x & 16) ? 1 : 0);
}

// By attributes only xattrib counts, otherwise only attrib, whose top bit is masked off to give 0
// to 127. Both results index the same colour and font arrays.
int ColourClassOf(unsigned char attrib, unsigned char xattrib)
{
    return DEAppearance.DEColorByAttributes ? AttributeClassOf(xattrib) : (attrib & 127);
}

// An index outside the table gives silver here and navy in DefaultAttribText, the same pair
// GetColorBasedInfo uses for missing entries.
TColor DefaultAttribBackground(int k)
{
    return k >= 0 && k < AttributeClassCount ? AttribDefaults[k].Background : clSilver;
}

TColor DefaultAttribText(int k)
{
    return k >= 0 && k < AttributeClassCount ? AttribDefaults[k].Text : clNavy;
}

// The OEM test comes first, so a font with charset 255 gets the terminal face whatever its name
// is. Names are compared without regard to case, and one that is not in the twin table is returned
// unchanged.
QString DEFontFamilyFor(const TFontDesc& font)
{
    const QString name = QString::fromStdString(font.Name);
    // The terminal font stands for the OEM faces; a missing one falls back to a fixed face below.
    if (font.Charset == 255 || name.compare("Term", Qt::CaseInsensitive) == 0 ||
        name.compare("Terminal", Qt::CaseInsensitive) == 0) {
        if (QFontDatabase::hasFamily("QL80")) return "QL80";
        return "Liberation Mono";
    }
    struct TTwin
    {
        const char* Face;
        const char* Installed;
    };
    static constexpr TTwin Twins[] = {
        {"Courier New", "Liberation Mono"},   {"Courier", "Liberation Mono"},
        {"Arial", "Liberation Sans"},         {"Arial Narrow", "Liberation Sans Narrow"},
        {"MS Sans Serif", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
    };
    for (const TTwin& t : Twins)
        if (name.compare(t.Face, Qt::CaseInsensitive) == 0) {
            const QString twin = t.Installed;
            if (QFontDatabase::hasFamily(twin)) return twin;
            // Arial Narrow's twin is not always installed: the wide face keeps its metrics class.
            return twin.startsWith("Liberation Sans") ? QString("Liberation Sans") : twin;
        }
    return name;
}

QFont DEQFont(const TFontDesc& font)
{
    QFont f(DEFontFamilyFor(font));
    // A negative height is the character height without internal leading, which is what a pixel size
    // is; a positive one is the cell height, of which the character takes about 7/8.
    const int pixels = font.Height < 0 ? -font.Height : font.Height * 7 / 8;
    f.setPixelSize(pixels > 0 ? pixels : 12);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    if (font.Pitch == 2) f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(font.Pitch == 2);
    return f;
}

// Reading can also write: when the single key is empty, the font is put together from the older
// keys and stored, so the next call finds it. The index is not checked here, unlike in
// SaveAttribFont.
void GetAttribFont(int n, TFontDesc& font)
{
    auto& ini = ConfigIni();
    std::string s = ini.ReadString("Fonts", "DE" + N(n) + "Font", "");
    if (s.empty()) {
        // Older files keep the font as separate keys: converted once into the single key.
        TFontDesc t = DEAppearance.DefDEScreenFont;
        const std::string k = "DEFont" + N(n);
        t.Name = ini.ReadString("Fonts", k, t.Name);
        t.SetSize(ini.ReadInteger("Fonts", k + "Size", t.Size()));
        // Read after the size and with the height now in t as its default, so a stored Height
        // entry has the last word and a missing one leaves the height as it stands.
        t.Height = ini.ReadInteger("Fonts", k + "Height", t.Height);
        t.Color = ini.ReadInteger("Fonts", k + "Color", t.Color);
        // The style flags do not fall back to the default font: a missing key means off, even
        // though DefDEScreenFont is bold, and only the exact text "True" switches one on.
        t.Bold = ini.ReadString("Fonts", k + "Bold", "False") == "True";
        t.Italic = ini.ReadString("Fonts", k + "Italic", "False") == "True";
        t.Underline = ini.ReadString("Fonts", k + "Underline", "False") == "True";
        t.StrikeOut = ini.ReadString("Fonts", k + "Strikeout", "False") == "True";
        s = FontToStr(t);
        ini.WriteString("Fonts", "DE" + N(n) + "Font", s);
    }
    StrToFont(s, font);
}

// Fills only the first AttributeClassCount entries; entries above them keep what an earlier
// colour-based load put there.
void GetAttributeColors()
{
    auto& a = DEAppearance;
    for (int n = 1; n <= AttributeClassCount; ++n) {
        a.AttribColors[n - 1] =
            ReadColour(ConfigIni(), "Keys", "Color" + N(n) + "_BG", DefaultAttribBackground(n - 1));
        a.AttribTextColors[n - 1] =
            ReadColour(ConfigIni(), "Keys", "Color" + N(n) + "_FG", DefaultAttribText(n - 1));
    }
    for (int k = 0; k < AttributeClassCount; ++k)
        GetAttribFont(k, a.AttribFonts[k]);
    ReadBevelSettings();
}

void SaveAttribFont(int n)
{
    if (n < 0 || n >= AttributeClassCount) return;
    ConfigIni().WriteString("Fonts", "DE" + N(n) + "Font", FontToStr(DEAppearance.AttribFonts[n]));
}

void SaveAttributeColors()
{
    for (int k = 0; k < AttributeClassCount; ++k)
        SaveAttribFont(k);
    for (int n = 1; n <= AttributeClassCount; ++n) {
        WriteColour(ConfigIni(), "Keys", "Color" + N(n) + "_BG", DEAppearance.AttribColors[n - 1]);
        WriteColour(ConfigIni(), "Keys", "Color" + N(n) + "_FG", DEAppearance.AttribTextColors[n - 1]);
    }
}

// Here the colour keys count from 0 like the fonts, so code 5 reads Color5_BG, where the attribute
// scheme would read Color6_BG for index 5.
void GetColorBasedInfo()
{
    auto& a = DEAppearance;
    const auto& ini = SecondConfigIni();
    for (int c = 0; c < ColourClassCount; ++c) {
        a.AttribColors[c] = ReadColour(ini, "Colors", "Color" + N(c) + "_BG", clSilver);
        a.AttribTextColors[c] = ReadColour(ini, "Colors", "Color" + N(c) + "_FG", clNavy);
    }
    for (int c = 0; c < ColourClassCount; ++c)
        GetColorBasedFont(c, a.AttribFonts[c]);
    ReadBevelSettings();
}

// An index out of range leaves the caller's font untouched.
void GetColorBasedFont(int c, TFontDesc& font)
{
    if (c < 0 || c >= ColourClassCount) return;
    StrToFont(SecondConfigIni().ReadString("ColorBasedFonts", "DEColorBased" + N(c) + "Font", ""), font);
}

void SaveColorBasedFont(int c)
{
    if (c < 0 || c >= ColourClassCount) return;
    SecondConfigIni().WriteString("ColorBasedFonts", "DEColorBased" + N(c) + "Font",
                                  FontToStr(DEAppearance.AttribFonts[c]));
}

// Writes whatever the shared arrays hold, so it must run while the colour-based set is the loaded
// one; otherwise attribute class values would land in the second configuration.
void SaveColorBasedInfo()
{
    const auto& a = DEAppearance;
    auto& ini = SecondConfigIni();
    for (int c = 0; c < ColourClassCount; ++c) {
        SaveColorBasedFont(c);
        WriteColour(ini, "Colors", "Color" + N(c) + "_BG", a.AttribColors[c]);
        WriteColour(ini, "Colors", "Color" + N(c) + "_FG", a.AttribTextColors[c]);
    }
}

// False means the size has no saved file yet and nothing was loaded.
bool GetAttributeColorsSmallScreen()
{
    return LoadScreenSizeSet(ScreenSizeFile("SmallScreenFonts.ini"));
}

bool GetAttributeColorsLargeScreen()
{
    return LoadScreenSizeSet(ScreenSizeFile("LargeScreenFonts.ini"));
}

void SaveAttributeColorsSmallScreen()
{
    SaveScreenSizeSet(ScreenSizeFile("SmallScreenFonts.ini"));
}

void SaveAttributeColorsLargeScreen()
{
    SaveScreenSizeSet(ScreenSizeFile("LargeScreenFonts.ini"));
}

namespace {

// The colour of a field by the family's marks, starting from the configured colour.
TColor FieldColour(int n, TColor base, bool hilite)
{
    if (n < 1 || n > MaxBevels) return base;
    const tBevels& b = InputFields.Bevels[n];
    if (Families.KelmarSwitch) {
        // The mark stands in the cell just after the field: column 10 with length 5 covers 10 to
        // 14, and the mark is read at 15. A field that ends at the last column has no such cell,
        // and the test below keeps the read inside the row.
        const int behind = b.Col + b.Len;
        if (behind >= Screen.ScreenCols) return base;
        // Each case returns, so with KelmarSwitch on the Norbreck test below is not reached. These
        // mark colours are the same for the highlighted and the normal field.
        switch (Screen.CurrScreenChars(b.Row, behind)) {
        case '!': return static_cast<TColor>(FamilySettings.ExclPointFieldColor);
        case '*': return static_cast<TColor>(FamilySettings.asteriskFieldColor);
        default: return base;
        }
    }
    if (Families.NorbreckSwitch && Screen.CurrScreenXAttribs(b.Row, b.Col) == 18) {
        // Without [Colors] useMultipleEditFieldColors the two special colours are 0.
        if (!Families.useMultipleEditFieldColors) return 0;
        return static_cast<TColor>(hilite ? FamilySettings.specialhiliteColor1
                                          : FamilySettings.specialEditColor1);
    }
    return base;
}

void LogBackground(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

}  // namespace

TColor HiliteColorForBevel(int n)
{
    return FieldColour(n, DEAppearance.EditFieldHilite, true);
}

TColor NormalColorForBevel(int n)
{
    return FieldColour(n, DEAppearance.EditFieldNormal, false);
}

// Reads the sheet line by line up to the first "background:". A property such as
// "background-image:" does not contain that text and is passed over. An empty result means that no
// usable picture was found.
std::string BackgroundPictureOfStyleSheet(const std::string& styleSheetPath)
{
    QFile sheet(QString::fromStdString(pf::ResolveName(styleSheetPath)));
    if (!sheet.open(QIODevice::ReadOnly)) return {};
    while (!sheet.atEnd()) {
        const QByteArray raw = sheet.readLine();
        const std::string line(raw.constData(), static_cast<size_t>(raw.size()));
        if (line.find("background:") == std::string::npos) continue;
        // The first line with "background:" decides, whether it names a picture or not.
        const size_t at = line.find("backgrounds/");
        if (at == std::string::npos) return {};
        // 12 is the length of "backgrounds/". From url(backgrounds/blue.jpg) the name is cut as
        // blue.jpg, up to the closing bracket.
        const size_t from = at + 12;
        const size_t close = line.find(')', from);
        if (close == std::string::npos) return {};
        const std::string name = line.substr(from, close - from);
        // The name stays a file of the backgrounds folder: no folder part, nothing that climbs out of it.
        if (name.empty() || name.find_first_of("/\\:") != std::string::npos ||
            name.find("..") != std::string::npos) {
            LogBackground("LoadBackgroundImage-BadName:" + name);
            return {};
        }
        return pf::AppDir() + "\\runfiles\\backgrounds\\" + name;
    }
    return {};
}

bool LoadBackgroundImage(const std::string& fileName)
{
    auto& a = DEAppearance;
    const bool kept = a.InvisibleBackGroundImage;
    // Hidden while loading, and each failing return leaves it hidden. Only a complete load puts
    // the earlier value back, so loading alone does not reveal an image that was switched off.
    a.InvisibleBackGroundImage = true;
    std::string name = fileName;
    if (name.empty()) {
        const std::string sheet = MenuTemplateStyleSheetName();
        if (!sheet.empty()) name = BackgroundPictureOfStyleSheet(pf::AppDir() + "\\runfiles\\" + sheet);
    }
    // Returning before the reset below keeps the previous bitmap and tile size in place; a picture
    // that cannot be decoded leaves them empty and zero instead.
    if (name.empty() || !pf::FileExists(name)) return false;
    DEPaint.BackgroundBitmap = QImage();
    a.BackgroundTileWidth = 0;
    a.BackgroundTileHeight = 0;
    QImageReader reader(QString::fromStdString(pf::ResolveName(name)), "jpeg");
    const QImage picture = reader.read();
    if (picture.isNull()) {
        LogBackground("LoadBackgroundImage-Error:" + name + ":" + reader.errorString().toStdString());
        return false;
    }
    const int w = picture.width(), h = picture.height();
    // The tile size is that of one picture, not of the doubled bitmap built below.
    a.BackgroundTileWidth = w;
    a.BackgroundTileHeight = h;
    if (w <= 0 || h <= 0) return false;
    // Four copies in a two by two block: a 100 x 50 picture gives 200 x 100. Any area of one
    // picture's size that starts inside the first copy then lies wholly within the bitmap, with no
    // wrapping at the edges.
    QImage tiled(2 * w, 2 * h, QImage::Format_RGB32);
    QPainter painter(&tiled);
    for (const QPoint& at : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
        painter.drawImage(at, picture);
    // The painter has to let go of the image before it is moved away.
    painter.end();
    DEPaint.BackgroundBitmap = std::move(tiled);
    a.InvisibleBackGroundImage = kept;
    return true;
}
