/*
 * Turns Windows-1252 texts into boxes of the dialogs layer. The normal and the stay-on-top
 * functions share MakeRequest, then add their own position and style; only MessageDlgAtPos reads
 * HostMsg, so the host's caption reaches its boxes and those of MessageDlgCentred.
 */
#include "services/message_boxes.h"

#include "platform/text/qt_text.h"

THostMsgCaption HostMsg;

namespace {

// Position, caption and stay-on-top are left at the request's defaults for the caller to fill in.
pf::TDialogRequest MakeRequest(const std::string& text, pf::TMsgDlgType type, pf::TMsgDlgButtons buttons,
                               int helpContext)
{
    pf::TDialogRequest r;
    r.text = pf::FromCp1252(text);
    r.type = type;
    r.buttons = buttons;
    r.helpContext = helpContext;
    return r;
}

}  // namespace

int MessageDlgAtPos(const std::string& text, pf::TMsgDlgType type, pf::TMsgDlgButtons buttons,
                    int helpContext, const std::string& /*helpFile: no help viewer on this platform*/,
                    int top, int left)
{
    pf::TDialogRequest r = MakeRequest(text, type, buttons, helpContext);
    // The flag decides, not the text: a caption that is set but empty is still passed on.
    if (HostMsg.HostMsgCaptionSet) r.caption = pf::FromCp1252(HostMsg.HostMsgCaption);
    r.top = top;
    r.left = left;
    return pf::ShowMessageDialog(r);
}

int MessageDlgCentred(const std::string& text, pf::TMsgDlgType type, pf::TMsgDlgButtons buttons,
                      int helpContext)
{
    return MessageDlgAtPos(text, type, buttons, helpContext, std::string(), -1, -1);
}

int StayOnTopMessageDlgAt(const std::string& text, pf::TMsgDlgType type, pf::TMsgDlgButtons buttons,
                          int helpContext, const std::string& /*helpFile*/, int x, int y)
{
    pf::TDialogRequest r = MakeRequest(text, type, buttons, helpContext);
    r.stayOnTop = true;
    // The point is the right and bottom edge, x first: x 300, y 200 gives right 300, bottom 200.
    // MessageDlgAtPos takes top before left.
    r.right = x;
    r.bottom = y;
    return pf::ShowMessageDialog(r);
}

int StayOnTopMessageDlg(const std::string& text, pf::TMsgDlgType type, pf::TMsgDlgButtons buttons,
                        int helpContext, int x, int y)
{
    return StayOnTopMessageDlgAt(text, type, buttons, helpContext, std::string(), x, y);
}

void ShowMessageText(const std::string& text)
{
    pf::ShowMessage(pf::FromCp1252(text));
}
