/*
 * Sends a message box to the first of three outlets that is set: the replaceable seam, the
 * installed platform function, then stderr. The title source works alike, giving an empty title
 * while none is installed.
 */
#include "Seams.h"

#include <cstdio>

namespace {
int (*g_show)(const CString&, const CString&, UINT) = nullptr;
CString (*g_title)() = nullptr;
} // namespace

AfxSeams& AfxGetSeams()
{
    static AfxSeams seams;
    return seams;
}

void AfxSetPlatformMessageBox(int (*show)(const CString&, const CString&, UINT)) { g_show = show; }

void AfxSetAppTitleSource(CString (*title)()) { g_title = title; }

CString AfxGetAppTitle() { return g_title ? g_title() : CString(); }

int AfxShowMessageBox(const CString& text, const CString& caption, UINT type)
{
    if (auto& seam = AfxGetSeams().messageBox)
        return seam(text, caption, type);
    if (g_show)
        return g_show(text, caption, type);
    // Without a display the message still reaches someone.
    std::fprintf(stderr, "%s: %s\n", caption.GetString(), text.GetString());
    // Nobody can answer on stderr, so OK is returned whatever buttons type asked for.
    return IDOK;
}

int AfxMessageBox(LPCTSTR text, UINT type) { return AfxShowMessageBox(CString(text), AfxGetAppTitle(), type); }
