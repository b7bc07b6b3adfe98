#pragma once

#include "res/Resource.h"
#include "toolkit/Dialog.h"

#include <utility>

class CAboutBox : public CDialog {
public:
    // dataFolder: the folder the day log is kept in, which the box names.
    explicit CAboutBox(CString dataFolder, CWnd* parent = nullptr)
        : CDialog(IDD_ABOUTBOX, parent), m_dataFolder(std::move(dataFolder))
    {
    }

protected:
    BOOL OnInitDialog() override;

private:
    CString m_dataFolder;
};
