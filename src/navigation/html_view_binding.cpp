/*
 * Connects a view's link, submit and control-click events to the rules that decide what they do. A
 * handler finds the page the event came from, gets an outcome for it, runs the outcome's actions
 * through the binding's Calls and, for links and forms, tells the view whether the event was
 * handled.
 */
#include "navigation/html_view_binding.h"

#include "platform/html/html_view.h"

#include <memory>
#include <utility>

THtmlPage HtmlPageOfView(const pf::THtmlView& view)
{
    return {view.CurrentFile(), view.CurrentPageIsLocal()};
}

THtmlPage HtmlPageOfFrame(const pf::THtmlView& view, int frameIndex, const std::string& pageFile, bool local)
{
    // The top document is named as the program loaded it (a page shown from text is shown through a
    // copy, whose address is not the page's).
    if (frameIndex == 0) {
        THtmlPage page = HtmlPageOfView(view);
        page.Local = page.Local && local;
        return page;
    }
    // A frame without a file name does not count as local, even when local is true.
    return {pageFile, local && !pageFile.empty()};
}

THtmlPage HtmlPageOfEvent(const pf::THtmlView& view, const pf::THtmlLink& link)
{
    return HtmlPageOfFrame(view, link.FrameIndex, link.PageFile, link.LocalPage);
}

THtmlPage HtmlPageOfEvent(const pf::THtmlView& view, const pf::THtmlSubmit& submit)
{
    return HtmlPageOfFrame(view, submit.FrameIndex, submit.PageFile, submit.LocalPage);
}

THtmlPage HtmlPageOfEvent(const pf::THtmlView& view, const pf::THtmlObjectClick& click)
{
    return HtmlPageOfFrame(view, click.Control.FrameIndex, click.PageFile, click.LocalPage);
}

THtmlPage HtmlPageOfEvent(const pf::THtmlView& view, const pf::THtmlSoundRequest& request)
{
    return HtmlPageOfFrame(view, request.FrameIndex, request.PageFile, request.LocalPage);
}

void BindHtmlView(pf::THtmlView& view, THtmlViewBinding binding)
{
    // The handlers share one copy of the binding, which lives as long as any of them. They keep
    // the view by bare pointer, so it must not move or go away while they can run.
    auto b = std::make_shared<const THtmlViewBinding>(std::move(binding));
    pf::THtmlView* v = &view;
    const auto page = [b, v](const auto& event) {
        THtmlPage framePage = HtmlPageOfEvent(*v, event);
        return b->Page ? b->Page(*v, std::move(framePage)) : framePage;
    };
    const auto run = [b](THtmlOutcome outcome) {
        const bool handled = outcome.Handled;
        RunHtmlActions(std::move(outcome.Actions), b->Calls);
        return handled;
    };
    view.OnLinkClick = [b, page, run](const pf::THtmlLink& link) {
        // Runs before the page and the switches are read, so changes it makes to them count for
        // this click.
        if (b->BeforeLinkClick) b->BeforeLinkClick();
        return run(HtmlLinkClick(b->Window, link, page(link), CurrentHtmlLinkSwitches()));
    };
    view.OnSubmit = [b, page, run](const pf::THtmlSubmit& submit) {
        THtmlOutcome outcome;
        switch (b->Submit) {
        // Returns before run, so no action runs and AfterSubmit is not called.
        case THtmlSubmitRule::LeftToView: return false;
        case THtmlSubmitRule::BrowserForm:
            outcome = HtmlBrowserSubmit(submit, page(submit), CurrentHtmlLinkSwitches());
            break;
        case THtmlSubmitRule::DataTunnel: outcome = HtmlDataTunnelSubmit(submit, page(submit)); break;
        }
        const bool handled = run(std::move(outcome));
        if (b->AfterSubmit) b->AfterSubmit(handled);
        return handled;
    };
    if (b->ControlClicks) {
        view.OnObjectClick = [b, page, run](const pf::THtmlObjectClick& click) {
            run(HtmlControlClick(b->Window, click, page(click), CurrentHtmlLinkSwitches()));
        };
    } else {
        // Clears a handler left by an earlier binding of the same view.
        view.OnObjectClick = nullptr;
    }
}
