// A static text that behaves as a hyperlink.
#pragma once

#include "toolkit/Controls.h"

class CLinkLabel : public CStatic {
public:
    CLinkLabel() = default;
    // The target handed to the desktop when the label is clicked.
    void SetURL(CString url);
    const CString& GetURL() const { return m_url; }

protected:
    void PreSubclassWindow() override;

private:
    CString m_url;
};
