// Menus: popup menus shown with the desktop's menu widget, and a window's system menu, which the
// window manager owns on Linux and the layer therefore shows itself (a right-click on the window,
// the menu key, Shift+F10 or Alt+Space).
#include "Glue.h"

#include "../core/Seams.h"

#include <QKeySequence>
#include <QMenu>
#include <QVariant>

#include <string_view>

namespace {

// The window's own items are offered only where they can do something now, as the platform
// grays them before the menu opens.
void EnableSystemItems(HWND top, HMENU menu)
{
    const QWidget* w = top->widget;
    const bool maximized = w->isMaximized();
    const bool minimized = w->isMinimized();
    for (MenuItem& item : menu->items) {
        if (item.flags & MF_SEPARATOR)
            continue;
        bool enabled = true;
        switch (item.id) {
        case SC_RESTORE:
            enabled = maximized || minimized;
            break;
        case SC_MOVE:
            enabled = !maximized && !minimized;
            break;
        case SC_SIZE:
            enabled = !maximized && !minimized && (top->style & WS_THICKFRAME);
            break;
        case SC_MINIMIZE:
            enabled = !minimized;
            break;
        case SC_MAXIMIZE:
            enabled = !maximized && (top->style & WS_MAXIMIZEBOX);
            break;
        default:
            continue; // the program's own items are the program's to enable
        }
        item.flags = enabled ? (item.flags & ~UINT(MF_GRAYED | MF_DISABLED)) : (item.flags | MF_GRAYED);
    }
}

} // namespace

void AfxTrackSystemMenu(HWND top, POINT at)
{
    CWnd* wnd = CWnd::FromHandle(top);
    CMenu* menu = wnd->GetSystemMenu(FALSE);
    if (!menu)
        return;
    EnableSystemItems(top, menu->m_hMenu);
    if (const UINT cmd = menu->TrackPopupMenu(at))
        AfxSendMessage(top, WM_SYSCOMMAND, cmd, MAKELPARAM(at.x, at.y));
}

void AfxTrackSystemMenuAtWindow(HWND top)
{
    const QPoint g = top->client->mapToGlobal(QPoint(0, 0));
    AfxTrackSystemMenu(top, {g.x(), g.y()});
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const
{
    if (!m_hWnd || !m_hWnd->widget || !m_hWnd->widget->isWindow() || !(m_hWnd->style & WS_SYSMENU))
        return nullptr;
    if (revert || !m_hWnd->systemMenu) {
        // The desktop's own entries; programs append theirs.
        m_hWnd->systemMenu = std::make_unique<HMENU__>();
        auto& items = m_hWnd->systemMenu->items;
        items.push_back({MF_STRING, SC_RESTORE, "&Vorige grootte"});
        items.push_back({MF_STRING, SC_MOVE, "Ver&plaatsen"});
        if (m_hWnd->style & WS_THICKFRAME)
            items.push_back({MF_STRING, SC_SIZE, "&Formaat wijzigen"});
        if (m_hWnd->style & WS_MINIMIZEBOX)
            items.push_back({MF_STRING, SC_MINIMIZE, "Mi&nimaliseren"});
        if (m_hWnd->style & WS_MAXIMIZEBOX)
            items.push_back({MF_STRING, SC_MAXIMIZE, "Ma&ximaliseren"});
        items.push_back({MF_SEPARATOR, 0, ""});
        items.push_back({MF_STRING, SC_CLOSE, "&Sluiten\tAlt+F4"});
    }
    if (revert)
        return nullptr;
    static thread_local CMenu menu;
    menu.m_hMenu = m_hWnd->systemMenu.get();
    return &menu;
}

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::CreatePopupMenu()
{
    DestroyMenu();
    m_hMenu = new HMENU__;
    m_owned = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_owned)
        return FALSE;
    delete m_hMenu;
    m_hMenu = nullptr;
    m_owned = false;
    return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCTSTR text)
{
    if (!m_hMenu)
        return FALSE;
    m_hMenu->items.push_back({flags, id, text ? text : ""});
    return TRUE;
}

int CMenu::GetMenuItemCount() const
{
    return m_hMenu ? static_cast<int>(m_hMenu->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int pos) const
{
    if (!m_hMenu || pos < 0 || pos >= GetMenuItemCount())
        return static_cast<UINT>(-1);
    const MenuItem& item = m_hMenu->items[static_cast<std::size_t>(pos)];
    return (item.flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(item.id);
}

CString CMenu::GetMenuString(int pos) const
{
    if (!m_hMenu || pos < 0 || pos >= GetMenuItemCount())
        return CString();
    return CString(m_hMenu->items[static_cast<std::size_t>(pos)].text);
}

UINT CMenu::TrackPopupMenu(POINT at) const
{
    if (!m_hMenu)
        return 0;
    const CModalScope open;
    if (auto& seam = AfxGetSeams().trackPopupMenu)
        return seam(m_hMenu, at);
    QMenu menu;
    for (const MenuItem& item : m_hMenu->items) {
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        // "Label\tKey": the key becomes the item's shortcut, so that the menu shows it in its
        // column and a screen reader hears it as the item's key rather than as part of its name.
        const std::string_view text = item.text;
        const std::size_t tab = text.find('\t');
        QKeySequence key;
        if (tab != std::string_view::npos)
            key = QKeySequence::fromString(AfxToScreen(text.substr(tab + 1)), QKeySequence::PortableText);
        if (!key.isEmpty() && key[0].key() == Qt::Key_unknown)
            key = QKeySequence(); // a text no key: shown as it is
        QAction* a = menu.addAction(AfxToScreen(key.isEmpty() ? text : text.substr(0, tab)));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetShortcut); // only while the menu is open: it chooses the item
        }
        a->setData(QVariant::fromValue<qulonglong>(item.id));
        a->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
    }
    // An item can also be triggered without the menu's own click: by its key, or by a screen
    // reader's press action. That chooses it as a click does.
    QAction* chosen = nullptr;
    QObject::connect(&menu, &QMenu::triggered, &menu, [&](QAction* a) {
        chosen = a;
        menu.close();
    });
    if (QAction* clicked = menu.exec(QPoint(at.x, at.y)))
        chosen = clicked;
    return chosen ? static_cast<UINT>(chosen->data().toULongLong()) : 0;
}
