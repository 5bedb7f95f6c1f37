#include "navigation/html_view_binding.h"

#include "platform/html/html_view.h"

#include <memory>
#include <utility>

THtmlPage HtmlPageOfView(const pf::THtmlView& view)
{
    return {view.CurrentFile(), view.CurrentPageIsLocal()};
}

void BindHtmlView(pf::THtmlView& view, THtmlViewBinding binding)
{
    auto b = std::make_shared<const THtmlViewBinding>(std::move(binding));
    pf::THtmlView* v = &view;
    const auto page = [b, v] { return b->Page ? b->Page(*v) : HtmlPageOfView(*v); };
    const auto run = [b](THtmlOutcome outcome) {
        const bool handled = outcome.Handled;
        RunHtmlActions(std::move(outcome.Actions), b->Calls);
        return handled;
    };
    view.OnLinkClick = [b, page, run](const pf::THtmlLink& link) {
        if (b->BeforeLinkClick) b->BeforeLinkClick();
        return run(HtmlLinkClick(b->Window, link, page(), CurrentHtmlLinkSwitches()));
    };
    view.OnSubmit = [b, page, run](const pf::THtmlSubmit& submit) {
        THtmlOutcome outcome;
        switch (b->Submit) {
        case THtmlSubmitRule::LeftToView: return false;
        case THtmlSubmitRule::BrowserForm:
            outcome = HtmlBrowserSubmit(submit, page(), CurrentHtmlLinkSwitches());
            break;
        case THtmlSubmitRule::DataTunnel: outcome = HtmlDataTunnelSubmit(submit, page()); break;
        }
        const bool handled = run(std::move(outcome));
        if (b->AfterSubmit) b->AfterSubmit(handled);
        return handled;
    };
    if (b->ControlClicks) {
        view.OnObjectClick = [b, page, run](const pf::THtmlObjectClick& click) {
            run(HtmlControlClick(b->Window, click, page(), CurrentHtmlLinkSwitches()));
        };
    } else {
        view.OnObjectClick = nullptr;
    }
}
