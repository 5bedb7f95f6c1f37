/*
 * Gives every handler and session routine the dispatcher links against a body that passes an
 * identifying text to NotYetBuilt and touches no protocol state itself. The routines that return
 * bool answer false after that call, so their callers take the branch for a feature that is off,
 * hidden or empty.
 */
#include "hostcmd/mq_handlers.h"

#include "services/not_yet_built.h"

void mqInitMsg() { NotYetBuilt("mqInitMsg"); }
void mqPopupInitMsg() { NotYetBuilt("mqPopupInitMsg"); }
void mqPopupEndMsg() { NotYetBuilt("mqPopupEndMsg"); }
bool mqRawModeEditEnabled()
{
    NotYetBuilt("mqRawModeEditEnabled");
    return false;
}

void mqButtonDefineMsg() { NotYetBuilt("mqButtonDefineMsg"); }
void mqButtonOpMsg() { NotYetBuilt("mqButtonOpMsg"); }
// mqDeleteShowBtns calls this after it has already set the definition's ID to 0xFFFF, so the
// number is the only thing here that still identifies the button.
void mqHideButton(int) { NotYetBuilt("mqHideButton"); }

void mqDrawScreenMsg() { NotYetBuilt("mqDrawScreenMsg"); }
void mqCursorMsg() { NotYetBuilt("mqCursorMsg"); }
void mqMiscCommandMsg() { NotYetBuilt("mqMiscCommandMsg"); }
void mqRawPositionMsg() { NotYetBuilt("mqRawPositionMsg"); }

void mqMemoEditorMsg() { NotYetBuilt("mqMemoEditorMsg"); }
void mqMemoTextMsg() { NotYetBuilt("mqMemoTextMsg"); }
void mqCloseFirstVisibleMemo() { NotYetBuilt("mqMemo close first visible"); }

void mqMenuInitMsg() { NotYetBuilt("mqMenuInitMsg"); }
void mqMenuEndMsg() { NotYetBuilt("mqMenuEndMsg"); }
void mqUserMsg() { NotYetBuilt("mqUserMsg"); }
void mqStatusTextMsg() { NotYetBuilt("mqStatusTextMsg"); }
void ClearStatusMsg() { NotYetBuilt("ClearStatusMsg"); }

void mqFieldLayoutMsg() { NotYetBuilt("mqFieldLayoutMsg"); }
void FieldEnterMsg() { NotYetBuilt("FieldEnterMsg"); }
void mqSelectInitMsg() { NotYetBuilt("mqSelectInitMsg"); }
void mqSelectEndMsg() { NotYetBuilt("mqSelectEndMsg"); }
// The text passed on differs from the function's name here, as it does in mqCloseFirstVisibleMemo,
// mqSavedSessionInUse and ClearEmbeddedPageRequest; search for the text itself.
bool mqSelectListVisible()
{
    NotYetBuilt("TSLForm.Visible (select list)");
    return false;
}

void mqSaveSession() { NotYetBuilt("mqSaveSession"); }
void mqRestoreSession() { NotYetBuilt("mqRestoreSession"); }
void mqPushSessionState() { NotYetBuilt("mqPushSessionState"); }
void mqPopSessionState() { NotYetBuilt("mqPopSessionState"); }
void mqClearCurrentState() { NotYetBuilt("mqClearCurrentState"); }
bool mqSavedSessionInUse()
{
    NotYetBuilt("mqSavedSession.inUse");
    return false;
}

void ClearEmbeddedPageRequest() { NotYetBuilt("TGUIform embedded page request cleared"); }
