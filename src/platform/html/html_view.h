// An HTML view: one browser engine view inside a widget, all views sharing one engine profile, which is
// made when the first view first shows a page, not at start-up.
//
// The view only shows and reports. A link click, a form submit or a click on a control with an ONCLICK
// attribute reaches the handlers below before the engine acts on it, with the texts as written in the
// page; a handler that returns true (Handled) consumes it, otherwise the view carries it out itself
// (loads the link into its target frame, submits the form). Nothing a page says starts a program or
// reaches the host from here: navigations to other schemes than file, http(s), data, about and blob are
// refused, downloads are never accepted.
//
// Calls that need the page answer through callbacks, later, on the main thread; a callback is not
// called once the view is destroyed. Texts are the program's byte strings (Windows-1252).
#pragma once

#include "platform/html/html_types.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;

namespace pf {

class THtmlView : public QWidget
{
    Q_OBJECT

public:
    explicit THtmlView(QWidget* parent = nullptr);
    ~THtmlView() override;

    // Shows the page text as if it were the file fileName: relative images, links and frames resolve in
    // that file's folder, and CurrentFile() reports fileName. The text is taken as Windows-1252 whatever
    // it declares; without a file name it counts as no local page. Include commands are not expanded
    // here: callers expand them first.
    void LoadHtml(const std::string& html, const std::string& fileName);
    // Shows a file as it is (its extension and contents decide: a page, an image, plain text); false,
    // with a log line, when there is no such file. Program-style names are resolved (files.h).
    bool LoadFile(const std::string& fileName);
    // The file shown: the name given to LoadHtml or LoadFile, or the local path of a file: URL followed
    // from a page, or the URL of a remote page; "" before the first page.
    std::string CurrentFile() const;
    std::string Title() const;  // the document title, "" when it has none
    bool Loading() const;       // a page is being loaded
    void Reload();              // the page shown again, from its source (a LoadHtml page from its text)
    // The page shown is a local file (LoadHtml, LoadFile or a followed file: link), not a remote page.
    // Which folders count as the application's own is the callers' decision (CurrentFile()).
    bool CurrentPageIsLocal() const;
    // A relative link name resolved in the folder of the local page shown (ExpandHtmlLinkName).
    std::string ExpandLinkName(const std::string& href) const;

    // History: each load and each page the top frame follows counts, navigations inside frames do not.
    // Entry 0 is the newest; HistoryIndex() is the entry shown, Back() goes to an older one. A new page
    // while an older one is shown drops the newer ones. The last 6 pages are kept unless SetHistoryLimit
    // says otherwise (0: no history, only the page shown).
    bool Back();
    bool Forward();
    int HistoryIndex() const;
    void GoToHistory(int index);
    std::vector<THtmlHistoryEntry> History() const;
    void SetHistoryLimit(int pages);

    // Searches from the current selection; found tells whether the page holds the text at all.
    void Find(const std::string& text, bool forward, std::function<void(bool found)> done, bool matchCase = false);
    void PrintToPdf(const std::string& path, std::function<void(bool ok)> done);
    void Print(QPrinter* printer, std::function<void(bool ok)> done);  // printer must live until done
    // Images on or off; a page already shown is loaded again to follow the change.
    void SetImagesEnabled(bool on);
    bool ImagesEnabled() const;

    // The handlers run from the event loop, so one may load another page or even delete the view.
    // Every link click, before the engine follows it; true = handled, nothing else happens.
    std::function<bool(const THtmlLink&)> OnLinkClick;
    // The local pages the engine would read from disk by itself, as the owner's include hook: a page the
    // top frame follows (a link, a refresh) and the document of every frame of a page shown (also of a
    // LoadHtml page). The hook gets the document's text and its file name and returns the text the engine
    // shows, in place of the file (the file's name stays the page's). Unset: documents as they stand.
    // A frame an unhandled link of a local page takes to a local page goes to the page as the hook makes
    // it too; a frame's other navigation (its page's script, a submit, a refresh) and a LoadFile page are
    // read as they stand. Called at once, while the engine waits: pure text work, nothing on the view.
    std::function<std::string(const std::string& html, const std::string& fileName)> OnLocalDocument;
    // Every form submit, before the engine submits; true = handled, the form is not submitted. (A page
    // script's own form.submit() submits without a submit event, so it does not come here.)
    std::function<bool(const THtmlSubmit&)> OnSubmit;
    // A click on a form control that has an ONCLICK attribute (the click itself goes on as usual).
    std::function<void(const THtmlObjectClick&)> OnObjectClick;
    // A page's background sound: the request to play it once the page is in, and a request to stop it
    // when a page that asked is replaced or the view goes. The view itself plays nothing.
    std::function<void(const THtmlSoundRequest&)> OnSoundRequest;

    // The controls of the page and its frames, in page order (THtmlControl).
    void ListControls(std::function<void(std::vector<THtmlControl>)> done);
    // Sets the first control of that name in the frame (frameIndex as THtmlControl::FrameIndex); for a
    // checkbox or radio name, checks those whose value attribute is value and clears the others (""
    // clears all). The page hears input and change events. done(false) when there is no such control or
    // a choice list has no such value.
    void SetControlValue(int frameIndex, const std::string& name, const std::string& value,
                         std::function<void(bool)> done);
    // Gives the keyboard focus to the control (a radio group: its checked button); false when there is
    // none or it cannot take the focus.
    void FocusControl(int frameIndex, const std::string& name, std::function<void(bool)> done);

signals:
    void LoadFinished(bool ok);
    void HistoryChanged();  // entries, the entry shown or a title changed

private:
    struct TImpl;
    std::unique_ptr<TImpl> d;
};

}  // namespace pf
