#pragma once

#include "toolkit/Dialog.h"

class CDietApp : public CWinApp {
public:
    CDietApp();
    ~CDietApp() override = default;
    BOOL InitInstance() override;
    // 1 when the day's rows could be kept nowhere as the session ended.
    int ExitInstance() override { return m_exitStatus; }
    // --export-csv FILE: the whole day log as CSV, without a window.
    int RunWithoutWindow() override;
    const CMessageTable& GetMessageMap() const override;

private:
    int m_exitStatus = 0;
};
