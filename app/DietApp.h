#pragma once

#include "toolkit/Dialog.h"

class CDietApp : public CWinApp {
public:
    CDietApp();
    ~CDietApp() override = default;
    BOOL InitInstance() override;
    // --export-csv FILE: the whole day log as CSV, without a window.
    int RunWithoutWindow() override;
    const CMessageTable& GetMessageMap() const override;
};
