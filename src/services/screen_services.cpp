#include "services/screen_services.h"

#include "platform/app/application.h"
#include "platform/app/window_link.h"
#include "platform/text/qt_text.h"
#include "services/records/current_screen.h"
#include "services/records/input_fields.h"

#include <algorithm>

void SignalRestartSplash()
{
    const pf::TWindowRef restarter = pf::FindTopLevelWindow(QStringLiteral("Restartsplash"));
    if (!restarter.IsNull()) pf::PostWindowMessage(restarter, RestartSplashMessage, 0, 0);
}

namespace {

char AttributeDigit(unsigned char xattr)
{
    int v = 0;
    if (xattr & XAttrUnderline) v += 1;
    if (xattr & XAttrInverse) v += 2;
    if (xattr & XAttrBold) v += 4;
    if (xattr & XAttrBlink) v += 8;
    return "0123456789ABCDEF"[v];
}

// One row of the dump: its marker, its cells and the attribute digits up to the trailing run.
std::string ScreenDumpRow(int r, int cols)
{
    // L is the first column of the trailing run of equal attributes.
    int last = cols;
    while (last > 1 && Screen.CurrScreenXAttribs(r, last) == Screen.CurrScreenXAttribs(r, last - 1))
        --last;
    std::string text = "{##R" + std::to_string(r) + (r < 10 ? ", " : ",") + "1, 80}";
    text.append(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(r)), cols);
    for (int c = 1; c <= last; ++c)
        text += AttributeDigit(Screen.CurrScreenXAttribs(r, c));
    return text;
}

int DumpRows()
{
    return std::clamp(Screen.ScreenRows, 0, MaxScreenRows);
}

int DumpCols()
{
    return std::clamp(Screen.ScreenCols, 1, MaxScreenCols);
}

}  // namespace

std::string BuildScreenDumpText()
{
    std::string text;
    for (int r = 1; r <= DumpRows(); ++r) {
        if (r > 1) text += "\r\n";
        text += ScreenDumpRow(r, DumpCols());
    }
    return text;
}

void CopyScreenDumpToClipboard()
{
    // Each row's cells are screen characters (code page 437, where CR and LF are glyphs); only the breaks
    // between the rows are line ends.
    QString text;
    for (int r = 1; r <= DumpRows(); ++r) {
        std::string row = ScreenDumpRow(r, DumpCols());
        // Cells the host never wrote hold 0; they show as blanks and must not end the clipboard text early.
        std::replace(row.begin(), row.end(), '\0', ' ');
        if (r > 1) text += QStringLiteral("\r\n");
        text += pf::FromCp437(row);
    }
    pf::Application().SetClipboardText(text);
}

int FieldIndexAtOrAfter(int row, int column)
{
    const int count = std::clamp(InputFields.BevelCount, 0, MaxBevels);
    for (int i = 1; i <= count; ++i) {
        const tBevels& b = InputFields.Bevels[i];
        if (b.Row == row && column >= b.Col && column <= b.Col + b.Len) return i;
    }
    return 0;
}
