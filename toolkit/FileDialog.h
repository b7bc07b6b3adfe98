// The desktop's dialog for choosing a file, as the program asks for one: to open or to save, a
// proposed name, filters ("CSV-bestanden (*.csv)|*.csv||") and a default extension. It goes
// through the fileDialog seam when one is set, so tests never show it.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

class CWnd;

enum : DWORD { OFN_OVERWRITEPROMPT = 0x00000002, OFN_HIDEREADONLY = 0x00000004, OFN_PATHMUSTEXIST = 0x00000800 };

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt = nullptr, LPCTSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;

    // IDOK once a file has been chosen, IDCANCEL when the user cancelled.
    virtual int DoModal();
    // The chosen file's full path, in the file system's bytes.
    CString GetPathName() const { return m_path; }

    CString m_title; // the dialog's caption; empty: the desktop's own

private:
    bool m_open;
    CString m_defaultExt;
    CString m_fileName;
    DWORD m_flags;
    CString m_filter;
    CWnd* m_parent;
    CString m_path;
};
