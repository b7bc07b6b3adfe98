// A day as the windows name it to a Dutch reader: in words, "zondag 4 januari 2027". The day
// log's key of the same day ("01/04/2027") stays in the files; a Dutch reader takes it for 1 April.
#pragma once

#include "toolkit/core/CString.h"
#include "toolkit/core/Time.h"

CString DateInWords(const CTime& day);
