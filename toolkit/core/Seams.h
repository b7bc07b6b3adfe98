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

struct AfxSeams {
    // A message box: returns the button chosen (IDOK, ...).
    std::function<int(const CString& text, const CString& caption, UINT type)> messageBox;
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
};

AfxSeams& AfxGetSeams();

// A message box owned by the main window, captioned with the application title: through the
// seam when a test set one, else on the screen. Needs no display to be called.
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK);
int AfxShowMessageBox(const CString& text, const CString& caption, UINT type);
CString AfxGetAppTitle();
// The button a box of this type chooses on Return: its default button.
int AfxDefaultAnswer(UINT type);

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
