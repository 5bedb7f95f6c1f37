/*
 * Creates the HTML views of the data-entry form on first demand and loads, places, shows and hides
 * them: menu sub-window, embedded page, background, header, footer and strip menus. Callers reach
 * them through DEHtmlViews, which returns null without a form, so a request is then dropped. Pages
 * go through LoadPage, and AfterLoad lists the controls of a finished page for later questions.
 * Pages written from host text are remembered by name, and clicks and sounds are judged by that
 * mark. DEFormState carries the pending click and pending close between clicks, loads and the rest
 * of the program.
 */
#include "dataentry/build/de_html_views.h"

#include "dataentry/build/data_entry_form.h"
#include "dataentry/build/de_field_controls.h"
#include "dataentry/build/de_handoff_services.h"
#include "dataentry/build/de_idle_services.h"
#include "dataentry/build/de_panel.h"
#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_cell_maps.h"
#include "dataentry/build/de_paint.h"
#include "dataentry/build/de_paint_neighbours.h"
#include "dataentry/build/de_page_sounds.h"
#include "dataentry/build/de_selection.h"
#include "dataentry/build/de_strip_menus.h"
#include "dataentry/input/de_input_services.h"
#include "hostcmd/host_messages.h"
#include "hostcmd/mq_key_input.h"
#include "navigation/html_templates.h"
#include "navigation/html_view_binding.h"
#include "navigation/nav_handoff_services.h"
#include "navigation/page_includes.h"
#include "platform/app/timer.h"
#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "platform/html/html_page_text.h"
#include "platform/html/html_view.h"
#include "platform/text/strings.h"
#include "screen/finder_settings.h"
#include "services/app_type.h"
#include "services/controls/gradient_panel.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/not_yet_built.h"
#include "services/records/de_layout.h"
#include "services/records/families.h"
#include "services/records/current_screen.h"
#include "services/records/input_fields.h"
#include "services/screen_templates.h"
#include "services/text_files.h"
#include "session/data_arrival.h"
#include "session/trigger_settings.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// More items than this in a host message are logged and the rest is left out of the page.
constexpr int MaxMenuSubWindowItems = 800;
constexpr const char* SubWindowTemplate = "\\runfiles\\DEMSWtemplate.htm";
constexpr const char* SubWindowPage = "\\runfiles\\menuSubWindow.htm";

// Keeps a view over its panel: the whole client area, or a strip of fixed height along its top.
class TAlignToPanel : public QObject
{
public:
    static constexpr const char* Name = "AlignToPanel";
    // The object is a child of the view it places, so it goes when the view goes and needs no
    // owner of its own.
    TAlignToPanel(QWidget* view, int topHeight) : QObject(view), view_(view), topHeight_(topHeight)
    {
        setObjectName(Name);
    }
    // The view's own, when it has one (the class has no meta-object of its own, so it is found by name).
    static TAlignToPanel* Of(QWidget* view)
    {
        // The cast holds because this name is given only in the constructor above; the search
        // stays among direct children so that a filter further down the tree is not picked up.
        return static_cast<TAlignToPanel*>(view->findChild<QObject*>(Name, Qt::FindDirectChildrenOnly));
    }
    void SetTopHeight(int h)
    {
        topHeight_ = h;
        Apply();
    }
    void Apply()
    {
        QWidget* panel = view_->parentWidget();
        if (!panel) return;
        view_->setGeometry(0, 0, panel->width(), topHeight_ < 0 ? panel->height() : topHeight_);
    }
    // Returning false lets the panel go on handling its own resize. The view's parent is looked up
    // at each event, so a resize of a panel the view has left changes nothing.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_->parentWidget() && event->type() == QEvent::Resize) Apply();
        return false;
    }

private:
    QWidget* view_;
    int topHeight_;  // -1: the whole client area
};

// What the views need between calls. Form tells which form the cached views belong to; being a
// QPointer it turns null when that form is deleted, and DEHtmlViews then builds a new set.
struct TViewState
{
    QPointer<TDataEntryForm> Form;
    TDEHtmlViews Views;
    std::unique_ptr<pf::TTimer> ActiveControlTimer;
    std::vector<pf::THtmlControl> SWControls;          // SWHTML's page as last listed
    std::vector<pf::THtmlControl> BackgroundControls;  // the background page as last listed
    std::vector<pf::THtmlControl> StripControls;       // the daily strip menu page as last listed
    std::vector<std::string> HostPages;  // pages written from host text
    // The full-screen background: on, and DEPanel1's geometry from before it went on.
    bool BackgroundOn = false;
    QRect SavedPanel1;
};
TViewState& State()
{
    static TViewState s;
    return s;
}

void Log(const std::string& text)
{
    if (LogState.LoggingEnabled) toLog(text);
}

std::string ControlValue(const std::vector<pf::THtmlControl>& controls, const std::string& name)
{
    // The first control of that name decides. A missing control and one with an empty value both
    // give an empty string, so callers treat them alike.
    for (const pf::THtmlControl& c : controls)
        if (c.Name == name) return c.Value;
    return {};
}

bool HasTextEdit(const std::vector<pf::THtmlControl>& controls)
{
    return std::any_of(controls.begin(), controls.end(),
                       [](const pf::THtmlControl& c) { return c.Kind == "text" || c.Kind == "password"; });
}

bool HasControl(const std::vector<pf::THtmlControl>& controls, const std::string& name)
{
    return std::any_of(controls.begin(), controls.end(), [&](const pf::THtmlControl& c) { return c.Name == name; });
}

// A page into a view as every view of the form loads one: through the screen-template substitution and,
// in the background view, with its include commands expanded.
bool LoadPage(pf::THtmlView& view, const std::string& file, bool includes)
{
    // True does not always mean a new page: when the substitution says there is nothing to load,
    // the view keeps what it shows and the call still succeeds. False is kept for a file that
    // could not be read.
    TPageLoad load;
    if (!LoadFileWithSubstitution(file, load)) return false;
    if (load.Kind == TPageLoadKind::Nothing) return true;
    if (includes && load.Kind == TPageLoadKind::Html)
        load.Html = ExpandViewerIncludes(load.Html, load.FileName, QDateTime::currentDateTime());
    view.LoadHtml(load.Html, load.FileName);
    return true;
}

// Once a page is in: its controls listed for the later questions, and whatever the caller does then.
void AfterLoad(pf::THtmlView* view, std::vector<pf::THtmlControl> TViewState::*list,
               std::function<void(const std::vector<pf::THtmlControl>&)> then)
{
    // The handler must disconnect itself, yet the connection is known only after connect returns;
    // the shared pointer lets the lambda reach it by the time the signal comes. The handler serves
    // one LoadFinished only, whatever success that reports. The list is passed as a member
    // pointer, so the same code fills the sub-window, background or strip list.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(view, &pf::THtmlView::LoadFinished, view, [view, list, then, connection](bool) {
        QObject::disconnect(*connection);
        view->ListControls([list, then](std::vector<pf::THtmlControl> controls) {
            State().*list = std::move(controls);
            if (then) then(State().*list);
        });
    });
}

void StartActiveControlTimerFor(const std::vector<pf::THtmlControl>& controls)
{
    // A page asks for the focus with a control called ActiveControl whose value names the control
    // wanted. Without such a value the timer stays as it is.
    if (ControlValue(controls, "ActiveControl").empty()) return;
    Log("TDataEntryFormActiveControl-found");
    DEEnableActiveControlTimer();
}

void SetBusyCursor()
{
    // Qt stacks override cursors, so each call adds one; DEHideMenuSWpanel takes them all off
    // again.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void MarkHostPage(const std::string& file)
{
    std::vector<std::string>& pages = State().HostPages;
    // The check keeps a file that is rewritten again and again from filling the list. Names are
    // compared exactly as written, so a page has to be marked under the same spelling the view
    // reports.
    if (std::find(pages.begin(), pages.end(), file) == pages.end()) pages.push_back(file);
}

bool IsHostPage(const std::string& file)
{
    const std::vector<std::string>& pages = State().HostPages;
    return !file.empty() && std::find(pages.begin(), pages.end(), file) != pages.end();
}

// The page of the frame an event happened in; a frame of a page the host wrote counts as the host's too,
// whatever it shows.
THtmlPage SWHTMLPage(const pf::THtmlView& view, THtmlPage framePage)
{
    framePage.HostText = IsHostPage(framePage.File) || IsHostPage(view.CurrentFile());
    return framePage;
}

template <class Event> THtmlPage SWHTMLPageOf(const pf::THtmlView& view, const Event& event)
{
    return SWHTMLPage(view, HtmlPageOfEvent(view, event));
}

bool StripMenu2Visible()
{
    const TDEHtmlViews& v = State().Views;
    return v.StripMenuPanel2 && v.StripMenuPanel2->isVisible();
}

// TDataEntryForm.SWHTMLHotSpotClick: the form's own steps around the grammar.
bool SWHTMLHotSpotClick(const std::string& viewName, const pf::THtmlLink& link, const THtmlPage& page)
{
    // Clicks in the strip menus leave here for their own handler. The others first get the
    // field-leave step, then the general link grammar, whose actions are carried out last.
    if (DESettings.allowDEpanelCopyPaste) DEClearDEformSelection();
    if (viewName.find("StripMenu") != std::string::npos) {
        DEStripMenuClick(viewName, link, page, StripMenu2Visible());
        return true;
    }
    // The switches are copied before anything is sent. The field-leave step below sets
    // HTMLClickPending itself, and the later tests must still judge the click by how things stood
    // when it began.
    THtmlLinkSwitches switches = CurrentHtmlLinkSwitches();
    // The mark is looked for in an upper-case copy but the text is cut from the original link,
    // which keeps its case. For "sendFieldLeaveMsg=abC" the mark is found at 0 and is 18
    // characters long, so "abC" is sent.
    const std::string upper = pf::UpperCase(link.Href);
    const std::string leaveMark = "SENDFIELDLEAVEMSG=";
    const std::size_t leave = upper.find(leaveMark);
    bool handled = false;
    if (!switches.HTMLClickPending && !HostMessages.MQMsgRawMode && leave != std::string::npos) {
        // A refused link counts as handled as well; only a page from the program's own folders
        // gets its message sent.
        handled = true;
        if (PageFromOwnFolders(page)) {
            SetBusyCursor();
            DEFormState.HTMLClickPending = true;
            const std::string text = link.Href.substr(leave + leaveMark.size());
            Log("HTMLclick-SENDfieldLeaveMsg=" + text);
            mqFieldLeaveMsg(text, InputFields.ActiveFieldNdx, 13);
        } else {
            Log("HTMLclick_refused:SENDFIELDLEAVEMSG=;page=" + page.File);
        }
    }
    THtmlOutcome outcome = HtmlLinkClick(THtmlWindow::DEViewLinkClick, link, page, switches);
    // This has to be worked out before RunHtmlActions, because the action list is moved into that
    // call.
    const bool sent = std::any_of(outcome.Actions.begin(), outcome.Actions.end(),
                                  [](const THtmlAction& a) { return a.Kind == THtmlActionKind::SetClickPending; });
    handled = handled || outcome.Handled;
    THtmlWindowCalls calls;
    calls.ShowBusyCursor = SetBusyCursor;
    RunHtmlActions(std::move(outcome.Actions), calls);
    // The sub-window is marked for closing only when this click was sent and none was waiting
    // before it; the families and the status screen named here keep it open.
    if (sent && !switches.HTMLClickPending && !Families.QuendraSwitch && !Families.QadrikMode &&
        !DataArrival.MenuInUnibolStatusScreen && !Families.Jovikapp)
        DEFormState.MenuSWpanelClosePending = true;
    return handled;
}

// The sub-window, embedded, header and footer views: link clicks by the form's steps; the sub-window's
// submits as one tunnel packet, which marks the sub-window for hiding.
void BindDataEntryView(pf::THtmlView& view, bool submits)
{
    THtmlViewBinding binding;
    binding.Window = THtmlWindow::DEViewLinkClick;
    binding.Submit = submits ? THtmlSubmitRule::DataTunnel : THtmlSubmitRule::LeftToView;
    binding.Page = SWHTMLPage;
    binding.AfterSubmit = [](bool) { DEFormState.MenuSWpanelClosePending = true; };
    BindHtmlView(view, binding);
    pf::THtmlView* v = &view;
    // Assigned after BindHtmlView so that this handler is the one that stands. The name is read at
    // click time, which lets one function tell the strip views from the others.
    view.OnLinkClick = [v](const pf::THtmlLink& link) {
        return SWHTMLHotSpotClick(v->objectName().toStdString(), link, SWHTMLPageOf(*v, link));
    };
}

// TDataEntryForm.SWHTMLSoundRequest and BackgroundHTMLViewerSoundRequest: the page's sound, named from
// the page's folder, only from a page of the program's own that the host did not write.
void BindSounds(pf::THtmlView& view)
{
    pf::THtmlView* v = &view;
    view.OnSoundRequest = [v](const pf::THtmlSoundRequest& request) {
        // A stop request is passed on before any page check, so a page that may not start a sound
        // can still end one.
        if (request.Stop) {
            DEPageSoundRequest(v, {}, 0, true);
            return;
        }
        const THtmlPage page = SWHTMLPageOf(*v, request);
        if (!PageFromOwnFolders(page) || page.HostText) {
            Log("SoundRequest_refused:page=" + page.File);
            return;
        }
        // Named from the folder of the document that asked.
        const std::string file = pf::ResolveName(pf::ExpandHtmlLinkName(page.File, request.Source));
        if (HtmlLinkHasScheme(file) || !pf::FileExists(file)) {
            Log("SoundRequest_fileNotFound=" + request.Source);
            return;
        }
        DEPageSoundRequest(v, file, request.Loop, false);
    };
    // A view that goes takes its sound with it.
    QObject::connect(v, &QObject::destroyed, [v] { DEPageSoundRequest(v, {}, 0, true); });
}

// The first strip menu's period buttons (HTMLStripMenu1ObjectClick).
void BindStripMenu1Controls(pf::THtmlView& view)
{
    pf::THtmlView* v = &view;
    view.OnObjectClick = [v](const pf::THtmlObjectClick& click) {
        THtmlOutcome outcome = HTMLStripMenu1ObjectClick(click, SWHTMLPageOf(*v, click));
        RunHtmlActions(std::move(outcome.Actions));
    };
}

void BindBackgroundView(pf::THtmlView& view)
{
    THtmlViewBinding binding;
    binding.Window = THtmlWindow::DEBackgroundView;
    binding.ControlClicks = true;
    binding.Calls.ShowBusyCursor = SetBusyCursor;
    binding.BeforeLinkClick = [] {
        if (DESettings.allowDEpanelCopyPaste) DEClearDEformSelection();
    };
    BindHtmlView(view, binding);
    // The pages the view follows by itself and the documents of its frames get the include commands the
    // program's own loads get (LoadPage).
    view.OnLocalDocument = [](const std::string& html, const std::string& fileName) {
        return ExpandViewerIncludes(html, fileName, QDateTime::currentDateTime());
    };
}

pf::THtmlView* NewView(QWidget* parent, const char* name)
{
    auto* view = new pf::THtmlView(parent);
    view->setObjectName(name);
    view->hide();
    return view;
}

QWidget* NewPanel(QWidget* parent, const char* name, pf::THtmlView*& view, const char* viewName)
{
    // The layout without margins makes the view fill its panel, so callers size the panel alone.
    // The view comes back through the reference parameter, while the panel, hidden at first, is
    // the return value.
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    view = new pf::THtmlView(panel);
    view->setObjectName(viewName);
    layout->addWidget(view);
    panel->hide();
    return panel;
}

TmyPanel* Panel1()
{
    return DEForm.DEPanels[1];
}

// A view made a child of a display panel, kept over its client area (topHeight -1) or along its top.
void PutOnPanel(pf::THtmlView* view, QWidget* panel, int topHeight)
{
    // Each view has at most one align filter, which moves with it: it is taken off the old panel
    // before being installed on the new one. A call for the same panel only changes the height. Qt
    // hides a widget that gets a new parent, so callers have to show the view afterwards.
    TAlignToPanel* align = TAlignToPanel::Of(view);
    if (view->parentWidget() != panel) {
        if (align && view->parentWidget()) view->parentWidget()->removeEventFilter(align);
        view->setParent(panel);
        if (!align) align = new TAlignToPanel(view, topHeight);
        panel->installEventFilter(align);
    } else if (!align) {
        align = new TAlignToPanel(view, topHeight);
        panel->installEventFilter(align);
    }
    align->SetTopHeight(topHeight);
}

void ShowSubWindowAt(const QRect& rect, const std::string& page)
{
    TDEHtmlViews* v = DEHtmlViews();
    if (!v) return;
    v->MenuSWpanel->setGeometry(rect);
    v->MenuSWpanel->show();
    // The panel is placed and shown before the page is loaded, and raised at the end so that it
    // lies over the form's other controls.
    DELoadMenuSWpanelFile(page);
    v->MenuSWpanel->raise();
}

std::vector<std::string> Split(const std::string& text)
{
    // The list starts with one empty entry, so the result is never empty and neighbouring
    // separators keep their place: "4^^55" gives "4", "" and "55".
    std::vector<std::string> out(1);
    for (const char c : text) {
        if (c == '^')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

int FieldNumber(const std::string& text, bool& ok)
{
    int n = 0;
    ok = pf::TryStrToInt(pf::Trim(text), n);
    return n;
}

}  // namespace

TDEHtmlViews* DEHtmlViews()
{
    // Every caller comes through here, so the views exist from the first request on and are reused
    // while the form stays the same. A different form gets a complete new set, and the old
    // pointers are overwritten.
    TViewState& s = State();
    TDataEntryForm* form = DataEntryForm();
    if (!form) return nullptr;
    if (s.Form == form && s.Views.SWHTML) return &s.Views;
    s.Form = form;
    TDEHtmlViews& v = s.Views;
    pf::THtmlView* view = nullptr;
    v.MenuSWpanel = NewPanel(form, "MenuSWpanel", view, "SWHTML");
    v.SWHTML = view;
    // The sub-window keeps no history, while the background view keeps 50 entries for
    // DEBackgroundHTMLViewerGoToHistory.
    view->SetHistoryLimit(0);
    BindDataEntryView(*view, true);
    BindSounds(*view);
    v.EmbeddedPanel = NewPanel(form, "EmbeddedPanel", view, "EmbedHTML");
    v.EmbedHTML = view;
    BindDataEntryView(*view, false);
    v.BackgroundHTMLViewer = NewView(form, "BackgroundHTMLViewer");
    v.BackgroundHTMLViewer->SetHistoryLimit(50);
    BindBackgroundView(*v.BackgroundHTMLViewer);
    BindSounds(*v.BackgroundHTMLViewer);
    v.TopViewer = NewView(form, "TopViewer");
    BindDataEntryView(*v.TopViewer, false);
    // The header and footer views live in the form's own panels, which only the Jovik family keeps.
    for (auto [panel, slot, name] : {std::tuple{form->HeaderPanel, &v.HTMLheader, "HTMLheader"},
                                     std::tuple{form->FooterPanel, &v.HTMLFooter, "HTMLFooter"}}) {
        // A form without the panel leaves the slot unfilled, which is why DEShowHeaderPage and
        // DEShowFooterPage test both the panel and the view.
        if (!panel) continue;
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        *slot = new pf::THtmlView(panel);
        (*slot)->setObjectName(name);
        layout->addWidget(*slot);
        BindDataEntryView(**slot, false);
    }
    v.StripMenuPanel1 = NewPanel(form, "StripMenuPanel1", view, "HTMLStripMenu1");
    v.HTMLStripMenu1 = view;
    BindDataEntryView(*view, false);
    BindStripMenu1Controls(*view);
    v.StripMenuPanel2 = NewPanel(form, "StripMenuPanel2", view, "HTMLStripMenu2");
    v.HTMLStripMenu2 = view;
    BindDataEntryView(*view, false);
    // The item of the form's appearance menu.
    v.BackgroundMenu1 = form->AppearanceMenu()->findChild<QAction*>("BackgroundMenu1");
    // The timer does not belong to a form and is made once, so it outlives a rebuild of the views.
    // It starts disabled and ticks every 200 ms when a page asks for the focus.
    if (!s.ActiveControlTimer) {
        s.ActiveControlTimer = std::make_unique<pf::TTimer>();
        s.ActiveControlTimer->SetEnabled(false);
        s.ActiveControlTimer->SetInterval(200);
        s.ActiveControlTimer->OnTimer = DEActiveControlTimerTimer;
    }
    return &v;
}

void ResetDEHtmlViewsForTests()
{
    TViewState& s = State();
    s.ActiveControlTimer.reset();
    // Forgets the cached views, control lists and host page names. The views themselves are
    // children of the form and are deleted with it.
    s = TViewState{};
}

bool DEScreenRectangle(int row, int col, int width, int height, QRect& rect)
{
    // Turns 1-based screen cells into pixels of the form. With cells of 8 by 16, row 4, column 25,
    // width 55 and height 15 give 48 down and 192 across from the screen's origin, 440 wide and
    // 240 high. On failure rect is left untouched.
    TDataEntryForm* form = DataEntryForm();
    if (!form || !form->DEPanel) return false;
    // The numbers can come straight from a host message, so the sums are done in 64 bits and
    // range-checked before they are narrowed; in int the products could overflow before the check.
    const long long top = static_cast<long long>(form->DEPanel->y()) + DEForm.DEScreenTopOffset +
                          (static_cast<long long>(row) - 1) * DELayout.DERowHeight;
    const long long left = static_cast<long long>(form->DEPanel->x()) + DEForm.DEScreenLeftOffset +
                           (static_cast<long long>(col) - 1) * DELayout.DECharWidth;
    const long long w = static_cast<long long>(width) * DELayout.DECharWidth;
    const long long h = static_cast<long long>(height) * DELayout.DERowHeight;
    const auto fits = [](long long n) { return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max(); };
    if (!fits(top) || !fits(left) || !fits(w) || !fits(h) || w < 0 || h < 0) {
        Log("Error:ScreenRectangle=" + std::to_string(row) + "," + std::to_string(col) + "," +
            std::to_string(width) + "," + std::to_string(height));
        return false;
    }
    rect = QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(w), static_cast<int>(h));
    return true;
}

// ---- the header view --------------------------------------------------------------------------------

void DECheckTopViewer()
{
    if (!Families.HTMLheaderForDEActive) return;
    // A reference, so the completed path stays in the settings: "top.htm" becomes the full path
    // under runfiles once, and later calls find the backslash and leave it alone.
    std::string& file = FamilySettings.HTMLheaderForDEFile;
    if (file.find(':') == std::string::npos && file.find('\\') == std::string::npos)
        file = pf::AppDir() + "\\runfiles\\" + file;
    if (!pf::FileExists(file)) {
        // Switching the header off here makes later calls return at once instead of logging the
        // same missing file each time.
        Families.HTMLheaderForDEActive = false;
        Log("TopViewerFileNotFound=" + file);
        return;
    }
    TDEHtmlViews* v = DEHtmlViews();
    TmyPanel* panel = Panel1();
    if (!v || !panel) return;
    std::string shown = file;
    std::string copy;
    if (ApplyScreenTemplate(file, copy)) shown = copy;
    // Only a strip along the panel's top is covered, as high as the setting says; the filter keeps
    // it as wide as the panel.
    PutOnPanel(v->TopViewer, panel, FamilySettings.HTMLheaderForDEHeight);
    v->TopViewer->show();
    v->TopViewer->raise();
    if (!LoadPage(*v->TopViewer, shown, false)) Log("TopViewerFileNotRead=" + shown);
}

// ---- the strip menus, the header and the footer -------------------------------------------------------

namespace {

// A page into a strip, header or footer view; false (logged) when it is missing or cannot be read.
bool LoadStripPage(pf::THtmlView* view, const std::string& file)
{
    if (!pf::FileExists(file)) {
        Log("StripPageNotFound=" + file);
        return false;
    }
    if (!LoadPage(*view, file, false)) {
        Log("StripPageNotRead=" + file);
        return false;
    }
    return true;
}

// A page written from host rows, under its own name and under the name of the copy shown for it when
// the screen-template substitution made one.
void MarkHostPageOf(pf::THtmlView* view, const std::string& file)
{
    // Call this after the load, because the name of the substituted copy is taken from the view.
    MarkHostPage(file);
    if (!view->CurrentFile().empty()) MarkHostPage(view->CurrentFile());
}

void PlaceStripPanel(QWidget* strip, QWidget* panel, int left, int top, int right)
{
    // A change of parent hides the strip in Qt, so callers show it after placing it. It is two
    // screen rows high, and all positions are relative to the given panel.
    if (strip->parentWidget() != panel) strip->setParent(panel);
    strip->setGeometry(left, top, right - left, 2 * DELayout.DERowHeight);
}

}  // namespace

void DEShowDailyStripMenu(const std::string& fileName)
{
    TDEHtmlViews* v = DEHtmlViews();
    TmyPanel* panel = DEForm.DEPanels[2];
    if (!v || !panel) return;
    // A new page is coming, so the lock that held back further clicks is lifted. This happens even
    // if the load then fails.
    DEFormState.HTMLClickPending = false;
    // The control list arrives later through a callback, when the view may already be gone; the
    // QPointer lets the callback notice that.
    const QPointer<pf::THtmlView> view = v->HTMLStripMenu1;
    if (!LoadStripPage(view, fileName)) {
        v->StripMenuPanel1->hide();
        return;
    }
    // Once the page is in, its radio button for the period row 20 highlights is checked.
    AfterLoad(view, &TViewState::StripControls, [view](const std::vector<pf::THtmlControl>& controls) {
        if (!view) return;
        for (const pf::THtmlControl& c : controls) {
            if (c.Kind != "radio" || c.Value.empty()) continue;
            std::string row;
            for (int col = 1; col <= MaxScreenCols; ++col)
                row += static_cast<char>(Screen.CurrScreenChars(20, col));
            // Only the first place where the button's value stands in row 20 counts, and the
            // attribute of its first character decides. The string counts from 0 and the screen
            // from 1: a value found at 10 is tested in column 11. The first button with a
            // highlighted value is set and the search ends.
            const std::size_t at = row.find(c.Value);
            if (at == std::string::npos ||
                !(Screen.CurrScreenXAttribs(20, static_cast<int>(at) + 1) & XAttrInverse))
                continue;
            view->SetControlValue(c.FrameIndex, c.Name, c.Value, nullptr);
            return;
        }
    });
    // Sixteen rows down, the strip covers screen rows 17 and 18. With a cell width of 8 and no
    // offset or shift it runs from 18 (3 * 8 - 6) to 604 (74 * 8 + 12), so it is 586 wide.
    const int left = DEForm.DEScreenLeftOffset - 6 + DEForm.DEPaintLeftShift + 3 * DELayout.DECharWidth;
    const int right = DEForm.DEScreenLeftOffset + DEForm.DEPaintLeftShift + 74 * DELayout.DECharWidth + 12;
    PlaceStripPanel(v->StripMenuPanel1, panel,
                    left, DEForm.DEScreenTopOffset + DEForm.DEPaintTopShift + 16 * DELayout.DERowHeight, right);
    v->StripMenuPanel1->show();
}

void DEShowStripMenu1(const std::string& fileName, int row, int start, int end)
{
    TDEHtmlViews* v = DEHtmlViews();
    TmyPanel* panel = Panel1();
    if (!v || !panel) return;
    DEFormState.HTMLClickPending = false;
    if (!LoadStripPage(v->HTMLStripMenu1, fileName)) {
        v->StripMenuPanel1->hide();
        return;
    }
    MarkHostPageOf(v->HTMLStripMenu1, fileName);
    // start and end are 1-based columns, widened by 6 pixels on the left and 12 on the right. With
    // a cell width of 8 and no offset or shift, 10 and 40 give 66 to 324. The top is taken from
    // row - 2, so the strip covers the row before the given one and that row itself.
    const int left = DEForm.DEScreenLeftOffset - 6 + DEForm.DEPaintLeftShift + (start - 1) * DELayout.DECharWidth;
    const int right = DEForm.DEScreenLeftOffset + DEForm.DEPaintLeftShift + (end - 1) * DELayout.DECharWidth + 12;
    PlaceStripPanel(v->StripMenuPanel1, panel, left,
                    DEForm.DEScreenTopOffset + DEForm.DEPaintTopShift + (row - 2) * DELayout.DERowHeight, right);
    v->StripMenuPanel1->show();
}

void DEHideStripMenuPanel(int n)
{
    TDEHtmlViews* v = DEHtmlViews();
    if (!v) return;
    // Every number other than 1 means the second strip.
    QWidget* panel = n == 1 ? v->StripMenuPanel1 : v->StripMenuPanel2;
    if (panel) panel->hide();
}

void DEShowHeaderPage(const std::string& fileName)
{
    TDataEntryForm* form = DataEntryForm();
    TDEHtmlViews* v = DEHtmlViews();
    if (!form || !v || !form->HeaderPanel || !v->HTMLheader) return;
    DEFormState.HTMLClickPending = false;
    if (!LoadStripPage(v->HTMLheader, fileName)) {
        // A header that cannot be loaded is hidden, so the previous screen's page does not stay in
        // view.
        form->HeaderPanel->hide();
        return;
    }
    MarkHostPageOf(v->HTMLheader, fileName);
    form->HeaderPanel->setGeometry(form->HeaderPanel->x(), 2, form->HeaderPanel->width(), 2 * DELayout.DERowHeight + 10);
    form->HeaderPanel->raise();
    form->HeaderPanel->show();
}

void DEShowFooterPage(const std::string& fileName)
{
    TDataEntryForm* form = DataEntryForm();
    TDEHtmlViews* v = DEHtmlViews();
    if (!form || !v || !form->FooterPanel || !v->HTMLFooter) return;
    if (!LoadStripPage(v->HTMLFooter, fileName)) {
        form->FooterPanel->hide();
        return;
    }
    MarkHostPageOf(v->HTMLFooter, fileName);
    // The footer fills what is left below DEPanel1, starting 9 pixels under it, or higher by the
    // dock bar's height when speed buttons are on. Panel top 60 and height 400 give 469; a dock
    // bar of 30 makes it 439, and a gradient height of 520 then leaves 520 - 439 - 2 = 79. Too
    // little room gives height 0, never a negative one.
    int top = DEForm.DEPanel1Top + DEForm.DEPanel1Height + 9;
    if (TrigSettings.DESpeedButtons && form->DockBar) top -= form->DockBar->height();
    const int gradientHeight = form->ISGGradient1 ? form->ISGGradient1->height() : form->height();
    form->FooterPanel->setGeometry(form->FooterPanel->x(), top, form->FooterPanel->width(),
                                   std::max(0, gradientHeight - top - 2));
    form->FooterPanel->show();
}

// ---- the background view ----------------------------------------------------------------------------

void DESetBackgroundViewerEnabled(bool enabled)
{
    if (TDEHtmlViews* v = DEHtmlViews()) v->BackgroundHTMLViewer->setEnabled(enabled);
}

void DEShowBackgroundViewerOnPanel(int panel)
{
    TDEHtmlViews* v = DEHtmlViews();
    if (!v || panel < 1 || panel > DEPanelCount || !DEForm.DEPanels[panel]) return;
    // The height of -1 covers the panel's whole client area and follows its size. The view is
    // lowered at the end so that the field controls on the same panel stay above it.
    PutOnPanel(v->BackgroundHTMLViewer, DEForm.DEPanels[panel], -1);
    v->BackgroundMenu1->setChecked(true);
    v->BackgroundHTMLViewer->show();
    v->BackgroundHTMLViewer->lower();
}

bool DELoadBackgroundViewerFile(const std::string& fileName)
{
    TDEHtmlViews* v = DEHtmlViews();
    if (!v || !pf::FileExists(fileName)) return false;
    // The listing is asked for before the load starts, so the finish of this page cannot be
    // missed.
    AfterLoad(v->BackgroundHTMLViewer, &TViewState::BackgroundControls, StartActiveControlTimerFor);
    return LoadPage(*v->BackgroundHTMLViewer, fileName, true);
}

bool DEBackgroundPageHasElement(const std::string& name)
{
    // Answers from the last finished listing: until a newly loaded page has been listed, the
    // controls are still those of the page before it.
    return HasControl(State().BackgroundControls, name);
}

void DEHideBackgroundHTMLViewer()
{
    TDEHtmlViews* v = DEHtmlViews();
    if (!v) return;
    v->BackgroundHTMLViewer->hide();
    // The menu's check mark has to follow the view, since DEBackgroundMenu1Click decides from the
    // mark and not from the view.
    v->BackgroundMenu1->setChecked(false);
}

bool DEBackgroundHTMLViewerVisible()
{
    TDEHtmlViews* v = DEHtmlViews();
    return v && v->BackgroundHTMLViewer->isVisible();
}

void DERefreshBackgroundHTMLViewer()
{
    if (TDEHtmlViews* v = DEHtmlViews()) v->BackgroundHTMLViewer->Reload();
}

void DEBackgroundHTMLViewerGoToHistory(int ndx)
{
    if (TDEHtmlViews* v = DEHtmlViews()) v->BackgroundHTMLViewer->GoToHistory(ndx);
}

void DEShowMenuInDEformFile(const std::string& fileName)
{
    Log("ShowMenuInDEform=" + fileName);
    // All slots are hidden, not just those up to BevelCount, so no control from an earlier screen
    // can stay over the menu page. The count is cleared after that.
    for (int n = 1; n <= MaxBevels; ++n)
        DEHideBevel(n);
    InputFields.BevelCount = 0;
    if (Families.showButtonsOnMenuInDEform)
        DESetupDEbtns();
    else
        DEFreeButtonSlots();
    // With sub-windows in use, panels 2 to 10 would lie over the menu page, which is shown on
    // panel 1. Empty slots are skipped.
    if (DEAppearance.UseSubWindows)
        for (int n = 2; n <= 10; ++n)
            if (DEForm.DEPanels[n]) DEForm.DEPanels[n]->hide();
    DESetBackgroundViewerEnabled(true);
    DEShowBackgroundViewerOnPanel(1);
    if (pf::FileExists(fileName)) {
        Log("BGMenuViewer.LoadFromFile=" + fileName);
        DELoadBackgroundViewerFile(fileName);
    } else {
        Log("BGMenuViewerFileNotFound: " + fileName);
        ShowMessageText("BGMenuViewerFileNotFound: " + fileName);
    }
    DEFormState.HTMLinputFieldExists = false;
}

void DEShowMenuInDEform()
{
    DEShowMenuInDEformFile(MenuPages.HTMLmenuFile);
}

void DEBackgroundMenu1Click()
{
    TDEHtmlViews* v = DEHtmlViews();
    if (!v) return;
    // The new state is the opposite of the check mark. The view is only shown or hidden; its page
    // stays loaded, so switching back needs no new load.
    const bool show = !v->BackgroundMenu1->isChecked();
    v->BackgroundMenu1->setChecked(show);
    v->BackgroundHTMLViewer->setVisible(show);
}

// ---- the full-screen background ---------------------------------------------------------------------

void DataEntryBackgroundImageOn()
{
    TDataEntryForm* form = DataEntryForm();
    TmyPanel* panel = Panel1();
    if (!form || !panel) return;
    if (DEPaint.BackgroundBitmap.width() == 0 || DEPaint.BackgroundBitmap.height() == 0) LoadBackgroundImage("");
    FinderSettings.UseBackGroundImage = true;
    TViewState& s = State();
    // Only the change from off to on keeps the panel's size: a second call would keep the enlarged one,
    // and turning the background off would then leave the panel enlarged.
    if (!s.BackgroundOn) s.SavedPanel1 = panel->geometry();
    s.BackgroundOn = true;
    QWidget* central = form->centralWidget();
    panel->setGeometry(central ? central->geometry() : form->rect());
    // The panel's corner moves when it is enlarged, so the painting is shifted to make up for it.
    // A former left of 40 and a new one of 0 give 40, or 0 in condensed mode. The downward shift
    // is capped: 60 against 0 would be 60 but becomes 5.
    DEForm.DEPaintLeftShift = FinderSettings.CondensedMode ? 0 : DEForm.DEPanel1Left - panel->x();
    DEForm.DEPaintTopShift = std::min(5, DEForm.DEPanel1Top - panel->y());
    Log("DEP1Top=" + std::to_string(DEForm.DEPanel1Top));
    Log("DEPanel1.Top=" + std::to_string(panel->y()));
    if (FinderSettings.inhibitAutoGUIcomponentsOnDEform) return;
    if (Families.Jovikapp && FinderSettings.newJovik && form->FooterPanel) {
        form->FooterPanel->setParent(panel);
        form->FooterPanel->show();
    }
    if (QWidget* b = form->findChild<QWidget*>("DEbtn1")) b->move(b->x(), b->y() - panel->y());
    for (int k = 1; k <= 30; ++k)
        if (QWidget* b = form->findChild<QWidget*>(QString("GradBtn%1").arg(k))) {
            // Changing the parent hides a widget in Qt, so whether the button was shown is noted
            // first and put back afterwards. The buttons move to the panel because, enlarged, it
            // would cover them on the form.
            const bool shown = !b->isHidden();
            b->setParent(panel);
            b->setVisible(shown);
        }
}

void DataEntryBackgroundImageOff()
{
    TDataEntryForm* form = DataEntryForm();
    TmyPanel* panel = Panel1();
    if (!form || !panel) return;
    FinderSettings.UseBackGroundImage = false;
    TViewState& s = State();
    // The saved geometry is valid only after a switch to on, so a call while the background is
    // already off leaves the panel's size alone.
    if (s.BackgroundOn) panel->setGeometry(s.SavedPanel1);
    s.BackgroundOn = false;
    DEForm.DEPaintLeftShift = 0;
    DEForm.DEPaintTopShift = 0;
    if (QWidget* b = form->findChild<QWidget*>("DEbtn1")) b->move(b->x(), DEForm.DEbtnBarTop);
    for (int k = 1; k <= 30; ++k)
        if (QWidget* b = form->findChild<QWidget*>(QString("GradBtn%1").arg(k))) {
            const bool shown = !b->isHidden();
            // The buttons return to the form itself, with their shown or hidden state kept across
            // the change of parent as in DataEntryBackgroundImageOn.
            b->setParent(form);
            b->setVisible(shown);
        }
}

void TDataEntryForm::ShowBackgroundImage()
{
    DataEntryBackgroundImageOn();
}

// ---- the menu sub-window ----------------------------------------------------------------------------

void DEShowMenuSWpanel(int left, int top, int width, int height, bool outerBevel)
{
    TDEHtmlViews* v = DEHtmlViews();
    if (!v) return;
    // The panel is held as a plain widget, and only a QFrame has a frame style, hence the cast.
    // The style is set on every call, so a bevel from an earlier use does not remain.
    if (auto* frame = qobject_cast<QFrame*>(v->MenuSWpanel.data()))
        frame->setFrameStyle(outerBevel ? (QFrame::Panel | QFrame::Raised) : QFrame::NoFrame);
    v->MenuSWpanel->setGeometry(left, top, width, height);
    v->MenuSWpanel->show();
}

void DELoadMenuSWpanelFile(const std::string& fileName)
{
    TDEHtmlViews* v = DEHtmlViews();
    if (!v) return;
    if (pf::FileExists(fileName)) {
        Log("SWHTML.LoadFromFile=" + fileName);
        // Once listed, the page can start the focus timer and report a text or password input.
        // Both wait for the listing, because the controls are not known when the load is started.
        AfterLoad(v->SWHTML, &TViewState::SWControls, [](const std::vector<pf::THtmlControl>& controls) {
            StartActiveControlTimerFor(controls);
            if (HasTextEdit(controls)) {
                DEFormState.HTMLinputFieldExists = true;
                Log("HTMLinputFieldExists:=True4");
            }
        });
        if (!LoadPage(*v->SWHTML, fileName, false)) Log("SWHTML.FileNotRead=" + fileName);
        if (v->SWHTML->isVisible()) {
            Log("SWHTML.Visible-So-SWHTML.SetFocus");
            if (TDataEntryForm* form = DataEntryForm(); form && !form->isVisible())
                Log("DontDoAnymore-SWHTML.SetFocus");
        }
    } else {
        Log("TDataEntryFormFileNotFound: " + fileName);
        ShowMessageText("TDataEntryFormFileNotFound: " + fileName);
    }
    // Clears what the previous page left, also when the file is missing. A listing that arrives
    // later turns the flag on again for a page with a text input.
    DEFormState.HTMLinputFieldExists = false;
    Log("HTMLinputFieldExists:=False4a");
}

void DELoadMenuSWpanelOutlinePage()
{
    DELoadMenuSWpanelFile(MenuPages.HTMLmenuFile);
}

void DEBringMenuSWpanelToFront()
{
    if (TDEHtmlViews* v = DEHtmlViews()) v->MenuSWpanel->raise();
}

void DEMenuSWpanelBringToFront()
{
    DEBringMenuSWpanelToFront();
}

void DEActivateSWHTML()
{
    if (TDEHtmlViews* v = DEHtmlViews()) v->SWHTML->setFocus();
}

bool DEMenuSWpanelVisible()
{
    TDEHtmlViews* v = DEHtmlViews();
    return v && v->MenuSWpanel->isVisible();
}

void DEHideMenuSWpanel()
{
    if (TDEHtmlViews* v = DEHtmlViews()) v->MenuSWpanel->hide();
    // Several sent clicks may each have added a busy cursor, so a single restore could leave one
    // behind. The loop runs even when there are no views.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void DEEnableActiveControlTimer()
{
    if (DEHtmlViews()) State().ActiveControlTimer->SetEnabled(true);
}

pf::TTimer* DEActiveControlTimer()
{
    return DEHtmlViews() ? State().ActiveControlTimer.get() : nullptr;
}

void DEActiveControlTimerTimer()
{
    Log("TDataEntryForm.ActiveControlTimerTimer");
    TDataEntryForm* form = DataEntryForm();
    TDEHtmlViews* v = DEHtmlViews();
    // While the form or the sub-window is hidden the tick does nothing, but the timer keeps
    // running, so the focus is still set once both are visible.
    if (!form || !v || !form->isVisible() || !v->MenuSWpanel->isVisible()) return;
    QPointer<pf::THtmlView> view = v->SWHTML;
    // The controls are listed afresh on each tick instead of taken from SWControls, because their
    // visibility can have changed since the page was loaded. Both answers come through callbacks,
    // so the view is tested again in each.
    view->ListControls([view](std::vector<pf::THtmlControl> controls) {
        if (!view) return;
        Log("SWHTML.FormControlList.Count=" + std::to_string(controls.size()));
        const std::string wanted = ControlValue(controls, "ActiveControl");
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const pf::THtmlControl& c = controls[i];
            if (wanted.empty() || c.Name != wanted) continue;
            if (!c.Visible) return;  // the next tick tries again
            const int index = static_cast<int>(i);
            view->FocusControl(c.FrameIndex, c.Name, [view, index](bool ok) {
                if (!ok || !view) return;
                Log("DataEntryForm.SetFocus2-i=" + std::to_string(index));
                // Only a successful focus stops the timer; after a failure the next tick repeats
                // the whole search.
                if (pf::TTimer* t = DEActiveControlTimer()) t->SetEnabled(false);
            });
            return;
        }
    });
}

bool DEBuildMenuSubWindowFrom(const std::string& tunnelText)
{
    Log("BuildMenuSubWindow");
    // The lock on clicks is lifted before the message is checked, so a message that is refused
    // below does not leave the menu blocked.
    DEFormState.HTMLClickPending = false;
    // Split returns one empty field for an empty text; the special case makes the log say 0 fields
    // instead of 1.
    const std::vector<std::string> fields = tunnelText.empty() ? std::vector<std::string>{} : Split(tunnelText);
    if (fields.size() < 5) {
        Log("BuildMenuSubWindow-TooFewFields=" + std::to_string(fields.size()));
        return false;
    }
    bool ok[4] = {};
    const int row = FieldNumber(fields[1], ok[0]), col = FieldNumber(fields[2], ok[1]);
    const int width = FieldNumber(fields[3], ok[2]), height = FieldNumber(fields[4], ok[3]);
    QRect rect;
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3]) {
        Log("BuildMenuSubWindow-BadNumber=" + fields[1] + "," + fields[2] + "," + fields[3] + "," + fields[4]);
        return false;
    }
    if (!DEScreenRectangle(row, col, width, height, rect)) return false;
    // Title, row, column, width and height come first, then pairs of item and result.
    // "Menu^4^25^55^15^Open^1^Close^2" has 9 fields, so (9 - 5) / 2 gives 2 items; a last field
    // without a partner is dropped by the division.
    int items = static_cast<int>((fields.size() - 5) / 2);
    if (items > MaxMenuSubWindowItems) {
        Log("numItems=" + std::to_string(items));
        items = MaxMenuSubWindowItems;
    }
    // The host's texts go in as text: the template's markup is the only markup of the page.
    const std::string& title = fields[0];
    const std::string page = pf::AppDir() + SubWindowPage;
    const std::string templ = pf::AppDir() + SubWindowTemplate;
    std::string out;
    {
        TTextFile file;
        bool opened = false;
        assignAndResetTextFile(file, templ, opened);
        if (!opened) {
            Log("BuildMenuSubWindow-TemplateNotRead=" + templ);
            return false;
        }
        // A line holding "theMenuItem" is written once per item; the others once.
        while (!file.Eof()) {
            std::string line = file.ReadLn();
            PutText(line, "theTitle", title);
            if (line.find("theMenuItem") == std::string::npos) {
                out += line + "\r\n";
                continue;
            }
            for (int i = 0; i < items; ++i) {
                std::string copy = line;
                // Item 0 takes fields 5 and 6, item 1 fields 7 and 8. The item count was derived
                // from the number of fields, so these indexes stay within the list. "theResult" is
                // replaced only on lines that also hold "theMenuItem".
                PutText(copy, "theMenuItem", fields[5 + 2 * i]);
                PutText(copy, "theResult", fields[6 + 2 * i]);
                out += copy + "\r\n";
            }
        }
    }
    if (!pf::WriteFileBytes(page, out)) {
        Log("BuildMenuSubWindow-PageNotWritten=" + page);
        return false;
    }
    // The mark is set before the page is shown, so that its links and sounds count as the host's
    // from the first event on.
    MarkHostPage(page);
    ShowSubWindowAt(rect, page);
    return true;
}

std::size_t DEReceivedSubWindowPlace(std::string& text, int& row, int& col, int& width, int& height)
{
    // These values stand unless all four numbers in front of the page are good; a partly readable
    // place is not used.
    row = 4, col = 25, width = 55, height = 15;
    // Only the all-lower and all-upper spellings are recognised. Without either there is no page
    // and the text is left unchanged.
    std::size_t p = text.find("<html>");
    if (p == std::string::npos) p = text.find("<HTML>");
    if (p == std::string::npos) return p;
    std::size_t i = 0;
    // Blanks replace what stands before the first digit or space. The length stays the same, so p
    // still points at the page.
    while (i < p && !(text[i] >= '0' && text[i] <= '9') && text[i] != ' ') {
        text[i] = ' ';
        ++i;
    }
    const std::size_t caret = text.find('^');
    // The first number may take one or two characters. In "xx4^25^60^10^<html>" i is 2 and the
    // caret stands at 3, so row 4, column 25, width 60 and height 10 are read; a text starting
    // with "120^" keeps the defaults.
    if (caret != std::string::npos && caret > i && caret - i <= 2) {
        const std::vector<std::string> f = Split(text.substr(i, p - i));
        const auto digits = [](const std::string& s) {
            return !pf::Trim(s).empty() &&
                   std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || c == ' '; });
        };
        if (f.size() >= 4 && digits(f[0]) && digits(f[1]) && digits(f[2]) && digits(f[3])) {
            bool ok[4] = {};
            const int n[4] = {FieldNumber(f[0], ok[0]), FieldNumber(f[1], ok[1]), FieldNumber(f[2], ok[2]),
                              FieldNumber(f[3], ok[3])};
            // The digit test lets spaces through, so "1 2" or a number too big for int passes it
            // and fails only here. The four values are therefore taken together or not at all.
            if (ok[0] && ok[1] && ok[2] && ok[3]) row = n[0], col = n[1], width = n[2], height = n[3];
        }
    }
    return p;
}

bool DEReceiveMenuSubWindowFrom(std::string text)
{
    Log("ReceiveMenuSubWindow");
    DEFormState.HTMLClickPending = false;
    int row = 0, col = 0, width = 0, height = 0;
    // The text is this function's own copy, because the call blanks characters in it. Only the
    // part from p on is written as the page; the numbers before it are not shown.
    const std::size_t p = DEReceivedSubWindowPlace(text, row, col, width, height);
    if (p == std::string::npos) {
        Log("Invalid-HTML-SubWindowMenu");
        return false;
    }
    QRect rect;
    // The place is checked before the file is written, so a bad rectangle leaves both the earlier
    // page and the sub-window as they were.
    if (!DEScreenRectangle(row, col, width, height, rect)) return false;
    const std::string page = pf::AppDir() + SubWindowPage;
    if (!pf::WriteFileBytes(page, text.substr(p))) {
        Log("ReceiveMenuSubWindow-PageNotWritten=" + page);
        return false;
    }
    MarkHostPage(page);
    ShowSubWindowAt(rect, page);
    return true;
}

void DEBuildMenuSubWindow()
{
    DEBuildMenuSubWindowFrom(DataArrival.TunnelDataText);
}

void DEReceiveMenuSubWindow()
{
    DEReceiveMenuSubWindowFrom(DataArrival.TunnelDataText);
}

// ---- the page over a screen rectangle ---------------------------------------------------------------

void DEShowEmbeddedHTML(const std::string& fileName, int topRow, int leftCol, int width, int height)
{
    Log("ShowEmbeddedHTML");
    if (!pf::FileExists(fileName)) {
        Log("File_not_found=" + fileName);
        return;
    }
    TDEHtmlViews* v = DEHtmlViews();
    QRect rect;
    // A missing file or an impossible rectangle ends the call before anything changes, so a page
    // already embedded stays where it is and the click lock is not lifted.
    if (!v || !DEScreenRectangle(topRow, leftCol, width, height, rect)) return;
    DEFormState.HTMLClickPending = false;
    v->EmbeddedPanel->setGeometry(rect);
    v->EmbeddedPanel->show();
    if (!LoadPage(*v->EmbedHTML, pf::ResolveName(fileName), false)) Log("File_not_read=" + fileName);
    v->EmbeddedPanel->raise();
}

void DEHideEmbeddedPanel()
{
    if (TDEHtmlViews* v = DEHtmlViews()) v->EmbeddedPanel->hide();
}

bool DEEmbeddedPanelVisible()
{
    TDEHtmlViews* v = DEHtmlViews();
    return v && v->EmbeddedPanel->isVisible();
}

void DETemplateClick(int)
{
    NotYetBuilt("TDataEntryForm.TemplateClick");
}
