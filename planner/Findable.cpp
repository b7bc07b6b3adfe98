// The window's menu items for the actions that otherwise only a key or a click reaches: each
// does what its key does.
#include "DietDlg.h"

BOOL CDietDlg::OnFindableCommand(UINT id)
{
    switch (id) {
    case IDM_OVERVIEW:
        OnOverview();
        return TRUE;
    case IDM_NEW_FOOD:
        OnOwnFood();
        return TRUE;
    case IDM_HELP:
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
        return TRUE;
    default:
        return FALSE;
    }
}
