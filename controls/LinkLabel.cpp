#include "LinkLabel.h"

void CLinkLabel::SetURL(CString url) { m_url = std::move(url); }

void CLinkLabel::PreSubclassWindow()
{
    // Until a target is set, the caption is the target.
    if (m_url.IsEmpty())
        GetWindowText(m_url);
}
