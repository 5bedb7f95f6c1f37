/*
 * Splits terminal row 1 at its first and last double blank; PutRow1inTitleBar then shows the
 * middle part, padded by Row1Caption from measured font widths, as window title and the right part
 * in a status panel.
 */
#include "navigation/title_row.h"

#include "dataentry/build/de_update_display.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/gui_form.h"
#include "services/records/current_screen.h"
#include "session/session_terminal.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

TTitleRowParts SplitTitleRow(const std::string& row, int cols)
{
    std::string t = row.substr(0, std::min<std::size_t>(row.size(), static_cast<std::size_t>(std::max(cols, 0))));
    // Blanked before the search, so box characters and NULs can form the double blanks that part
    // the row.
    for (char& c : t)
        if (static_cast<unsigned char>(c) > 175 || c == '\0') c = ' ';
    TTitleRowParts parts;
    const std::size_t first = t.find("  ");
    if (first == std::string::npos) {
        parts.Right = pf::Trim(t);
        return parts;
    }
    // "A  B  C" gives first 1 and last 4, hence A, B and C; with a single gap the middle trims to
    // empty.
    const std::size_t last = t.rfind("  ");
    parts.Left = pf::Trim(t.substr(0, first));
    parts.Middle = pf::Trim(t.substr(first, last - first));
    parts.Right = pf::Trim(t.substr(last));
    return parts;
}

std::string Row1Caption(const std::string& middle, int windowWidth,
                        const std::function<int(const std::string&)>& textWidth)
{
    const TTitleBarMetrics& m = TitleBarMetrics;
    // Averaged over 80 blanks to keep fractions of a pixel; at least 1, so the divisions below
    // never meet zero.
    const double blankWidth = std::max(1, textWidth(std::string(80, ' '))) / 80.0;
    const std::string pad(static_cast<std::size_t>(std::max(0.0, (3 * m.CaptionButtonWidth - m.SmallIconWidth) / blankWidth)), ' ');
    const int room = windowWidth - 4 * m.CaptionButtonWidth - m.FrameWidth - 4 - textWidth(pad + middle) - 1;
    // Room 400 with 4-pixel blanks gives 75: 37 before, 38 after; negative room gives none.
    const int n = std::max(0, static_cast<int>(room * 0.75 / blankWidth));
    const int before = n / 2;
    return pad + std::string(before, ' ') + middle + std::string(n - before, ' ');
}

void TGUIform::PutRow1inTitleBar()
{
    const TTitleRowParts parts = SplitTitleRow(TerminalRowText(1), CurrScreenColsInUse());
    const QFontMetrics metrics(TitleBarCaptionFont());
    const std::string caption = Row1Caption(parts.Middle, width(), [&metrics](const std::string& s) {
        return metrics.horizontalAdvance(pf::FromCp437(s));
    });
    setWindowTitle(pf::FromCp437(caption));
    if (StatusBarPanel3) StatusBarPanel3->setText(pf::FromCp437(parts.Right));
}
