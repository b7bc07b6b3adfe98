#pragma once

#include "res/Resource.h"
#include "toolkit/Dialog.h"

class CAboutBox : public CDialog {
public:
    CAboutBox() : CDialog(IDD_ABOUTBOX) {}

protected:
    // Names the folder the day log is kept in.
    BOOL OnInitDialog() override;
};
