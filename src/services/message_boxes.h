#pragma once
// The program's message boxes. Texts are Windows-1252 bytes; every box goes through the dialogs layer.
#include "platform/app/dialogs.h"

#include <string>

// A caption for the next message boxes, set and cleared by host commands.
struct THostMsgCaption
{
    bool HostMsgCaptionSet = false;
    std::string HostMsgCaption;
};
extern THostMsgCaption HostMsg;

// Normal form style; top and left apply when 0 or more, both below 0 centre the box.
int MessageDlgAtPos(const std::string& text, pf::TMsgDlgType type, pf::TMsgDlgButtons buttons,
                    int helpContext, const std::string& helpFile, int top, int left);
// The program's common message box, centred.
int MessageDlgCentred(const std::string& text, pf::TMsgDlgType type, pf::TMsgDlgButtons buttons,
                      int helpContext);
// Stay-on-top style; the box's bottom-right corner is placed at x, y (each when 0 or more), both below 0
// centre it.
int StayOnTopMessageDlgAt(const std::string& text, pf::TMsgDlgType type, pf::TMsgDlgButtons buttons,
                          int helpContext, const std::string& helpFile, int x, int y);
int StayOnTopMessageDlg(const std::string& text, pf::TMsgDlgType type, pf::TMsgDlgButtons buttons,
                        int helpContext, int x, int y);
// A plain box with the application title and an OK button.
void ShowMessageText(const std::string& text);
