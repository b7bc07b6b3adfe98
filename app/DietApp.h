#pragma once

#include "toolkit/Dialog.h"

class CDietApp : public CWinApp {
public:
    CDietApp();
    ~CDietApp() override = default;
    BOOL InitInstance() override;
    const CMessageTable& GetMessageMap() const override;
};
