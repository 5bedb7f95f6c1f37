#include "hostcmd/mq_host_buttons.h"

#include "services/not_yet_built.h"

bool mqHostButtonCell(int, int& row, int& col, int& subWindow)
{
    NotYetBuilt("HostButtons row, column and sub-window");
    row = col = subWindow = 0;
    return false;
}

void mqBtnClick(int)
{
    NotYetBuilt("TMQmsgForm.mqBtnClick");
}

bool mqKeyboardBtn(int)
{
    NotYetBuilt("TMQmsgForm.mqKeyboardBtn");
    return false;
}
