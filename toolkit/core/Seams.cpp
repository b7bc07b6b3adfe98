/*
 * Carries message boxes and task dialogs to whoever can answer them. Both kinds try the same
 * order: an ending session answers at once and writes the text to stderr, then comes a test's
 * seam, then the function the platform layer registered, then stderr with a fallback answer. A
 * CModalScope surrounds the last three, so listeners hear of the opening and AfxIsModalOpen is
 * true until the answer is in. All of this state is process-wide and unlocked.
 */
#include "Seams.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {
int (*g_show)(const CString&, const CString&, UINT) = nullptr;
AfxTaskDialogShow g_showTask = nullptr;
CString (*g_title)() = nullptr;
bool g_sessionEnding = false;
int g_modalDepth = 0;

// The list is built on first use, so a listener can be added even while other files' statics are
// still being initialised.
std::vector<std::pair<void*, void (*)(void*)>>& ModalListeners()
{
    static std::vector<std::pair<void*, void (*)(void*)>> listeners;
    return listeners;
}
} // namespace

CModalScope::CModalScope()
{
    // Raised before the listeners run, so one that asks AfxIsModalOpen already gets true. A count,
    // not a flag, because boxes can nest.
    ++g_modalDepth;
    // A copy: a listener may remove itself.
    const auto listeners = ModalListeners();
    for (const auto& [owner, opened] : listeners)
        opened(owner);
}

CModalScope::~CModalScope()
{
    --g_modalDepth;
}

bool AfxIsModalOpen()
{
    return g_modalDepth > 0;
}

void AfxAddModalListener(void* owner, void (*opened)(void*))
{
    ModalListeners().emplace_back(owner, opened);
}

void AfxRemoveModalListener(void* owner)
{
    auto& listeners = ModalListeners();
    // Drops all entries of this owner; an owner that was not added changes nothing.
    std::erase_if(listeners, [owner](const auto& listener) { return listener.first == owner; });
}

AfxSeams& AfxGetSeams()
{
    static AfxSeams seams;
    return seams;
}

void AfxSetPlatformMessageBox(int (*show)(const CString&, const CString&, UINT))
{
    g_show = show;
}

void AfxSetAppTitleSource(CString (*title)())
{
    g_title = title;
}

CString AfxGetAppTitle()
{
    return g_title ? g_title() : CString();
}

int AfxDefaultAnswer(UINT type)
{
    // MB_YESNO | MB_DEFBUTTON2 is 0x104: the 0xF00 part is 0x100, so second is true, and the low
    // digit 4 picks IDNO.
    const bool second = (type & 0xF00) == MB_DEFBUTTON2;
    switch (type & 0xF) {
    case MB_YESNO:
        return second ? IDNO : IDYES;
    case MB_OKCANCEL:
        return second ? IDCANCEL : IDOK;
    default:
        return IDOK;
    }
}

void AfxSetSessionEnding(bool ending)
{
    g_sessionEnding = ending;
}

bool AfxIsSessionEnding()
{
    return g_sessionEnding;
}

int AfxShowMessageBox(const CString& text, const CString& caption, UINT type)
{
    if (g_sessionEnding) {
        std::fprintf(stderr, "%s: %s\n", caption.GetString(), text.GetString());
        return AfxDefaultAnswer(type);
    }
    // Opened only after the session check, so listeners are not told of a box that is answered
    // unseen.
    const CModalScope open;
    if (auto& seam = AfxGetSeams().messageBox)
        return seam(text, caption, type);
    if (g_show)
        return g_show(text, caption, type);
    // Without a display the message still reaches someone.
    std::fprintf(stderr, "%s: %s\n", caption.GetString(), text.GetString());
    return IDOK;
}

int AfxMessageBox(LPCTSTR text, UINT type)
{
    return AfxShowMessageBox(CString(text), AfxGetAppTitle(), type);
}

AfxTaskDialogShow AfxSetPlatformTaskDialog(AfxTaskDialogShow show)
{
    // The previous function goes back to the caller, who can restore it later.
    return std::exchange(g_showTask, show);
}

HRESULT TaskDialogIndirect(const TASKDIALOGCONFIG* config, int* button, int* radioButton, BOOL* verificationFlagChecked)
{
    if (!config || config->cbSize != sizeof(TASKDIALOGCONFIG) || radioButton || verificationFlagChecked ||
        (config->cButtons > 0 && !config->pButtons))
        return E_INVALIDARG;
    const bool cancellable = (config->dwFlags & TDF_ALLOW_DIALOG_CANCELLATION) != 0;
    const CString caption = config->pszWindowTitle ? CString(config->pszWindowTitle) : AfxGetAppTitle();
    const CString text(config->pszContent ? config->pszContent : "");
    int chosen = IDCANCEL;
    if (g_sessionEnding) {
        std::fprintf(stderr, "%s: %s\n", caption.GetString(), text.GetString());
        // A box without buttons has no default to take, so it counts as cancelled even when
        // cancelling is not allowed.
        chosen = cancellable || config->cButtons == 0 ? IDCANCEL : config->nDefaultButton;
    } else {
        const CModalScope open;
        if (auto& seam = AfxGetSeams().taskDialog)
            chosen = seam(*config);
        else if (g_showTask)
            chosen = g_showTask(*config, caption);
        else {
            // Without a display nobody can choose: the message still reaches someone.
            std::fprintf(stderr, "%s: %s\n", caption.GetString(), text.GetString());
            chosen = cancellable || config->cButtons == 0 ? IDCANCEL : config->nDefaultButton;
        }
    }
    if (button)
        *button = chosen;
    return S_OK;
}
