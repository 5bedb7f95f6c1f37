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

}  // namespace

std::string BuildScreenDumpText()
{
    const int rows = std::clamp(Screen.ScreenRows, 0, MaxScreenRows);
    const int cols = std::clamp(Screen.ScreenCols, 1, MaxScreenCols);
    std::string text;
    for (int r = 1; r <= rows; ++r) {
        // L is the first column of the trailing run of equal attributes.
        int last = cols;
        while (last > 1 && Screen.CurrScreenXAttribs(r, last) == Screen.CurrScreenXAttribs(r, last - 1))
            --last;
        if (r > 1) text += "\r\n";
        text += "{##R" + std::to_string(r) + (r < 10 ? ", " : ",") + "1, 80}";
        text.append(reinterpret_cast<const char*>(Screen.CurrScreenChars.Row(r)), cols);
        for (int c = 1; c <= last; ++c)
            text += AttributeDigit(Screen.CurrScreenXAttribs(r, c));
    }
    return text;
}

void CopyScreenDumpToClipboard()
{
    std::string text = BuildScreenDumpText();
    // Cells the host never wrote hold 0; they show as blanks and must not end the clipboard text early.
    std::replace(text.begin(), text.end(), '\0', ' ');
    pf::Application().SetClipboardText(pf::FromCp437(text));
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
