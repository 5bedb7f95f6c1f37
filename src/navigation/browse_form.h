#pragma once
// The menu browser window.
#include "platform/html/html_types.h"

#include <QMainWindow>

#include <string>
#include <vector>

struct THtmlPage;

class TBrowseForm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TBrowseForm(QWidget* parent = nullptr);
    void FormCreate();

    // What the main window's initialisation asks of the browser (not built yet;
    // navigation/main_window_nav.cpp): its Video menu item hidden.
    void HideVideo1();

    // Set by the window that moves this one, around the move: the browser's own move handler then
    // leaves the other windows where they are.
    bool BeingMoved = false;

    // The frame viewer's events, each with the page it happened on (navigation/browse_form_links.cpp):
    // a link click and a form submit return Handled (false lets the viewer follow the link or submit the
    // form itself); a click on a control with an ONCLICK attribute. The whole link grammar of
    // navigation/html_link_grammar.h.
    bool HotSpotTargetClick(const pf::THtmlLink& link, const THtmlPage& page);
    bool SubmitEvent(const pf::THtmlSubmit& submit, const THtmlPage& page);
    void FrameViewerObjectClick(const pf::THtmlObjectClick& click, const THtmlPage& page);
    // Sends the changed fields of the active page (the frame named activeFrame) to the host; true when
    // anything was sent.
    bool OutputUpdatedFields(const std::vector<pf::THtmlControl>& controls, const std::string& activeFrame,
                             const THtmlPage& page);
    // Empties a form control of the frame viewer's page, found by its frame and name (not built yet, the
    // frame viewer comes with the window; navigation/browse_form.cpp).
    void ClearFrameViewerControl(int frameIndex, const std::string& name);
};
