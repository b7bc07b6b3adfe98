// Message tables: one row per handled message, declared next to the class. A row names the
// message, for commands and notifications also the notification code and the control id, and
// the handler. The handler's signature decides how the message parameters are unpacked.
//
//   const CMessageTable& CMyDlg::GetMessageMap() const
//   {
//       static const CMessageTable table = CMessageTable::Of(CDialog::GetMessageMap())
//           .On(WM_PAINT, &CMyDlg::OnPaint)
//           .OnCommand(BN_CLICKED, IDC_ADD, &CMyDlg::OnAdd)
//           .OnNotify(NM_DBLCLK, IDC_LIST, &CMyDlg::OnListDblClk);
//       return table;
//   }
//
// Lookup goes through the derived class's rows first, then its base's.
#pragma once

#include "Types.h"

#include <functional>
#include <vector>

class CCmdTarget;
class CWnd;
class CDC;

class CMessageTable {
public:
    using Call = std::function<LRESULT(CCmdTarget& self, WPARAM wParam, LPARAM lParam)>;
    struct Entry {
        UINT message;
        UINT code;
        UINT id;
        Call call;
    };
    static constexpr UINT kAnyId = 0xFFFFFFFFu;

    CMessageTable() = default;
    static CMessageTable Of(const CMessageTable& base)
    {
        CMessageTable t;
        t.m_base = &base;
        return t;
    }

    const Entry* Find(UINT message, UINT code, UINT id) const;

    // Plain window messages; the overload picked by the handler's signature unpacks the
    // parameters the usual way for that kind of handler.
    template <class T>
    CMessageTable& On(UINT msg, void (T::*pmf)())
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM, LPARAM) { return (Self<T>(s).*pmf)(), LRESULT(0); });
    }
    template <class T>
    CMessageTable& On(UINT msg, BOOL (T::*pmf)())
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM, LPARAM) { return LRESULT((Self<T>(s).*pmf)()); });
    }
    template <class T>
    CMessageTable& On(UINT msg, HICON (T::*pmf)())
    {
        return Add(msg, 0, kAnyId,
                   [pmf](CCmdTarget& s, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>((Self<T>(s).*pmf)()); });
    }
    template <class T>
    CMessageTable& On(UINT msg, LRESULT (T::*pmf)(WPARAM, LPARAM))
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM w, LPARAM l) { return (Self<T>(s).*pmf)(w, l); });
    }
    // OnSysCommand(nID, lParam)
    template <class T>
    CMessageTable& On(UINT msg, void (T::*pmf)(UINT, LPARAM))
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM w, LPARAM l) {
            return (Self<T>(s).*pmf)(static_cast<UINT>(w), l), LRESULT(0);
        });
    }
    // OnEndSession(bEnding)
    template <class T>
    CMessageTable& On(UINT msg, void (T::*pmf)(BOOL))
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM w, LPARAM) {
            return (Self<T>(s).*pmf)(static_cast<BOOL>(w)), LRESULT(0);
        });
    }
    // OnTimer(nIDEvent)
    template <class T>
    CMessageTable& On(UINT msg, void (T::*pmf)(UINT_PTR))
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM w, LPARAM) { return (Self<T>(s).*pmf)(w), LRESULT(0); });
    }
    // Mouse messages: OnMouseMove(nFlags, point)
    template <class T>
    CMessageTable& On(UINT msg, void (T::*pmf)(UINT, CPoint))
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM w, LPARAM l) {
            return (Self<T>(s).*pmf)(static_cast<UINT>(w), CPoint(l)), LRESULT(0);
        });
    }
    // OnSetCursor(pWnd, nHitTest, message) and OnMouseActivate(pDesktopWnd, nHitTest, message)
    template <class T>
    CMessageTable& On(UINT msg, BOOL (T::*pmf)(CWnd*, UINT, UINT))
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM w, LPARAM l) {
            return LRESULT(
                (Self<T>(s).*pmf)(WndFrom(w), LOWORD(static_cast<WPARAM>(l)), HIWORD(static_cast<WPARAM>(l))));
        });
    }
    // OnEraseBkgnd(pDC)
    template <class T>
    CMessageTable& On(UINT msg, BOOL (T::*pmf)(CDC*))
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM w, LPARAM) {
            return LRESULT((Self<T>(s).*pmf)(reinterpret_cast<CDC*>(w)));
        });
    }
    // OnSetFocus(pOldWnd) / OnKillFocus(pNewWnd)
    template <class T>
    CMessageTable& On(UINT msg, void (T::*pmf)(CWnd*))
    {
        return Add(msg, 0, kAnyId,
                   [pmf](CCmdTarget& s, WPARAM w, LPARAM) { return (Self<T>(s).*pmf)(WndFrom(w)), LRESULT(0); });
    }
    // OnSize(nType, cx, cy)
    template <class T>
    CMessageTable& On(UINT msg, void (T::*pmf)(UINT, int, int))
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM w, LPARAM l) {
            return (Self<T>(s).*pmf)(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l)), LRESULT(0);
        });
    }
    // OnSettingChange(uFlags, lpszSection)
    template <class T>
    CMessageTable& On(UINT msg, void (T::*pmf)(UINT, const char*))
    {
        return Add(msg, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM w, LPARAM l) {
            return (Self<T>(s).*pmf)(static_cast<UINT>(w), reinterpret_cast<const char*>(l)), LRESULT(0);
        });
    }

    // WM_COMMAND with a notification code from control id (BN_CLICKED also stands for menu
    // and accelerator commands, whose code is 0).
    template <class T>
    CMessageTable& OnCommand(UINT code, UINT id, void (T::*pmf)())
    {
        return Add(0x0111, code, id, [pmf](CCmdTarget& s, WPARAM, LPARAM) { return (Self<T>(s).*pmf)(), LRESULT(0); });
    }
    // WM_NOTIFY with a notification code from control id; the handler sets the result.
    template <class T>
    CMessageTable& OnNotify(UINT code, UINT id, void (T::*pmf)(NMHDR*, LRESULT*))
    {
        return Add(0x004E, code, id, [pmf](CCmdTarget& s, WPARAM, LPARAM l) {
            LRESULT result = 0;
            (Self<T>(s).*pmf)(reinterpret_cast<NMHDR*>(l), &result);
            return result;
        });
    }
    // A notification reflected back to the control that sent it.
    template <class T>
    CMessageTable& OnReflectCommand(UINT code, void (T::*pmf)())
    {
        return Add(WM_REFLECT_BASE + 0x0111, code, kAnyId,
                   [pmf](CCmdTarget& s, WPARAM, LPARAM) { return (Self<T>(s).*pmf)(), LRESULT(0); });
    }
    template <class T>
    CMessageTable& OnReflectNotify(UINT code, void (T::*pmf)(NMHDR*, LRESULT*))
    {
        return Add(WM_REFLECT_BASE + 0x004E, code, kAnyId, [pmf](CCmdTarget& s, WPARAM, LPARAM l) {
            LRESULT result = 0;
            (Self<T>(s).*pmf)(reinterpret_cast<NMHDR*>(l), &result);
            return result;
        });
    }
    // The colour request (WM_CTLCOLORSTATIC and its kin) reflected to the control: CtlColor(pDC, nCtlColor).
    template <class T>
    CMessageTable& OnReflectCtlColor(HBRUSH (T::*pmf)(CDC*, UINT))
    {
        return Add(WM_REFLECT_BASE + 0x0133, 0, kAnyId, [pmf](CCmdTarget& s, WPARAM w, LPARAM l) {
            return reinterpret_cast<LRESULT>((Self<T>(s).*pmf)(reinterpret_cast<CDC*>(w), static_cast<UINT>(l)));
        });
    }

private:
    template <class T>
    static T& Self(CCmdTarget& s)
    {
        return static_cast<T&>(s);
    }
    static CWnd* WndFrom(WPARAM w);
    CMessageTable& Add(UINT msg, UINT code, UINT id, Call call)
    {
        m_entries.push_back({msg, code, id, std::move(call)});
        return *this;
    }

    const CMessageTable* m_base = nullptr;
    std::vector<Entry> m_entries;
};

// Anything that has a message table: windows and the application object.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    virtual const CMessageTable& GetMessageMap() const;
    // Looks a message up in this object's table and calls the handler; false if there is none.
    BOOL DispatchFromTable(UINT message, UINT code, UINT id, WPARAM wParam, LPARAM lParam, LRESULT* result);
};
