#pragma once

#include "support/Support.h"
#include "toolkit/Controls.h"
#include "toolkit/Dialog.h"

enum : int { kTestDialog = 1, kButton = 10, kStatic = 11, kList = 12, kEdit = 13, kReport = 14 };
// A dialog with a check box and an edit.
enum : int { kCheckDialog = 2, kCheck = 20, kCheckEdit = 21 };
// A dialog with a date picker.
enum : int { kDateDialog = 3, kDate = 30 };
