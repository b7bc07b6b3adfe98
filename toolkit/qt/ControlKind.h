// Private to the layer's controls: what one kind of standard control is made of, and the
// helpers the kinds share. Each kind lives in its own file (Button.cpp, Edit.cpp, ...).
#pragma once

#include "Glue.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

struct DialogItem;

// One kind of standard control. Only `kind` and `make` are needed; a kind without the others
// sends no notifications, answers no message by itself or shows no text.
struct ControlKind {
    WndKind kind;
    // Makes the widget of a template item; sets `client` where the client area is an inner
    // widget (a list's viewport).
    QWidget* (*make)(QWidget* parent, const DialogItem& item, QWidget*& client);
    // Once the handle exists: connects the widget's signals to the notifications the parent gets
    // for what the user does. Changes made by program send none, as on the platform.
    void (*attach)(HWND h) = nullptr;
    // The messages the control answers by itself; it leaves `handled` false for the rest, which
    // the generic part of the class procedure takes.
    LRESULT (*proc)(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) = nullptr;
    // Shows the window text, already made screen text.
    void (*showText)(HWND h, const QString& text) = nullptr;
    // The text as the user left it, for a control the user types in; otherwise the window text is
    // what the program last set.
    std::string (*userText)(HWND h) = nullptr;
};

const ControlKind& AfxButtonKind();
const ControlKind& AfxGroupBoxKind();
const ControlKind& AfxCheckBoxKind();
const ControlKind& AfxStaticKind();
const ControlKind& AfxEditKind();
const ControlKind& AfxListBoxKind();
const ControlKind& AfxListViewKind();
const ControlKind& AfxDatePickerKind();
// The class of a handle's kind, or null for windows that are no standard control.
const ControlKind* AfxControlKindOf(WndKind kind);

// List items keep the bytes the program gave them beside the text they show.
constexpr int kAfxBytesRole = Qt::UserRole + 1;

inline QByteArray AfxByteArray(std::string_view s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

inline std::string AfxStdString(const QByteArray& b)
{
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// A text parameter of a message; null is the empty text.
inline const char* AfxTextParam(LPARAM lp)
{
    return lp ? reinterpret_cast<const char*>(lp) : "";
}

// Copies bytes into a caller's buffer of `size` bytes, cut to fit and ended by a zero byte.
inline LRESULT AfxCopyOut(const std::string& bytes, WPARAM size, LPARAM buffer)
{
    if (!buffer || size == 0)
        return 0;
    const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), bytes.data(), n);
    reinterpret_cast<char*>(buffer)[n] = '\0';
    return static_cast<LRESULT>(n);
}
