// The hyperlink label and the item-tip list box run against a small dialog of their own.
#pragma once

#include "support/Support.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"

enum : int {
    kLinkDialog = 1,
    kLink = 10,       // left-aligned, without SS_NOTIFY in the template
    kRightLink = 11,  // SS_RIGHT
    kCenterLink = 12, // SS_CENTER
    kMiddleLink = 13, // SS_CENTER | SS_CENTERIMAGE, taller than its text
    kEmptyLink = 14,  // no caption
    kItemList = 20,
};
