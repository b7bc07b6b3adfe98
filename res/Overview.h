// The overview window's template, kept beside the main window's in the dialog table.
#pragma once

#include "Resource.h"

inline constexpr int kOverviewItemCount = 12;
extern const DialogItem kOverviewItems[kOverviewItemCount];
