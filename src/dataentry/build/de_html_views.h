#pragma once
// The data-entry form's HTML views: the menu sub-window MenuSWpanel with its view SWHTML, the page over a
// screen rectangle EmbeddedPanel / EmbedHTML, the menu page behind the screen BackgroundHTMLViewer and the
// header view TopViewer above it. They are made with the form on first use; their link clicks, submits
// and control clicks run the link grammar (navigation/html_view_binding.h) with the data-entry rules.
//
// Pages written from host text (the list-form and HTML menu sub-windows) are host pages for the grammar:
// their send links and submits reach the host, nothing on them runs or opens a file.
#include <QPointer>
#include <QRect>

#include <string>

class QAction;
class QWidget;
namespace pf {
class THtmlView;
class TTimer;
}

struct TDEHtmlViews
{
    QPointer<QWidget> MenuSWpanel;
    QPointer<pf::THtmlView> SWHTML;
    QPointer<QWidget> EmbeddedPanel;
    QPointer<pf::THtmlView> EmbedHTML;
    QPointer<pf::THtmlView> BackgroundHTMLViewer;  // fills DEPanel1 when used
    QPointer<pf::THtmlView> TopViewer;             // along DEPanel1's top when used
    QPointer<QAction> BackgroundMenu1;             // "Background Menu", checked while the background shows
    // The header and footer views fill the form's HeaderPanel and FooterPanel (null where the form has
    // none); the strip menus fill their own panels, placed on a display panel when shown.
    QPointer<pf::THtmlView> HTMLheader;
    QPointer<pf::THtmlView> HTMLFooter;
    QPointer<QWidget> StripMenuPanel1;
    QPointer<pf::THtmlView> HTMLStripMenu1;
    QPointer<QWidget> StripMenuPanel2;
    QPointer<pf::THtmlView> HTMLStripMenu2;
};
// The views of the data-entry form, made on first use; null while there is no form.
TDEHtmlViews* DEHtmlViews();
void ResetDEHtmlViewsForTests();

// The form's pixels of a host rectangle: row and column 1-based, width in columns, height in rows; false
// (logged) when the numbers give no rectangle on the form.
bool DEScreenRectangle(int row, int col, int width, int height, QRect& rect);

// The strip-menu, header and footer views as the button rebuild shows them: the daily strip menu page on
// display panel 2 over rows 17 and 18 with the radio button of row 20's highlighted period checked; the
// one-line strip menu page of screen row `row` from column start to end on panel 1; the header page at
// the top of the form and the footer page below panel 1. A page that is missing is logged and its panel
// stays hidden.
void DEShowDailyStripMenu(const std::string& fileName);
void DEShowStripMenu1(const std::string& fileName, int row, int start, int end);
void DEHideStripMenuPanel(int n);
void DEShowHeaderPage(const std::string& fileName);
void DEShowFooterPage(const std::string& fileName);

// TDataEntryForm.CheckTopViewer: shows or refreshes the header view above the screen.
void DECheckTopViewer();

// The background view: enabled or disabled; placed on display panel n aligned to its client area with its
// page options (meta refresh, no border, no link underline, links active when hovered), BackgroundMenu1
// checked and the view behind everything; a page loaded into it (false when the file is missing). Once
// the page is in, a page with a value in its "ActiveControl" control starts the ActiveControlTimer.
void DESetBackgroundViewerEnabled(bool enabled);
void DEShowBackgroundViewerOnPanel(int panel);
bool DELoadBackgroundViewerFile(const std::string& fileName);
// The page shown in the background view holds a control of that name (as last listed: the answer for a
// page still loading is the one before it).
bool DEBackgroundPageHasElement(const std::string& name);
// The form's ActiveControlTimer is started; one tick of it (TDataEntryForm.ActiveControlTimerTimer).
void DEEnableActiveControlTimer();
void DEActiveControlTimerTimer();
pf::TTimer* DEActiveControlTimer();

// MenuSWpanel at this place on the form (with or without its outer bevel); a page loaded into SWHTML
// (TDataEntryForm.LoadFile), or the outline page of the menu just found; brought to the front; SWHTML
// made the form's active control.
void DEShowMenuSWpanel(int left, int top, int width, int height, bool outerBevel);
void DELoadMenuSWpanelFile(const std::string& fileName);
void DELoadMenuSWpanelOutlinePage();
void DEBringMenuSWpanelToFront();
void DEActivateSWHTML();

// TDataEntryForm.BuildMenuSubWindow and ReceiveMenuSubWindow over a tunnel text: false (logged, nothing
// shown) when the text's numbers are not numbers, the template cannot be read or the page not written.
bool DEBuildMenuSubWindowFrom(const std::string& tunnelText);
bool DEReceiveMenuSubWindowFrom(std::string tunnelText);
// The place of an HTML sub-window from the host: "row^column^width^height^" before its "<html>" (one or
// two digits for the row), else row 4, column 25, 55 wide and 15 high; characters before the first digit
// or blank are blanked in the text. The position of "<html>" (or "<HTML>"), npos when there is none.
std::size_t DEReceivedSubWindowPlace(std::string& text, int& row, int& col, int& width, int& height);

// TDataEntryForm.ShowMenuInDEform(file): a menu page in the background view behind an emptied form.
void DEShowMenuInDEformFile(const std::string& fileName);

// TDataEntryForm.DataEntryBackgroundImageOn / Off: DEPanel1 over the form's whole client area and back.
void DataEntryBackgroundImageOn();
void DataEntryBackgroundImageOff();
// TDataEntryForm.BackgroundMenu1Click: the background view shown or hidden, the page not reloaded.
void DEBackgroundMenu1Click();
// TDataEntryForm.Template1Click .. Template3Click: template set n (1..3) applied.
void DETemplateClick(int n);
