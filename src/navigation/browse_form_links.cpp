// The menu browser's link, submit and control-click events: the link grammar with the browser's rule,
// carried out with the browser's frame viewer.
#include "navigation/browse_form.h"
#include "navigation/html_link_actions.h"
#include "navigation/html_link_grammar.h"

#include <QPointer>

#include <utility>

namespace {

// The calls can outlive the click, because actions may wait in the queue behind a paced send. The
// QPointer turns null when the form is destroyed, so a late ClearControl then does nothing.
// Callbacks left unset are skipped by the queue.
THtmlWindowCalls BrowserCalls(TBrowseForm* form)
{
    THtmlWindowCalls calls;
    calls.ClearControl = [form = QPointer<TBrowseForm>(form)](int frameIndex, const std::string& name) {
        if (form) form->ClearFrameViewerControl(frameIndex, name);
    };
    return calls;
}

// Handled is read before the actions are moved out. It answers the viewer at once, even when some
// actions are still waiting in the queue.
bool Run(THtmlOutcome outcome, TBrowseForm* form)
{
    const bool handled = outcome.Handled;
    RunHtmlActions(std::move(outcome.Actions), BrowserCalls(form));
    return handled;
}

}  // namespace

bool TBrowseForm::HotSpotTargetClick(const pf::THtmlLink& link, const THtmlPage& page)
{
    return Run(HtmlLinkClick(THtmlWindow::MenuBrowser, link, page, CurrentHtmlLinkSwitches()), this);
}

bool TBrowseForm::SubmitEvent(const pf::THtmlSubmit& submit, const THtmlPage& page)
{
    return Run(HtmlBrowserSubmit(submit, page, CurrentHtmlLinkSwitches()), this);
}

void TBrowseForm::FrameViewerObjectClick(const pf::THtmlObjectClick& click, const THtmlPage& page)
{
    // This event has no answer to give the viewer, so the Handled result is dropped.
    Run(HtmlControlClick(THtmlWindow::MenuBrowser, click, page, CurrentHtmlLinkSwitches()), this);
}

bool TBrowseForm::OutputUpdatedFields(const std::vector<pf::THtmlControl>& controls,
                                      const std::string& activeFrame, const THtmlPage& page)
{
    return Run(HtmlUpdatedFields(controls, activeFrame, page, CurrentHtmlLinkSwitches()), this);
}
