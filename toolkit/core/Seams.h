// The world outside the program goes through these seams, so tests can replace each one: a test
// records what would have been shown or opened instead of showing or opening it. An empty
// function means the real behaviour.
#pragma once

#include "CString.h"
#include "Types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CDialog;
struct TASKDIALOGCONFIG;

struct AfxSeams {
    // A message box: returns the button chosen (IDOK, ...).
    std::function<int(const CString& text, const CString& caption, UINT type)> messageBox;
    // A task dialog, a box with the program's own buttons: returns the id of the button chosen,
    // IDCANCEL when it was closed without one.
    std::function<int(const TASKDIALOGCONFIG& config)> taskDialog;
    // Hands a file or URL to the desktop's handler; returns whether it was accepted.
    std::function<bool(const CString& target)> openWithDesktop;
    // The program file's full path.
    std::function<CString()> moduleFileName;
    // Seconds since 1970, UTC.
    std::function<std::int64_t()> clock;
    // A popup menu at a screen point: returns the command chosen, or 0.
    std::function<UINT(HMENU menu, POINT at)> trackPopupMenu;
    // Called by DoModal once the dialog is initialised and shown, instead of running the modal
    // loop; it ends the dialog with EndDialog, or the loop runs after it.
    std::function<void(CDialog& dialog)> runModal;
    // A beep.
    std::function<void(UINT type)> messageBeep;
    // A text for the screen reader to say (AfxAnnounce), one call at a time.
    std::function<void(const CString& text)> announce;
    // The shell's answer to opening a target: above 32 when a handler took it, else the shell's
    // error code. Unset, a test's openWithDesktop answers for it (refused: no handler).
    std::function<int(const CString& target)> shellOpen;
    // The registry stand-in: the default value of a key under HKEY_CLASSES_ROOT, none for a
    // missing key.
    std::function<std::optional<CString>(const CString& key)> classesRootValue;
    // Starts a program from its argument list: above 31 on success, else an error code.
    std::function<UINT(const std::vector<CString>& args, int show)> runProgram;
    // The desktop's pointing-hand pointer; null where there is none.
    std::function<HCURSOR()> handCursor;
    // A file dialog (to save, or to open): the path chosen, or none when the user cancelled.
    std::function<std::optional<CString>(bool save, const CString& title, const CString& proposedName,
                                         const CString& filter)>
        fileDialog;
    // The print dialog, offering the pages first to last: none when the user cancelled; else the
    // pages chosen (0 and 0: all) and the printer, which for a test is a file that the pages are
    // printed into as a PDF.
    struct PrintChoice {
        CString outputFile;
        int fromPage = 0, toPage = 0;
    };
    std::function<std::optional<PrintChoice>(const CString& title, int firstPage, int lastPage)> printDialog;
};

AfxSeams& AfxGetSeams();

// A message box owned by the main window, captioned with the application title: through the
// seam when a test set one, else on the screen. Needs no display to be called.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK);
int AfxShowMessageBox(const CString& text, const CString& caption, UINT type);
CString AfxGetAppTitle();
// The button a box of this type chooses on Return: its default button.
int AfxDefaultAnswer(UINT type);

// A box with buttons of the program's own, where a message box's Ja/Nee/OK cannot say what each
// answer does.
struct TASKDIALOG_BUTTON {
    int nButtonID;         // what TaskDialogIndirect answers when it is chosen
    LPCTSTR pszButtonText; // "&" before the letter that, with Alt, chooses it
};
// The main icon: the same as a message box's MB_ICON... icons.
inline const LPCTSTR TD_WARNING_ICON = reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(0xFFFF));
inline const LPCTSTR TD_ERROR_ICON = reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(0xFFFE));
inline const LPCTSTR TD_INFORMATION_ICON = reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(0xFFFD));
// Escape and the close box end the box with IDCANCEL; without it only a button ends it.
constexpr DWORD TDF_ALLOW_DIALOG_CANCELLATION = 0x0008;
struct TASKDIALOGCONFIG {
    UINT cbSize = sizeof(TASKDIALOGCONFIG);
    HWND hwndParent = nullptr; // the application's main window when null
    DWORD dwFlags = 0;
    LPCTSTR pszWindowTitle = nullptr; // the application's title when null
    LPCTSTR pszMainIcon = nullptr;
    LPCTSTR pszContent = nullptr;
    UINT cButtons = 0;
    const TASKDIALOG_BUTTON* pButtons = nullptr;
    int nDefaultButton = 0; // chosen by Return, and the focus starts on it
};
using HRESULT = long;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057L);
// Shows the box (through the seam when a test set one) and puts the id of the button chosen in
// *button, IDCANCEL when it was cancelled. While the session ends nobody can answer: a box that
// may be cancelled is, at once; another takes its default button. Radio buttons and the
// verification check box are not offered: those two must be null.
HRESULT TaskDialogIndirect(const TASKDIALOGCONFIG* config, int* button, int* radioButton = nullptr,
                           BOOL* verificationFlagChecked = nullptr);
// The platform's way of showing it, set at start-up; returns the one set before.
using AfxTaskDialogShow = int (*)(const TASKDIALOGCONFIG& config, const CString& caption);
AfxTaskDialogShow AfxSetPlatformTaskDialog(AfxTaskDialogShow show);

// While a message box or a popup menu is open (shown, or answered by a seam). A window that floats
// over the others (an item's tip) is told when one opens, so that it is not left drawn over it,
// and asks before it shows itself.
class CModalScope {
public:
    CModalScope();
    ~CModalScope();
    CModalScope(const CModalScope&) = delete;
    CModalScope& operator=(const CModalScope&) = delete;
};
bool AfxIsModalOpen();
// `opened(owner)` runs as a box or menu opens, until the owner is removed.
void AfxAddModalListener(void* owner, void (*opened)(void* owner));
void AfxRemoveModalListener(void* owner);

// While the desktop session ends nobody is there to answer: from then on every message box
// takes its default button at once, without being shown.
void AfxSetSessionEnding(bool ending);
bool AfxIsSessionEnding();

// Set by the platform layer at start-up: how a box is really shown, and where the title comes from.
void AfxSetPlatformMessageBox(int (*show)(const CString& text, const CString& caption, UINT type));
void AfxSetAppTitleSource(CString (*title)());
